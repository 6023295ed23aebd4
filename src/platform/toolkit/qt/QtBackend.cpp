/*
 * Runs the toolkit on Qt. ActiveBackend makes one backend for the running QApplication on first
 * use and drops it when that application is destroyed. The toolkit calls in to build a form's
 * widgets, pump or wait for events, run the main and modal loops and open menus. Qt calls back
 * through two timers and through queued calls, which fire due timer controls, collect dead forms
 * and deliver finished background work. Work that could destroy what is still on the call stack is
 * mostly put off to a later pass of the event loop.
 */
#include <unistd.h>

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QSocketNotifier>
#include <QStyleHints>
#include <QTimer>
#include <QWindow>
#include <map>
#include <utility>

#include "platform/Clock.h"
#include "platform/WorkPool.h"
#include "platform/qt/QtConvert.h"
#include "platform/surface/Colors.h"
#include "platform/toolkit/Backend.h"
#include "platform/toolkit/Clipboard.h"
#include "platform/toolkit/Form.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/FormsInternal.h"
#include "platform/toolkit/Input.h"
#include "platform/toolkit/Menu.h"
#include "platform/toolkit/Screen.h"
#include "platform/toolkit/TimerControl.h"
#include "platform/toolkit/qt/QtDesktop.h"
#include "platform/toolkit/qt/QtDialogs.h"
#include "platform/toolkit/qt/QtPeers.h"
#include "platform/toolkit/qt/QtSessionEnd.h"

namespace tk::qt {
namespace {

// Posts its call once the pop-up it watches hides or goes.
class PopupGone : public QObject {
 public:
  // The pop-up is the parent, so the watcher goes with it at the latest and nobody else has to
  // delete it.
  PopupGone(QWidget* popup, std::function<void()> call) : QObject(popup), call_(std::move(call)) {
    popup->installEventFilter(this);
  }
  // Covers a pop-up destroyed without a Hide event. After a Hide the call has already been handed
  // over and nothing is posted twice.
  ~PopupGone() override { Post(); }
  PopupGone(const PopupGone&) = delete;
  PopupGone& operator=(const PopupGone&) = delete;

  // The watcher is still receiving the event here, so it is deleted later rather than at once.
  // Returning false lets the pop-up handle its own Hide.
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    if (event->type() == QEvent::Hide) {
      Post();
      deleteLater();
    }
    return false;
  }

 private:
  // The exchange empties call_, so the call goes out once even though both Hide and the destructor
  // come here. It is queued, so it runs after the pop-up has finished closing.
  void Post() {
    if (call_)
      QMetaObject::invokeMethod(QCoreApplication::instance(), std::exchange(call_, nullptr), Qt::QueuedConnection);
  }
  std::function<void()> call_;
};

class QtClipboard : public ClipboardService {
 public:
  void Clear() override { QGuiApplication::clipboard()->clear(); }
  void SetText(const std::string& text, const std::string& rtf) override {
    auto* data = new QMimeData;
    data->setText(Q(text));
    if (!rtf.empty()) {
      // The same bytes go under both RTF type names, so a reader that looks for either one finds
      // them. Plain text is offered as well, for readers that take no RTF.
      data->setData("text/rtf", QByteArray::fromStdString(rtf));
      data->setData("application/rtf", QByteArray::fromStdString(rtf));
    }
    // The clipboard takes ownership of data, so it must not be deleted here.
    QGuiApplication::clipboard()->setMimeData(data);
  }
  std::string GetText() override { return S(QGuiApplication::clipboard()->text()); }
  void SetImage(const Bitmap32& image) override { QGuiApplication::clipboard()->setImage(ToQImage(image)); }
};

class QtScreen : public ScreenService {
 public:
  // A twip is 1/1440 inch: at 120 dpi a pixel is 1440 / 120 = 12 twips. Both axes use the same
  // dpi.
  double TwipsPerPixelX() override { return 1440.0 / Dpi(); }
  double TwipsPerPixelY() override { return 1440.0 / Dpi(); }
  std::vector<MonitorInfo> Monitors() override {
    std::vector<MonitorInfo> monitors;
    QScreen* primary = QGuiApplication::primaryScreen();
    for (QScreen* screen : QGuiApplication::screens()) {
      QRect r = screen->geometry(), work = screen->availableGeometry();
      MonitorInfo info{r.x(),    r.y(),    r.width(),    r.height(),   screen == primary,
                       work.x(), work.y(), work.width(), work.height()};
      // The primary monitor goes first and the others keep Qt's order: screens A, B (primary), C
      // come out as B, A, C.
      if (info.primary)
        monitors.insert(monitors.begin(), info);
      else
        monitors.push_back(info);
    }
    return monitors;
  }
  // Qt stacks override cursors, so the stack is emptied first and at most one is left in force.
  // With vbDefault none is, and each widget shows its own cursor. A pointer that is neither
  // default nor one of the two hourglasses becomes the plain arrow.
  void ApplyMousePointer(int pointer) override {
    while (QGuiApplication::overrideCursor() != nullptr) QGuiApplication::restoreOverrideCursor();
    if (pointer == vbHourglass)
      QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else if (pointer == vbArrowHourglass)
      QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    else if (pointer != vbDefault)
      QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
  }
  DesktopMetrics Metrics() override { return ReadDesktopMetrics(); }
  std::vector<std::string> FontFamilies() override { return InstalledFontFamilies(); }

