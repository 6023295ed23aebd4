/*
 * Gives a form its top-level Qt window, with a menu bar above a client area, and gives each menu
 * an action, plus a drop-down if it has items or sits on the bar. The Sync methods push the
 * toolkit's properties into the widgets; the window's event handlers report the user's moves,
 * resizes and state changes back to the form, except while Syncing() holds. LayoutClient shares
 * the window between bar and client area whenever either may have changed. Widgets can outlive
 * their peers, so the destructors cut the links back first.
 */
#include <QApplication>
#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QWindow>
#include <algorithm>

#include "platform/qt/QtConvert.h"
#include "platform/toolkit/Form.h"
#include "platform/toolkit/FormsInternal.h"
#include "platform/toolkit/Input.h"
#include "platform/toolkit/Menu.h"
#include "platform/toolkit/Units.h"
#include "platform/toolkit/qt/QtFullScreen.h"
#include "platform/toolkit/qt/QtOwnerDrawnMenus.h"
#include "platform/toolkit/qt/QtPeers.h"

// The windows of forms and their menus.
namespace tk::qt {

// ---- forms ----

namespace {

// Qt may still deliver events after the peer is gone. Detach() clears the pointer, and each
// handler tests it before using the form.
class FormWindow : public QWidget {
 public:
  explicit FormWindow(FormPeer& peer) : peer_(&peer) {}
  void Detach() { peer_ = nullptr; }

 protected:
  void closeEvent(QCloseEvent* event) override {
    // Ignored in every case, so that Qt does not close the window itself: input::Close decides
    // whether the form unloads. The peer may be gone when that call returns, so nothing may use it
    // afterwards.
    event->ignore();
    if (peer_ == nullptr) return;
    input::Close(peer_->TheForm());  // unloading deletes this window later, and the peer now
  }
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    if (peer_ == nullptr) return;
    // Laid out first, also while syncing, so that the form is told the new size of its client
    // area, without the menu bar.
    peer_->LayoutClient();
    if (!peer_->Syncing() && peer_->ChildArea() != nullptr) {
      peer_->TheForm().UserResized(peer_->ChildArea()->width(), peer_->ChildArea()->height());
    }
  }
  void moveEvent(QMoveEvent* event) override {
    QWidget::moveEvent(event);
    // The position includes the window manager's frame, as does the one SyncGeometry hands to
    // move().
    if (peer_ != nullptr && !peer_->Syncing()) peer_->TheForm().UserMoved(frameGeometry().x(), frameGeometry().y());
  }
  void changeEvent(QEvent* event) override {
    QWidget::changeEvent(event);
    if (peer_ == nullptr) return;
    // This event also comes when the window loses activation, hence isActiveWindow(). A form
    // blocked by a modal one does not become the active form.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !detail::IsBlockedByModal(&peer_->TheForm())) {
      detail::SetActiveForm(&peer_->TheForm());
    }
    if (event->type() == QEvent::WindowStateChange && !peer_->Syncing()) {
      Qt::WindowStates state = windowState();
      // Minimized is tested first because a window minimized from the maximized state carries both
      // flags.
      peer_->TheForm().UserChangedWindowState(state & Qt::WindowMinimized   ? vbMinimized
                                              : state & Qt::WindowMaximized ? vbMaximized
                                                                            : vbNormal);
    }
  }

 private:
  FormPeer* peer_;
};

}  // namespace

// The peer is still under construction here; FormWindow's constructor may store its address but
// not call it.
FormPeer::FormPeer(Form& form) : WidgetPeer(form, new FormWindow(*this)) {
  client_ = new QWidget(widget_);
  client_->setProperty(kControlProperty, QVariant::fromValue(reinterpret_cast<quintptr>(&form)));
  client_->setAutoFillBackground(true);
  WatchInput(client_);
  menuBar_ = MakeMenuBar(widget_, form);
  // A native bar can live outside the window, while LayoutClient places this one inside and
  // reserves its height.
  menuBar_->setNativeMenuBar(false);
  // The bar keeps the desktop's menu font and colours, whatever font and colours the window's own
  // text and background take (a black viewer would otherwise leave black titles on a black bar).
  QFont menuFont = QApplication::font(menuBar_);
  // Marks every attribute as set on purpose. Otherwise Qt would fill the unmarked ones from the
  // parent window's font; the palette below gets the same treatment.
  menuFont.setResolveMask(QFont::AllPropertiesResolved);
  menuBar_->setFont(menuFont);
  QPalette menuPalette = QApplication::palette(menuBar_);
  menuPalette.setResolveMask(~QPalette::ResolveMask(0));
  menuBar_->setPalette(menuPalette);
  menuBar_->hide();
  // Set before the window is shown, since Qt does not apply a change of modality to a visible
  // window.
  if (form.IsModal()) widget_->setWindowModality(Qt::ApplicationModal);
}

