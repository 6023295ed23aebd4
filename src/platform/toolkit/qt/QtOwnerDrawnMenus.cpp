/*
 * Lets a form's menu painter measure and draw owner-drawn items inside Qt menus. Menu widgets
 * carry their form, and actions their item, as pointers in dynamic properties. When Qt measures or
 * draws an item, the widget notes the action, and the shared OwnerDrawStyle follows it to the item
 * and painter; if either is missing or the painter declines, Qt's own drawing takes over.
 * MakeMenuBar, MakeDropDown and TagMenuAction set up these links, and ApplyMenuPainting must run
 * when a form gains or loses its painter.
 */
#include "platform/toolkit/qt/QtOwnerDrawnMenus.h"

#include <QPainter>
#include <QPoint>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyleOptionMenuItem>
#include <algorithm>

#include "platform/qt/QtConvert.h"
#include "platform/toolkit/Form.h"
#include "platform/toolkit/Menu.h"
#include "platform/toolkit/MenuPainter.h"
#include "platform/toolkit/Screen.h"
#include "platform/toolkit/ScrollBar.h"
#include "platform/toolkit/qt/QtPeers.h"

namespace tk::qt {
namespace {

// Both properties hold plain addresses as integers and own nothing, so the form and the items must
// outlive the tags that point to them.
constexpr const char* kMenuFormProperty = "pelmoradMenuForm";
constexpr const char* kMenuItemProperty = "pelmoradMenuItem";

// Null means the widget was never given a form by SetMenuForm, which is how other menus are told
// apart.
Form* FormOfMenuWidget(const QWidget* widget) {
  QVariant value = widget != nullptr ? widget->property(kMenuFormProperty) : QVariant();
  return value.isValid() ? reinterpret_cast<Form*>(value.value<quintptr>()) : nullptr;
}

// Qt asks a menu for an item's style option right before it measures or draws the item, so the
// action whose option was made last is the one being measured or drawn.
template <class Base>
class PaintedWidget : public Base {
 public:
  using Base::Base;
  const QAction* StyledAction() const { return styled_; }

 protected:
  void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override {
    Base::initStyleOption(option, action);
    styled_ = action;
  }

 private:
  // Mutable because Qt calls initStyleOption on a const widget. It is meant to be read within the
  // same measure or draw call, not kept for later.
  mutable const QAction* styled_ = nullptr;
};
using PaintedMenu = PaintedWidget<QMenu>;
using PaintedMenuBar = PaintedWidget<QMenuBar>;

// The owner-drawn item a menu widget is measuring or drawing, with its painter.
struct PaintedItem {
  Menu* item = nullptr;
  // Shared ownership keeps the painter alive until the call is over, even if the form lets go of
  // it meanwhile.
  std::shared_ptr<MenuPainter> painter;
};

// Goes from widget to last styled action, to its tagged item, to the form's painter. An empty
// result at any step means Qt should handle the item.
PaintedItem ItemBeingStyled(const QWidget* widget) {
  const QAction* action = nullptr;
  // PaintedWidget has no meta-object of its own, so dynamic_cast has to tell it from a plain QMenu
  // or QMenuBar.
  if (auto* menu = dynamic_cast<const PaintedMenu*>(widget)) action = menu->StyledAction();
  if (auto* bar = dynamic_cast<const PaintedMenuBar*>(widget)) action = bar->StyledAction();
  if (action == nullptr) return {};
  QVariant value = action->property(kMenuItemProperty);
  if (!value.isValid()) return {};
  auto* item = reinterpret_cast<Menu*>(value.value<quintptr>());
  Form* form = FormOfMenuWidget(widget);
  // The item must belong to the form this widget was made for, otherwise the wrong painter would
  // be asked.
  if (form == nullptr || item->ParentForm() != form || !item->OwnerDrawn()) return {};
  // The form may have no painter, so callers test the painter and not just the item.
  return {item, form->GetMenuPainter()};
}

// The brush behind a painted form's menus.
QColor MenuBackground(const QWidget* widget, const QStyleOption* option) {
  Form* form = FormOfMenuWidget(widget);
  const bool bar = qobject_cast<const QMenuBar*>(widget) != nullptr;
  // The bar takes the form's menu colour whenever it has a form; drop-downs take it only if the
  // form extends the colour to them.
  if (form != nullptr && (bar || form->MenuBackColorInDropDowns())) return ToQColor(form->MenuBackColor());
  return option->palette.color(QPalette::Window);
}

class OwnerDrawStyle : public QProxyStyle {
 public:
  QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                         const QWidget* widget) const override {
    if (type == CT_MenuItem || type == CT_MenuBarItem) {
      PaintedItem painted = ItemBeingStyled(widget);
      MeasureItemRequest request;
      request.item = painted.item;
      // A painter that returns false leaves the size to Qt, whatever it wrote into the request.
      if (painted.painter != nullptr && painted.painter->MeasureItem(request)) {
        // As the system does, a drop-down's item gets the check mark's width (less one) beyond
        // what its painter asks; Qt leaves out an item of no width, where the system keeps one.
        if (type == CT_MenuItem) request.width += Screen::Metrics().MenuCheckWidth - 1;
        // With a check mark width of 15, a drop-down item whose painter asks for 100 becomes 100 +
        // 15 - 1 = 114 wide, while a bar item stays at 100. A size of zero or less is raised to 1.
        return {std::max(1, request.width), std::max(1, request.height)};
      }
    }
    return QProxyStyle::sizeFromContents(type, option, size, widget);
  }

  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    if (element == CE_MenuEmptyArea || element == CE_MenuBarEmptyArea) {
      // The space beside or below the items gets the same background as the panel, so no seam
      // shows between them.
      painter->fillRect(option->rect, MenuBackground(widget, option));
      return;
    }
    // DrawPainted returns false before it has touched the painter, so the base style can still
    // draw the item in full.
    if ((element == CE_MenuItem || element == CE_MenuBarItem) && DrawPainted(element, option, painter, widget)) return;
    QProxyStyle::drawControl(element, option, painter, widget);
  }

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    if (element == PE_PanelMenu || element == PE_PanelMenuBar) {
      painter->fillRect(option->rect, MenuBackground(widget, option));
      return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
  }

