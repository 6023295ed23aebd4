// The peer every control's widget has in common, and the making of peers by control family.
#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QCursor>
#include <QDialog>
#include <QPixmap>
#include <QPointer>
#include <QRegion>

#include "platform/toolkit/Form.h"
#include "platform/toolkit/FormsInternal.h"
#include "platform/toolkit/Menu.h"
#include "platform/toolkit/TimerControl.h"
#include "platform/toolkit/Units.h"
#include "platform/toolkit/qt/QtCursors.h"
#include "platform/toolkit/qt/QtPeerParts.h"

namespace tk::qt {

WidgetPeer* WidgetPeerOf(const Control* control) {
  return control != nullptr ? dynamic_cast<WidgetPeer*>(control->GetPeer()) : nullptr;
}

Control* ControlOf(QObject* object) {
  for (QObject* o = object; o != nullptr; o = o->parent()) {
    QVariant value = o->property(kControlProperty);
    if (value.isValid()) return reinterpret_cast<Control*>(value.value<quintptr>());
    if (o->isWidgetType() && static_cast<QWidget*>(o)->isWindow()) break;
  }
  return nullptr;
}

namespace {

Qt::CursorShape CursorShapeFor(int pointer) {
  switch (pointer) {
    case vbCrosshair:
      return Qt::CrossCursor;
    case vbIbeam:
      return Qt::IBeamCursor;
    case vbSizePointer:
    case vbSizeAll:
      return Qt::SizeAllCursor;
    case vbSizeNESW:
      return Qt::SizeBDiagCursor;
    case vbSizeNS:
      return Qt::SizeVerCursor;
    case vbSizeNWSE:
      return Qt::SizeFDiagCursor;
    case vbSizeWE:
      return Qt::SizeHorCursor;
    case vbUpArrow:
      return Qt::UpArrowCursor;
    case vbHourglass:
      return Qt::WaitCursor;
    case vbNoDrop:
      return Qt::ForbiddenCursor;
    case vbArrowHourglass:
      return Qt::BusyCursor;
    case vbArrowQuestion:
      return Qt::WhatsThisCursor;
    default:
      return Qt::ArrowCursor;
  }
}

QCursor CursorFor(int pointer, const CursorRef& icon) {
  if (pointer != vbCustom) return QCursor(CursorShapeFor(pointer));
  if (auto shape = icon ? ThemeCursorFor(icon->shape) : std::nullopt) return QCursor(*shape);
  if (!icon || !icon->picture || icon->picture->Empty()) return QCursor(Qt::BlankCursor);
  return QCursor(QPixmap::fromImage(ToQImage(*icon->picture)), icon->hotX, icon->hotY);
}

QString PlainToolTip(const std::string& text) {
  if (text.empty()) return {};
  return "<p style='white-space:pre'>" + Q(text).toHtmlEscaped() + "</p>";
}

QWidget* ParentWidgetFor(const Control& control) {
  WidgetPeer* container = WidgetPeerOf(control.Container());
  return container != nullptr ? container->ChildArea() : nullptr;
}

// A child of a bordered box shows only within the box's client area, so a child larger than the
// box (a magnified picture) never paints over the border.
void ClipToClientArea(QWidget& child, const QSize& container, const QPoint& inset) {
  const QRect client(inset, container - QSize(2 * inset.x(), 2 * inset.y()));
  const QRect place = child.geometry();
  if (client.contains(place)) {
    if (!child.mask().isEmpty()) child.clearMask();
    return;
  }
  const QRect shown = place.intersected(client).translated(-place.topLeft());
  // An empty region would lift the mask: a point outside the child hides all of it.
  child.setMask(shown.isEmpty() ? QRegion(-1, -1, 1, 1) : QRegion(shown));
}

}  // namespace

// ---- the common peer ----

// A handler may run under the widget's own event (a menu's command that hides the window from a
// modal dialog): Qt would delete the widget inside that dialog's loop, under the menu's feet.
void DeleteWhenNoHandlerRuns(QObject* object) {
  detail::DestroyAfterHandlers([object = QPointer<QObject>(object)] {
    if (object) object->deleteLater();
  });
}

WidgetPeer::WidgetPeer(Control& control, QWidget* widget) : control_(control), widget_(widget) {
  widget_->setProperty(kControlProperty, QVariant::fromValue(reinterpret_cast<quintptr>(&control)));
  if (QWidget* parent = ParentWidgetFor(control)) widget_->setParent(parent);
  WatchInput(widget_);
}

WidgetPeer::~WidgetPeer() {
  if (!widget_) return;
  widget_->setProperty(kControlProperty, QVariant());
  widget_->disconnect();
  widget_->hide();
  // Dialogs open over this window live on the stack of the code that opened them: they must not be
  // deleted with it. Changing the parent hides a window, so an open one is shown again.
  for (QDialog* dialog : widget_->findChildren<QDialog*>(Qt::FindDirectChildrenOnly)) {
    bool shown = dialog->isVisible();
    dialog->setParent(nullptr, dialog->windowFlags());
    if (shown) dialog->show();
  }
  DeleteWhenNoHandlerRuns(widget_);
}

void WidgetPeer::Sync(Aspect aspect) {
  if (!widget_) return;
  SyncGuard guard(syncing_);
  if (aspect == Aspect::All || aspect == Aspect::Geometry) SyncGeometry();
  if (aspect == Aspect::All || aspect == Aspect::Enabled) widget_->setEnabled(control_.Enabled());
  if (aspect == Aspect::All || aspect == Aspect::Look || aspect == Aspect::Cursor) SyncLook();
  SyncOwn(aspect);
  if (aspect == Aspect::All || aspect == Aspect::Visible) {
    if (control_.ParentForm() != &control_) widget_->setVisible(control_.Visible());
  }
}

void WidgetPeer::SyncGeometry() {
  QPoint offset;
  WidgetPeer* container = WidgetPeerOf(control_.Container());
  if (container != nullptr) offset = container->ChildOffset();
  widget_->setGeometry(TwipsToPixelsX(control_.Left()) + offset.x(), TwipsToPixelsY(control_.Top()) + offset.y(),
                       TwipsToPixelsX(control_.Width()), TwipsToPixelsY(control_.Height()));
  if (!offset.isNull()) ClipToClientArea(*widget_, container->Widget()->size(), offset);
  if (ChildOffset().isNull()) return;
  for (QWidget* child : widget_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    ClipToClientArea(*child, widget_->size(), ChildOffset());
}

void WidgetPeer::SyncLook() {
  QPalette palette = widget_->palette();
  QColor back = ToQColor(control_.BackColor()), fore = ToQColor(control_.ForeColor());
  for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button}) palette.setColor(role, back);
  // A disabled control keeps the style's greyed text, as the system shows it whatever its colour.
  for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    palette.setColor(QPalette::Active, role, fore);
    palette.setColor(QPalette::Inactive, role, fore);
  }
  widget_->setPalette(palette);
  widget_->setFont(ToQFont(control_.Font()));
  widget_->setToolTip(PlainToolTip(control_.ToolTipText()));
  widget_->setAcceptDrops(control_.OLEDropMode() == 1);
  // Lists and edit boxes take drops on their viewport.
  if (auto* area = qobject_cast<QAbstractScrollArea*>(widget_))
    area->viewport()->setAcceptDrops(control_.OLEDropMode() == 1);
  if (control_.MousePointer() == vbDefault)
    widget_->unsetCursor();
  else
    widget_->setCursor(CursorFor(control_.MousePointer(), control_.MouseIcon()));
  if (!control_.TabStop() && widget_->focusPolicy() != Qt::NoFocus) widget_->setFocusPolicy(Qt::ClickFocus);
}

