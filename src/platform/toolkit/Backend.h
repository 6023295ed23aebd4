#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/toolkit/Peer.h"

namespace tk {
class ClipboardService;
class DialogService;
class ScreenService;
class Control;
class Form;
class Menu;
}  // namespace tk

// The display backend behind the forms. Without a display (tests, the background worker) there is
// none and forms live as plain objects.
namespace tk::detail {

class Backend {
 public:
  virtual ~Backend() = default;
  // Peers for a form being shown and all its controls; for a control made while it is shown.
  virtual void CreatePeers(Form& form) = 0;
  virtual void CreatePeer(Control& control) = 0;
  virtual void ProcessEvents() = 0;
  // Sleeps until an event arrives (a due timer included) or maxMs have passed, handling what came.
  virtual void WaitForEvents(int64_t maxMs) = 0;
  // Deletes the windows whose deletion was deferred (at the end of the program).
  virtual void FlushDeletions() = 0;
  // Runs a nested loop until EndModalLoop(form).
  virtual void RunModalLoop(Form& form) = 0;
  virtual void EndModalLoop(Form& form) = 0;
  // Runs `call` at a later turn of the event loop, after the events already waiting.
  virtual void PostCall(std::function<void()> call) = 0;
  // Calls `ready` once through the event loop when descriptor `fd` becomes readable, then closes it.
  virtual void WatchUntilReadable(int fd, std::function<void()> ready) = 0;
  // The next timer falls due in this many milliseconds (< 0: no timer runs).
  virtual void ScheduleTimers(int64_t msUntilDue) = 0;
  // Shows a pop-up menu at form pixels; returns the chosen item or nullptr.
  virtual Menu* PopupMenu(Form& form, Menu& menu, int xPx, int yPx) = 0;
  virtual void OpenMenu(Form& form, Menu& menu) = 0;
  // A pop-up menu is open (the menu bar's included); `call` runs through the loop once none is.
  virtual bool MenuOpen() = 0;
  virtual void WhenNoMenuOpen(std::function<void()> call) = 0;
  // The program's loop; Quit ends it with an exit code.
  virtual int RunMainLoop() = 0;
  virtual void Quit(int exitCode) = 0;
  // A fresh form unloaded: its object can go once no handler runs.
  virtual void FormBuried() = 0;
  // Every form has unloaded: the program's loop ends.
  virtual void LastFormUnloaded() = 0;
  // The session ends: open message boxes take their default answer, other dialogs and pop-up
  // menus are cancelled.
  virtual void DismissDialogs() = 0;
  // The display's own services.
  virtual DialogService& Dialogs() = 0;
  virtual ClipboardService& Clipboard() = 0;
  virtual ScreenService& Screen() = 0;
};

// The backend in use: the Qt one when the process has a QApplication, else nullptr.
Backend* ActiveBackend();

}  // namespace tk::detail