  int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
    switch (metric) {
      // The painter's items make the whole bar, side by side, as tall as they measure.
      case PM_MenuBarItemSpacing:
      case PM_MenuBarHMargin:
      case PM_MenuBarVMargin:
      case PM_MenuBarPanelWidth:
      // Items of a drop-down reach its left and right sides too. Metrics not named here,
      // PM_MenuVMargin among them, keep the base style's values.
      case PM_MenuHMargin:
        return 0;
      default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
  }

 private:
  // Has the item drawn on a bitmap of its own first and copies it to the screen after the painter
  // reports success, so a refusal leaves nothing half drawn.
  static bool DrawPainted(ControlElement element, const QStyleOption* option, QPainter* painter,
                          const QWidget* widget) {
    PaintedItem painted = ItemBeingStyled(widget);
    auto* menuOption = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    // ItemBeingStyled may come back without a painter, and an empty rectangle has no surface to
    // allocate.
    if (painted.painter == nullptr || menuOption == nullptr || option->rect.isEmpty()) return false;
    Bitmap32 surface;
    // The surface is allocated with the menu's background as its pixel, matching what surrounds
    // the item.
    const uint32_t background = FromQColor(MenuBackground(widget, option));
    if (!surface.Allocate(option->rect.width(), option->rect.height(), PixelOfColor(background))) return false;
    DrawItemRequest request;
    request.item = painted.item;
    // A bar item counts as selected if either bit is set, so also while it is pressed with its
    // menu open; a drop-down item needs State_Selected itself.
    const bool selected =
        option->state & (element == CE_MenuBarItem ? (State_Selected | State_Sunken) : State_Selected);
    if (selected) request.state |= odsSelected;
    // The flags add up: a checked, disabled item under the pointer can carry all three.
    if (!(option->state & State_Enabled)) request.state |= odsGrayed;
    if (painted.item->Checked()) request.state |= odsChecked;
    // The painter works in the surface's own coordinates. An item at (0, 40) in the menu is drawn
    // from (0, 0) and moved to its place by drawImage below.
    request.rect = {0, 0, surface.Width(), surface.Height()};
    request.surface = &surface;
    if (!painted.painter->DrawItem(request)) return false;
    painter->drawImage(option->rect.topLeft(), ToQImage(surface));
    return true;
  }
};

QStyle* TheOwnerDrawStyle() {
  // Shared by every painted menu and kept for the whole run, like the application's style.
  static QStyle* style = new OwnerDrawStyle;
  return style;
}

// The form is recorded even when it has no painter yet; ApplyMenuPainting finds the widget by this
// property when one arrives later.
void SetMenuForm(QWidget* widget, Form& form) {
  widget->setProperty(kMenuFormProperty, QVariant::fromValue(reinterpret_cast<quintptr>(&form)));
  if (form.GetMenuPainter() != nullptr) widget->setStyle(TheOwnerDrawStyle());
}

}  // namespace

QMenuBar* MakeMenuBar(QWidget* window, Form& form) {
  // The window becomes the Qt parent: it deletes the bar, and ApplyMenuPainting can find the bar
  // among its children.
  auto* bar = new PaintedMenuBar(window);
  SetMenuForm(bar, form);
  return bar;
}

