/*
 * Adjusts how the application's Qt style draws toolkit controls: focus marks vanish where the form
 * hides them, flat controls get a plain black line, a key colour in button pictures turns
 * transparent, and scroll bars take the colour of the form's menu painter. Each drawing override
 * looks up the control behind the widget, changes or replaces the style option, and passes the
 * rest to the base style. InstallLookStyle puts the style in place for the whole application.
 */
#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOption>

#include "platform/toolkit/Control.h"
#include "platform/toolkit/Form.h"
#include "platform/toolkit/Look.h"
#include "platform/toolkit/qt/QtDesktop.h"
#include "platform/toolkit/qt/QtOwnerDrawnMenus.h"
#include "platform/toolkit/qt/QtPeers.h"

namespace tk::qt {
namespace {

const Control* ControlOfWidget(const QWidget* widget) {
  return widget != nullptr ? ControlOf(const_cast<QWidget*>(widget)) : nullptr;
}

// A widget without a control, or a control without a form, counts as not hidden, so it keeps Qt's
// normal focus drawing.
bool FocusHiddenFor(const QWidget* widget) {
  const Control* control = ControlOfWidget(widget);
  return control != nullptr && control->ParentForm() != nullptr && FocusRectsHidden(control->ParentForm()->hWnd());
}

bool FlatFor(const QWidget* widget) {
  const Control* control = ControlOfWidget(widget);
  // The form itself is excluded: flat drawing applies to the controls on it.
  return control != nullptr && control != control->ParentForm() && control->Appearance() == 0;
}

// Draws with the focus state taken out of an option for the length of one call. Options are the
// caller's own objects, made for this paint, so changing one for the call and back is safe; it
// spares copying every kind of option.
class WithoutFocus {
 public:
  // When inactive or given no option, option_ stays null, and both constructor and destructor
  // leave everything alone.
  WithoutFocus(const QStyleOption* option, bool active)
      : option_(active && option != nullptr ? const_cast<QStyleOption*>(option) : nullptr) {
    if (option_ == nullptr) return;
    saved_ = option_->state;
    option_->state &= ~QStyle::State_HasFocus;
  }
  // Restoring in the destructor covers the early returns in the drawing methods too.
  ~WithoutFocus() {
    if (option_ != nullptr) option_->state = saved_;
  }
  // A copy would restore the state a second time, perhaps after the option had changed again.
  WithoutFocus(const WithoutFocus&) = delete;
  WithoutFocus& operator=(const WithoutFocus&) = delete;

 private:
  QStyleOption* option_;
  // Holds a value only while option_ is set.
  QStyle::State saved_;
};

// One plain line around a control, as a flat frame shows.
void DrawFlatFrame(QPainter* painter, const QRect& rect) {
  painter->save();
  painter->setPen(QColor(0, 0, 0));
  painter->setBrush(Qt::NoBrush);
  // A one-pixel pen draws the right and bottom edges one pixel beyond the rectangle's size. For a
  // 100 by 20 area the rectangle becomes 99 by 19, and its lines fall on columns 0 and 99 and rows
  // 0 and 19.
  painter->drawRect(rect.adjusted(0, 0, -1, -1));
  painter->restore();
}

QIcon WithKeyColorTransparent(const QIcon& icon, const QSize& size) {
  // ARGB32 gives each pixel one 32-bit value, which the cast to QRgb below relies on.
  QImage image = icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      // The mask drops alpha from the comparison, so 0x80123456 is compared as 0x00123456. Zero is
      // a fully transparent pixel.
      if ((row[x] & 0x00FFFFFFu) == kPictureKeyColor) row[x] = 0;
    }
  }
  return QIcon(QPixmap::fromImage(image));
}

class LookStyle : public QProxyStyle {
 public:
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    const bool focusHidden = FocusHiddenFor(widget);
    if (element == PE_FrameFocusRect && focusHidden) return;
    if (element == PE_PanelLineEdit && FlatFor(widget)) {
      // The background is filled before the line is drawn, since the fill covers the whole
      // rectangle, edges included.
      painter->fillRect(option->rect, option->palette.base());
      auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
      if (frame != nullptr && frame->lineWidth > 0) DrawFlatFrame(painter, option->rect);
      return;
    }
    // An edit box keeps showing where typing goes.
    bool keepFocus = element == PE_PanelLineEdit || element == PE_FrameLineEdit;
    WithoutFocus scope(option, focusHidden && !keepFocus);
    QProxyStyle::drawPrimitive(element, option, painter, widget);
  }

  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    if (element == CE_ShapedFrame && FlatFor(widget)) {
      auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
      // A flat control without a frame shape gets no line at all, and the base style's frame is
      // skipped either way.
      if (frame != nullptr && frame->frameShape != QFrame::NoFrame) DrawFlatFrame(painter, option->rect);
      return;
    }
    // This comes before the option is copied below, so the copy also lacks the focus state.
    WithoutFocus scope(option, FocusHiddenFor(widget));
    auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    if (element == CE_PushButtonLabel && button != nullptr && !button->icon.isNull()) {
      // The icon is replaced in a copy, leaving the caller's option with its own icon.
      QStyleOptionButton keyed(*button);
      keyed.icon = WithKeyColorTransparent(button->icon, button->iconSize);
      QProxyStyle::drawControl(element, &keyed, painter, widget);
      return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
  }

  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                          const QWidget* widget) const override {
    WithoutFocus scope(option, FocusHiddenFor(widget));
    QColor trough;
    auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(option);
    // The painter is asked last, once the element is known to be a scroll bar; trough is filled in
    // only when the answer is true.
    if (control == CC_ScrollBar && slider != nullptr && PainterScrollBarColor(widget, trough)) {
      QStyleOptionSlider tinted(*slider);
      for (auto role : {QPalette::Window, QPalette::Base}) tinted.palette.setColor(role, trough);
      QProxyStyle::drawComplexControl(control, &tinted, painter, widget);
      return;
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
  }
};

}  // namespace

void InstallLookStyle() {
  // A repeated call leaves the installed style alone, as setStyle would destroy it and put a new
  // one in its place.
  if (dynamic_cast<LookStyle*>(QApplication::style()) != nullptr) return;
  QApplication::setStyle(new LookStyle);  // the application owns it
}

}  // namespace tk::qt