bool WidgetPeer::TakeFocus() {
  if (!widget_) return false;
  widget_->setFocus(Qt::OtherFocusReason);
  return true;
}

void WidgetPeer::Repaint() {
  if (widget_) widget_->repaint();
}

// The window's pending update request handled now: its dirty parts painted into the backing
// store and flushed. A moved opaque widget's shown pixels were shifted there already.
void WidgetPeer::PaintPending() {
  if (widget_) QCoreApplication::sendPostedEvents(widget_->window(), QEvent::UpdateRequest);
}

// ---- making peers ----

std::unique_ptr<Peer> MakePeer(Control& control) {
  if (auto* menu = dynamic_cast<Menu*>(&control)) {
    auto* formPeer = dynamic_cast<FormPeer*>(control.ParentForm()->GetPeer());
    if (formPeer == nullptr) return nullptr;
    return std::make_unique<MenuPeer>(*menu, *formPeer);
  }
  if (ParentWidgetFor(control) == nullptr || dynamic_cast<TimerControl*>(&control) != nullptr) return nullptr;
  for (auto make : {MakeListPeer, MakeTextPeer, MakeButtonPeer, MakeScrollBarPeer, MakePicturePeer}) {
    if (std::unique_ptr<Peer> peer = make(control)) return peer;
  }
  return nullptr;
}

}  // namespace tk::qt