FormPeer::~FormPeer() {
  // Either widget may already have been deleted, hence the checks.
  if (widget_) static_cast<FormWindow*>(widget_.data())->Detach();
  if (client_) client_->setProperty(kControlProperty, QVariant());
}

Form& FormPeer::TheForm() const {
  return static_cast<Form&>(control_);
}

void FormPeer::LayoutClient() {
  if (!widget_ || !client_) return;
  bool bar = false;
  // The bar appears only if at least one of its actions is visible. With a bar 24 pixels high, a
  // window of 600 leaves the client area 576, starting at y = 24; a window lower than the bar
  // leaves 0.
  for (QAction* action : menuBar_->actions()) bar = bar || action->isVisible();
  menuBar_->setVisible(bar);
  int barHeight = bar ? menuBar_->sizeHint().height() : 0;
  if (bar) menuBar_->setGeometry(0, 0, widget_->width(), barHeight);
  client_->setGeometry(0, barHeight, widget_->width(), std::max(0, widget_->height() - barHeight));
}

void FormPeer::SyncGeometry() {
  Form& form = TheForm();
  if (form.FullScreen()) {
    EnterFullScreen(*widget_, QRect(TwipsToPixelsX(form.Left()), TwipsToPixelsY(form.Top()),
                                    TwipsToPixelsX(form.Width()), TwipsToPixelsY(form.Height())));
    LayoutClient();
    return;
  }
  // Out of full screen before the rectangle, which the desktop would otherwise replace by its own.
  if (widget_->windowState() & Qt::WindowFullScreen) widget_->setWindowState(Qt::WindowNoState);
  // isVisibleTo() answers for a window not yet shown as well, where isVisible() would be false and
  // the bar's height would be left out.
  int barHeight = menuBar_->isVisibleTo(widget_) ? menuBar_->sizeHint().height() : 0;
  // The size comes from the form's scale units, rounded to the nearest pixel: 4810 units at 15 to
  // the pixel are 320.67, so 321.
  QSize client(static_cast<int>(std::nearbyint(form.ScaleWidth() / form.UnitsPerPixelX())),
               static_cast<int>(std::nearbyint(form.ScaleHeight() / form.UnitsPerPixelY())));
  QSize size(client.width(), client.height() + barHeight);
  bool fixed = form.BorderStyle() != vbSizable && form.BorderStyle() != vbSizableToolWindow;
  if (fixed)
    widget_->setFixedSize(size);
  else {
    // Lifts the limits that an earlier setFixedSize() left, which would otherwise hold resize() to
    // the old size.
    widget_->setMinimumSize(0, 0);
    widget_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    widget_->resize(size);
  }
  widget_->move(TwipsToPixelsX(form.Left()), TwipsToPixelsY(form.Top()));
  Qt::WindowStates state = form.WindowState() == vbMinimized   ? Qt::WindowMinimized
                           : form.WindowState() == vbMaximized ? Qt::WindowMaximized
                                                               : Qt::WindowNoState;
  widget_->setWindowState(state);
  // Called directly because a resize to the size the window already has sends no resize event.
  LayoutClient();
}

