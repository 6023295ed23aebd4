#pragma once

#include <functional>

#include "platform/toolkit/Forms.h"

class frmMain;

// The frame that the main window's commands put around a dialog or a window of another part: the
// modal guard (the slideshow, the hand-off receiver, the drop targets), the page's pointer and the
// pointer hider, the slideshow timer held while another part's window is open, the main window
// brought back after a window that hid it, and the window calmed after a system dialog. A system
// dialog leaves a running slideshow running.
namespace mainwindow {

struct FrameSteps {
  // The modal guard stands around the frame; without it the hand-off receiver and the drop
  // targets stay as they are.
  bool modalGuard = true;
  // The guard switches a running slideshow off, and its end switches it on again.
  bool stopSlideshow = false;
  // The page shows the arrow while the frame stands (the pointer hider stopped), and its own
  // pointer again at the end unless `keepArrow`.
  bool arrowPointer = true;
  bool keepArrow = false;
  // After the arrow the page shows the hourglass, and the window too while its pointer is the
  // default one; the window shown puts both back when it has loaded.
  bool hourglass = false;
  // The window shown may hide the main window: afterwards it is shown again in the state
  // (normal, minimised, maximised) it had.
  bool bringBack = false;
};

// Window class T of another part, modal over `owner` (what a frame's ShowWindow shows).
template <class T>
void ShowModal(tk::Form& owner) {
  tk::FormOf<T>().Show(tk::vbModal, &owner);
}

// The guard and the pointer on making; their end when it goes, however the command ends.
class CommandFrame {
 public:
  CommandFrame(frmMain& main, FrameSteps steps);
  ~CommandFrame();
  CommandFrame(const CommandFrame&) = delete;
  CommandFrame& operator=(const CommandFrame&) = delete;

  // A window of another part, modal over the main window: a running slideshow timer waits for it,
  // and the main window takes the focus back (not in a worker).
  void ShowWindow(const std::function<void(tk::Form& owner)>& show);
  // After a system file dialog has returned: the main window lets the events the dialog left run
  // while it is disabled, so none of them reaches it before the chosen file opens.
  void AfterSystemDialog();

 private:
  void BringBackWindow();

  frmMain& main_;
  FrameSteps steps_;
  int pointer_ = 0;
  int windowState_ = 0;
};

}  // namespace mainwindow