 private:
  static double Dpi() { return ScreenDpi(); }
};

// The desktop's palette stands in for the system colours the windows read.
void ReadPalette() {
  QPalette palette = QGuiApplication::palette();
  auto set = [&](SystemColors color, QPalette::ColorRole role) {
    // Only the low byte of the colour constant is used, as the index of the system colour.
    SetSysColor(static_cast<int>(color & 0xFF), FromQColor(palette.color(role)));
  };
  set(vbButtonFace, QPalette::Button);
  set(vbMenuBar, QPalette::Window);
  set(vbWindowBackground, QPalette::Base);
  set(vbWindowText, QPalette::Text);
  set(vbMenuText, QPalette::WindowText);
  set(vbButtonText, QPalette::ButtonText);
  set(vbHighlight, QPalette::Highlight);
  set(vbHighlightText, QPalette::HighlightedText);
  set(vbButtonShadow, QPalette::Dark);
  set(vb3DHighlight, QPalette::Light);
  set(vb3DDKShadow, QPalette::Shadow);
  set(vb3DLight, QPalette::Midlight);
  set(vbInfoText, QPalette::ToolTipText);
  set(vbInfoBackground, QPalette::ToolTipBase);
  // Grey text comes from the palette's Disabled group, which set cannot reach because it reads the
  // current group.
  SetSysColor(static_cast<int>(vbGrayText & 0xFF), FromQColor(palette.color(QPalette::Disabled, QPalette::Text)));
}

class QtBackend : public detail::Backend {
 public:
  QtBackend() {
    // Closing the last window must not end the main loop by itself: LastFormUnloaded and Quit
    // decide that.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    InstallLookStyle();
    ReadPalette();
    input::SetDoubleClickMs(QGuiApplication::styleHints()->mouseDoubleClickInterval());
    // Single shot is enough: FireDueTimers ends by calling ScheduleTimers, which starts the driver
    // again if another timer is waiting.
    driver_.setSingleShot(true);
    QObject::connect(&driver_, &QTimer::timeout, [] {
      detail::FireDueTimers();
      detail::CollectDeadForms();
    });
    // With interval 0 this fires once control is back in the event loop, outside the call that
    // buried the form. Several burials before then only restart it and share one collection.
    collector_.setSingleShot(true);
    collector_.setInterval(0);
    QObject::connect(&collector_, &QTimer::timeout, [] { detail::CollectDeadForms(); });
    // Finished background jobs are installed by program code, which counts as a handler.
    platform::SetBackgroundWake([] {
      // The queued call runs the delivery on the application's thread, whichever thread the wake
      // comes from. With no application left, the wake is ignored.
      if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            app,
            [] {
              detail::HandlerScope scope(nullptr);
              platform::DeliverBackgroundCompletions();
            },
            Qt::QueuedConnection);
    });
  }

  void CreatePeers(Form& form) override {
    auto formPeer = MakeFormPeer(form);
    // Keeps a pointer to the form's peer, since the next line moves its ownership into the form.
    FormPeer* peer = formPeer.get();
    form.SetPeer(std::move(formPeer));
    // All peers are made before any is synced, so a Sync that looks at another control of the form
    // finds that control's peer in place. MakePeer may give none, hence the null check in the
    // second loop.
    for (Control* control : form.Controls()) control->SetPeer(MakePeer(*control));
    for (Control* control : form.Controls()) {
      if (control->GetPeer() != nullptr) control->GetPeer()->Sync(Aspect::All);
    }
    peer->PlaceOnScreen();
    peer->Sync(Aspect::All);
    peer->OrderTabs();
    if (form.Owner() != nullptr && form.Owner()->GetPeer() != nullptr) {
      auto* ownerPeer = static_cast<WidgetPeer*>(form.Owner()->GetPeer());
      // Asking for winId makes Qt create the native window now. Before that windowHandle may be
      // null, and the owner could not be set ahead of show, when the window manager first sees the
      // window.
      peer->Widget()->winId();
      if (peer->Widget()->windowHandle() != nullptr && ownerPeer->Widget()->windowHandle() != nullptr) {
        peer->Widget()->windowHandle()->setTransientParent(ownerPeer->Widget()->windowHandle());
      }
    }
    peer->Widget()->show();
    if (QGuiApplication::platformName() != "offscreen") peer->BringToFront();
  }