namespace {

// The program's menu styles, as a style sheet over the bar and every drop-down.
QString MenuStyleSheet(const Form& form) {
  const MenuStyle& style = form.GetMenuStyle();
  // An empty sheet takes away an earlier one. A menu painter takes precedence over the menu style.
  if (!style.custom || form.GetMenuPainter() != nullptr) return {};
  auto color = [](uint32_t c) { return ToQColor(c).name(); };
  QString font = QString("font-family: \"%1\"; font-size: %2pt; font-weight: %3; font-style: %4;")
                     .arg(Q(style.font.Name))
                     .arg(style.font.Size)
                     .arg(style.font.Bold ? "bold" : "normal")
                     .arg(style.font.Italic ? "italic" : "normal");
  return QString(
             "QMenuBar, QMenu { background: %1; color: %2; %6 }"
             "QMenuBar::item:selected, QMenu::item:selected { background: %3; color: %4; }"
             "QMenu::indicator:checked { background: %5; }")
      .arg(color(style.background), color(style.text), color(style.highlight), color(style.highlightText),
           color(style.checkMark), font);
}

}  // namespace

void FormPeer::ApplyWindowFlags() {
  Form& form = TheForm();
  Qt::WindowFlags flags = Qt::Window;
  // Full screen counts as borderless, whatever border the form asks for.
  switch (form.FullScreen() ? vbBSNone : form.BorderStyle()) {
    case vbBSNone:
      // Without a border and a task-bar entry it is a splash: window managers keep it bare.
      flags = (form.ShowInTaskbar() ? Qt::Window : Qt::SplashScreen) | Qt::FramelessWindowHint;
      break;
    case vbFixedToolWindow:
    case vbSizableToolWindow:
      flags = Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
      break;
    default:
      // CustomizeWindowHint switches off the default decorations, so that just the buttons named
      // here are requested. Without a control box there are none; maximizing also needs the
      // sizable border.
      flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
      if (form.ControlBox()) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
      if (form.ControlBox() && form.MinButton() && form.BorderStyle() != vbFixedDialog)
        flags |= Qt::WindowMinimizeButtonHint;
      if (form.ControlBox() && form.MaxButton() && form.BorderStyle() == vbSizable)
        flags |= Qt::WindowMaximizeButtonHint;
  }
  if (form.Topmost()) flags |= Qt::WindowStaysOnTopHint;
  // Leaves early because setWindowFlags() hides a window even when the flags are the same.
  if (widget_->windowFlags() == flags) return;
  if (widget_->isVisible() && widget_->windowHandle() != nullptr) {
    // Changed in place: the shown window keeps its geometry and state, and is not shown anew.
    widget_->overrideWindowFlags(flags);
    widget_->windowHandle()->setFlags(flags);
    return;
  }
  widget_->setWindowFlags(flags);
}

void FormPeer::SyncOwn(Aspect aspect) {
  Form& form = TheForm();
  if (aspect == Aspect::All || aspect == Aspect::Text) widget_->setWindowTitle(Q(form.Caption()));
  if (aspect == Aspect::All || aspect == Aspect::Look) {
    ApplyWindowFlags();
    // Opacity runs from 0 to 255, Qt's from 0 to 1: 128 gives about 0.5.
    widget_->setWindowOpacity(form.Opacity() / 255.0);
    const PictureRef& icon = form.Icon();
    widget_->setWindowIcon(icon && !icon->Empty() ? QIcon(QPixmap::fromImage(ToQImage(*icon))) : QIcon());
    client_->setPalette(widget_->palette());
    QString sheet = MenuStyleSheet(form);
    menuBar_->setStyleSheet(sheet);
    // Reaches the drop-downs that exist now; later ones take the sheet in MenuPeer's constructor.
    for (QMenu* menu : widget_->findChildren<QMenu*>()) menu->setStyleSheet(sheet);
    ApplyMenuPainting(form, widget_);
    LayoutClient();
  }
}

void FormPeer::PlaceOnScreen() {
  Form& form = TheForm();
  QRect area;
  WidgetPeer* owner = WidgetPeerOf(form.Owner());
  // A missing or hidden owner falls through to the primary screen. A manual position leaves the
  // area null, and the form keeps its own place.
  if (form.StartUpPosition() == vbStartUpOwner && owner != nullptr && owner->Widget()->isVisible()) {
    area = owner->Widget()->frameGeometry();
  } else if (form.StartUpPosition() != vbStartUpManual && QGuiApplication::primaryScreen() != nullptr) {
    area = QGuiApplication::primaryScreen()->availableGeometry();
  }
  if (area.isNull()) return;
  int width = TwipsToPixelsX(form.Width()), height = TwipsToPixelsY(form.Height());
  int left = area.x() + (area.width() - width) / 2, top = area.y() + (area.height() - height) / 2;
  // A window larger than its owner stays on the owner's screen, its top left corner first.
  if (QScreen* screen = QGuiApplication::screenAt(area.center())) {
    const QRect free = screen->availableGeometry();
    // right() is the last pixel inside, hence the + 1. The outer max() lets the left edge win: a
    // window 2000 wide on a screen of 1920 starting at 0 gets min(left, -80), then 0.
    left = std::max(free.left(), std::min(left, free.right() + 1 - width));
    top = std::max(free.top(), std::min(top, free.bottom() + 1 - height));
  }
  // Tells the form its new position just as a move by the user does.
  form.UserMoved(left, top);
}