QMenu* MakeDropDown(QWidget* window, Menu& menu) {
  auto* dropDown = new PaintedMenu(window);
  // The form is dereferenced without a test, so the menu must already belong to one.
  SetMenuForm(dropDown, *menu.ParentForm());
  Menu* item = &menu;
  // The toolkit keeps every item's state current, so the drop-down is ready when it shows.
  QObject::connect(dropDown, &QMenu::aboutToShow, [item] {
    // The painter is looked up at each showing, so a change of painter takes effect without
    // reconnecting. The item is captured as a bare pointer and must live as long as the drop-down
    // can show.
    if (std::shared_ptr<MenuPainter> painter = item->ParentForm()->GetMenuPainter()) painter->InitMenuPopup(*item);
  });
  return dropDown;
}

// The action keeps only the item's address, so UntagMenuAction has to run before the item goes
// away if the action stays.
void TagMenuAction(QAction* action, Menu& menu) {
  action->setProperty(kMenuItemProperty, QVariant::fromValue(reinterpret_cast<quintptr>(&menu)));
}

namespace {
// MenuActionText and MenuActionData both ask this, so an action's text and data agree on who draws
// the item.
bool Painted(const Menu& menu) {
  return menu.OwnerDrawn() && menu.ParentForm() != nullptr && menu.ParentForm()->GetMenuPainter() != nullptr;
}
}  // namespace

void UntagMenuAction(QAction* action) {
  // Setting an invalid QVariant removes a dynamic property, so the isValid tests elsewhere then
  // skip this action.
  action->setProperty(kMenuItemProperty, QVariant());
}

QString MenuActionText(const Menu& menu) {
  QString text = Q(menu.Caption());
  // Qt shows "&&" as one "&" and takes no access key from it.
  if (menu.LiteralCaption()) text.replace('&', QStringLiteral("&&"));
  // Keeps what stands before the first tab: "Open\tCtrl+O" becomes "Open", and a caption without a
  // tab stays whole.
  if (Painted(menu)) text = text.section('\t', 0, 0);
  return text;
}

QVariant MenuActionData(const Menu& menu) {
  // A QPoint serves as a pair of numbers: a painted item with item data 7 gives (1, 7), and (0, 7)
  // once the form's painter is gone.
  return QPoint(Painted(menu) ? 1 : 0, menu.ItemData());
}

void ApplyMenuPainting(Form& form, QWidget* window) {
  // Null stands for going back to the application's style.
  QStyle* style = form.GetMenuPainter() != nullptr ? TheOwnerDrawStyle() : nullptr;
  auto apply = [style](QWidget* widget) {
    // Menus in the window that were not made for a form are left alone.
    if (FormOfMenuWidget(widget) == nullptr) return;
    // The style is taken off only where it is the owner-draw one, so a widget with another style
    // keeps it. Widgets already in the wanted state are spared a needless style change.
    if (style == nullptr && widget->style() == TheOwnerDrawStyle())
      widget->setStyle(nullptr);
    else if (style != nullptr && widget->style() != style)
      widget->setStyle(style);
    widget->update();
  };
  for (QMenuBar* bar : window->findChildren<QMenuBar*>()) apply(bar);
  for (QMenu* menu : window->findChildren<QMenu*>()) apply(menu);
  // Whether an item's shortcut is Qt's or the painter's changes with the painter.
  for (QAction* action : window->findChildren<QAction*>()) {
    QVariant value = action->property(kMenuItemProperty);
    if (!value.isValid()) continue;
    // The address is followed without further checks, which is why a tag must not outlast its
    // item.
    const Menu& item = *reinterpret_cast<Menu*>(value.value<quintptr>());
    if (item.IsSeparator()) continue;
    action->setText(MenuActionText(item));
    action->setData(MenuActionData(item));
  }
  // Scroll bars ask for the painter's colour whenever they are drawn, so a repaint is enough to
  // pick up the change.
  for (QScrollBar* bar : window->findChildren<QScrollBar*>()) bar->update();
}

bool PainterScrollBarColor(const QWidget* widget, QColor& color) {
  if (qobject_cast<const QScrollBar*>(widget) == nullptr) return false;
  // The cast gives null for a Qt scroll bar whose control is not a ScrollBar, and such a bar keeps
  // its normal colours.
  auto* bar = dynamic_cast<ScrollBar*>(ControlOf(const_cast<QWidget*>(widget)));
  if (bar == nullptr || bar->ParentForm() == nullptr) return false;
  std::shared_ptr<MenuPainter> painter = bar->ParentForm()->GetMenuPainter();
  uint32_t answer = 0;
  // On every false return color is left as the caller had it.
  if (painter == nullptr || !painter->ScrollBarColor(answer)) return false;
  color = ToQColor(answer);
  return true;
}

}  // namespace tk::qt