  void CreatePeer(Control& control) override {
    control.SetPeer(MakePeer(control));
    if (control.GetPeer() != nullptr) control.GetPeer()->Sync(Aspect::All);
  }

  // Once the display has gone, Qt's handling of events would only find the broken connection
  // again: the waits of the display-lost procedure only wait.
  void ProcessEvents() override {
    if (!DisplayLost()) QCoreApplication::processEvents(QEventLoop::AllEvents);
  }
  void WaitForEvents(int64_t maxMs) override {
    // Sleeping for the full time keeps a caller that loops on this from spinning.
    if (DisplayLost()) {
      platform::CurrentClock().Sleep(maxMs);
      return;
    }
    // The wake-up timer bounds the blocking wait; the timers' driver wakes it earlier.
    QTimer wake;
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    // The cap keeps the value within an int: 5,000,000,000 ms becomes 1,073,741,824 ms, about 12
    // days. The wait may end well before maxMs, as any event ends it, so callers must check their
    // own condition again.
    wake.start(static_cast<int>(std::min<int64_t>(maxMs, 1 << 30)));
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  }
  // processEvents leaves an object in the queue when deleteLater was called at the same loop
  // level. Naming the event type here deletes those too.
  void FlushDeletions() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

  // The loop lives on this stack frame, and loops_ holds its address only while exec runs, so that
  // EndModalLoop can find it by form.
  void RunModalLoop(Form& form) override {
    QEventLoop loop;
    loops_[&form] = &loop;
    loop.exec();
    loops_.erase(&form);
  }

  // A form with no modal loop is left alone. quit only marks the loop: RunModalLoop returns once
  // the running handler, and any loop nested inside it, has returned.
  void EndModalLoop(Form& form) override {
    auto it = loops_.find(&form);
    if (it != loops_.end()) it->second->quit();
  }

