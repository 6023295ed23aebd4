#pragma once

#include <memory>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QWidget>

#include "platform/toolkit/Peer.h"

namespace tk {
class Control;
class Form;
class Menu;
}  // namespace tk

// The Qt windows behind shown forms.
namespace tk::qt {

// The widget property that names the control a widget stands for.
inline constexpr const char* kControlProperty = "pelmoradControl";

// A peer that owns one widget. The widget is hidden and deleted later, never under its own event
// nor under a handler that runs (DeleteWhenNoHandlerRuns).
class WidgetPeer : public Peer {
 public:
  WidgetPeer(Control& control, QWidget* widget);
  ~WidgetPeer() override;
  void Sync(Aspect aspect) override;
  bool TakeFocus() override;
  void Repaint() override;
  void PaintPending() override;

  QWidget* Widget() const { return widget_; }
  // Where the control's children go, and where its event positions count from.
  virtual QWidget* ChildArea() const { return widget_; }
  virtual QPoint ChildOffset() const { return {}; }
  Control& Owner() const { return control_; }
  bool Syncing() const { return syncing_ > 0; }

 protected:
  virtual void SyncGeometry();
  virtual void SyncOwn(Aspect /*aspect*/) {}
  void SyncLook();

  Control& control_;
  QPointer<QWidget> widget_;
  int syncing_ = 0;
};

// The peer of a form: a top-level window with an optional menu bar over its client area.
class FormPeer : public WidgetPeer {
 public:
  explicit FormPeer(Form& form);
  ~FormPeer() override;
  QWidget* ChildArea() const override { return client_; }
  QMenuBar* MenuBarWidget() const { return menuBar_; }
  void LayoutClient();
  void PlaceOnScreen();
  void BringToFront() override;
  void Alert() override;
  // Tab order follows TabIndex, then creation order.
  void OrderTabs();
  Form& TheForm() const;

 protected:
  void SyncGeometry() override;
  void SyncOwn(Aspect aspect) override;

 private:
  void ApplyWindowFlags();
  QPointer<QWidget> client_;
  QPointer<QMenuBar> menuBar_;
};

// The peer of a menu item: an action in the bar or in its parent's drop-down.
class MenuPeer : public Peer {
 public:
  MenuPeer(Menu& menu, FormPeer& formPeer);
  ~MenuPeer() override;
  void Sync(Aspect aspect) override;
  QMenu* DropDown() const { return dropDown_; }
  QAction* Action() const { return action_; }

 private:
  Menu& menu_;
  QPointer<QMenu> dropDown_;
  QPointer<QAction> action_;
  FormPeer& formPeer_;
};

// Makes the peer of a control (none for timers); the container's peer must exist.
std::unique_ptr<Peer> MakePeer(Control& control);
std::unique_ptr<FormPeer> MakeFormPeer(Form& form);

// Deletes the object later (deleteLater), once no handler of the program runs.
void DeleteWhenNoHandlerRuns(QObject* object);
// Routes the input of every peer widget to the toolkit's events.
void WatchInput(QWidget* widget);
// The control a widget (or its nearest ancestor) stands for.
Control* ControlOf(QObject* object);
WidgetPeer* WidgetPeerOf(const Control* control);

}  // namespace tk::qt