void FormPeer::BringToFront() {
  if (!widget_) return;
  widget_->raise();
  widget_->activateWindow();
}

void FormPeer::Alert() {
  if (widget_) QApplication::alert(widget_);
}

void FormPeer::OrderTabs() {
  std::vector<QWidget*> order;
  std::vector<Control*> controls = TheForm().Controls();
  // Stable, so controls with equal TabIndex keep the order in which the form lists them.
  std::stable_sort(controls.begin(), controls.end(),
                   [](const Control* a, const Control* b) { return a->TabIndex() < b->TabIndex(); });
  for (Control* control : controls) {
    WidgetPeer* peer = WidgetPeerOf(control);
    if (peer != nullptr && peer->Widget() != nullptr && peer->Widget()->focusPolicy() & Qt::TabFocus) {
      order.push_back(peer->Widget());
    }
  }
  // Links neighbours pair by pair: A to B, then B to C.
  for (size_t i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

// ---- menus ----

MenuPeer::MenuPeer(Menu& menu, FormPeer& formPeer) : menu_(menu), formPeer_(formPeer) {
  // Null when the container is the form itself, whose peer is no MenuPeer. A parent menu's peer
  // has to exist before its children's, or they would land on the bar.
  auto* parentPeer = dynamic_cast<MenuPeer*>(menu.Container()->GetPeer());
  QWidget* window = formPeer.Widget();
  if (!menu.Items().empty() || parentPeer == nullptr) {
    dropDown_ = MakeDropDown(window, menu);
    dropDown_->setStyleSheet(MenuStyleSheet(formPeer.TheForm()));
    // This action belongs to the drop-down and dies with it, so the destructor deletes one or the
    // other, not both.
    action_ = dropDown_->menuAction();
  } else {
    action_ = new QAction(window);
  }
  TagMenuAction(action_, menu);
  QObject::connect(action_, &QAction::triggered, [this] { input::Command(menu_); });
  if (parentPeer != nullptr && parentPeer->dropDown_)
    parentPeer->dropDown_->addAction(action_);
  else
    formPeer.MenuBarWidget()->addAction(action_);
}

MenuPeer::~MenuPeer() {
  if (action_) {
    // The triggered handler holds a pointer to this peer, and the action lives on until its
    // deferred deletion.
    action_->disconnect();
    UntagMenuAction(action_);
    // Out of its menu now, though it is deleted only once no handler runs.
    action_->setVisible(false);
  }
  if (dropDown_)
    DeleteWhenNoHandlerRuns(dropDown_);
  else if (action_)
    DeleteWhenNoHandlerRuns(action_);
}

void MenuPeer::Sync(Aspect) {
  if (!action_) return;
  // Some styles draw a separator's text as a section title; the "-" is only its mark.
  action_->setText(menu_.IsSeparator() ? QString() : MenuActionText(menu_));
  action_->setData(MenuActionData(menu_));
  action_->setSeparator(menu_.IsSeparator());
  // Checkable only while checked; it is set first because Qt checks only checkable actions.
  action_->setCheckable(menu_.Checked());
  action_->setChecked(menu_.Checked());
  action_->setEnabled(menu_.Enabled());
  action_->setVisible(menu_.Visible());
  // Only a menu directly on the form can show, hide or resize the bar.
  if (menu_.Container() == menu_.ParentForm()) formPeer_.LayoutClient();
}

std::unique_ptr<FormPeer> MakeFormPeer(Form& form) {
  return std::make_unique<FormPeer>(form);
}

}  // namespace tk::qt