  // Qt sends the calls posted while it sends posted events at its next pass.
  void PostCall(std::function<void()> call) override {
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(call), Qt::QueuedConnection);
  }

  // Takes over fd and reports once. The notifier is switched off before close, so it never watches
  // a closed descriptor, and is deleted later because its own signal is still being sent. ready
  // runs after the close and must not use fd.
  void WatchUntilReadable(int fd, std::function<void()> ready) override {
    auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [notifier, fd, ready = std::move(ready)] {
      notifier->setEnabled(false);
      notifier->deleteLater();
      close(fd);
      detail::HandlerScope scope(nullptr);
      ready();
    });
  }

  void ScheduleTimers(int64_t msUntilDue) override {
    if (msUntilDue < 0) {
      driver_.stop();
      return;
    }
    int wait = static_cast<int>(std::min<int64_t>(msUntilDue, 1 << 30));
    // The driver is restarted only for an earlier time. With 200 ms left, a request for 50
    // restarts it, while one for 500 leaves it: it fires at 200, finds nothing due and is set
    // again for the remaining 300.
    if (!driver_.isActive() || driver_.remainingTime() > wait) driver_.start(wait);
  }

  Menu* PopupMenu(Form& form, Menu& menu, int xPx, int yPx) override {
    auto* menuPeer = dynamic_cast<MenuPeer*>(menu.GetPeer());
    auto* formPeer = dynamic_cast<FormPeer*>(form.GetPeer());
    if (menuPeer == nullptr || menuPeer->DropDown() == nullptr || formPeer == nullptr) return nullptr;
    // A negative xPx means at the mouse pointer, whatever yPx is. Other positions are pixels
    // within the form's child area.
    QPoint at = xPx < 0 ? QCursor::pos() : formPeer->ChildArea()->mapToGlobal(QPoint(xPx, yPx));
    menuPeer->DropDown()->exec(at);  // the chosen item's Click runs inside
    return nullptr;
  }

  // Opens the menu from the form's menu bar and returns without waiting, where PopupMenu blocks
  // until its menu closes.
  void OpenMenu(Form& form, Menu& menu) override {
    auto* menuPeer = dynamic_cast<MenuPeer*>(menu.GetPeer());
    auto* formPeer = dynamic_cast<FormPeer*>(form.GetPeer());
    if (menuPeer == nullptr || formPeer == nullptr || formPeer->MenuBarWidget() == nullptr) return;
    formPeer->MenuBarWidget()->setActiveAction(menuPeer->Action());
  }

  bool MenuOpen() override { return QApplication::activePopupWidget() != nullptr; }

  // The call is queued in both cases, so it never runs before this returns. The new watcher
  // belongs to the pop-up.
  void WhenNoMenuOpen(std::function<void()> call) override {
    QWidget* popup = QApplication::activePopupWidget();
    if (popup == nullptr)
      PostCall(std::move(call));
    else
      new PopupGone(popup, std::move(call));
  }

  int RunMainLoop() override {
    // With no forms there would be no last unload to end the loop, so it is not entered.
    if (Forms().empty()) return 0;
    mainLoopRunning_ = true;
    ++mainLoopRuns_;
    int code = QCoreApplication::exec();
    mainLoopRunning_ = false;
    return code;
  }

  // Ends all event loops running on the application's thread, modal ones included, and returns to
  // the caller at once.
  void Quit(int exitCode) override { QCoreApplication::exit(exitCode); }

  void FormBuried() override { collector_.start(); }

  void LastFormUnloaded() override {
    if (!mainLoopRunning_) return;
    // Only the loop running now: once it has ended otherwise, the exit would end whatever loop
    // (a modal window's, a later main loop) runs when it comes.
    QTimer::singleShot(0, &collector_, [this, run = mainLoopRuns_] {
      // The run number ties the exit to its loop: if it was asked for in run 1 and run 2 has
      // started since, 1 does not equal 2 and nothing happens. With collector_ as context, the
      // call is dropped if the backend goes first.
      if (mainLoopRunning_ && mainLoopRuns_ == run) QCoreApplication::exit(0);
    });
  }

  void DismissDialogs() override {
    // Pop-up menus first: a menu's own loop may run inside a dialog's.
    while (QWidget* popup = QApplication::activePopupWidget()) {
      popup->close();
      // A pop-up that stays active after close would keep this loop going for ever.
      if (QApplication::activePopupWidget() == popup) break;
    }
    for (QWidget* window : QApplication::topLevelWidgets()) {
      auto* dialog = qobject_cast<QDialog*>(window);
      // Hidden dialogs are not waiting for an answer.
      if (dialog == nullptr || !dialog->isVisible()) continue;
      // A box its Escape, the answer that does nothing (never its default, which may be Yes).
      auto* box = qobject_cast<QMessageBox*>(dialog);
      // Clicking the button lets the box report it as the answer. A box with no escape button is
      // rejected like other dialogs.
      if (box != nullptr && box->escapeButton() != nullptr)
        box->escapeButton()->click();
      else
        dialog->reject();
    }
  }

  DialogService& Dialogs() override { return dialogs_; }
  ClipboardService& Clipboard() override { return clipboard_; }
  ScreenService& Screen() override { return screen_; }

 private:
  QTimer driver_;
  QTimer collector_;
  // The loops belong to RunModalLoop's stack frames, not to this map.
  std::map<Form*, QEventLoop*> loops_;
  bool mainLoopRunning_ = false;
  // Counts the main loops started, so that a late exit request can tell its own loop from a later
  // one.
  int mainLoopRuns_ = 0;
  QtDialogs dialogs_;
  QtClipboard clipboard_;
  QtScreen screen_;
  SessionEndWatch sessionEnd_;
};

}  // namespace
}  // namespace tk::qt

namespace tk::detail {

// Gives nullptr without a QApplication (none yet, already gone, or a plain QCoreApplication), so
// callers must check. The QtBackend constructor must not lead back here: backend is still empty
// until it finishes, and the call would start making another.
Backend* ActiveBackend() {
  static std::unique_ptr<qt::QtBackend> backend;
  QCoreApplication* app = QCoreApplication::instance();
  if (qobject_cast<QApplication*>(app) == nullptr) return nullptr;
  // The backend lives as long as the application that it serves.
  if (!backend) {
    backend = std::make_unique<qt::QtBackend>();
    // Once reset, a later application gets a fresh backend.
    QObject::connect(app, &QObject::destroyed, [] { backend.reset(); });
  }
  return backend.get();
}

}  // namespace tk::detail
