/*
 * Surrounds a command with state that is taken over on construction and given back on destruction,
 * so a command holds a frame for as long as its dialog or window is up. FrameSteps picks the
 * parts: the modal guard comes first, then the pointer work, with the hourglass laid over the
 * arrow. ShowWindow runs in between and can return the main window to the state read at the start.
 */
#include "mainwindow/CommandFrame.h"

#include "core/Steps.h"
#include "core/modMainStart.h"
#include "mainwindow/frmMain.h"
#include "platform/toolkit/EventLoop.h"
#include "platform/toolkit/Forms.h"
#include "ui/frmResources.h"
#include "ui/modEscuchaba.h"

namespace mainwindow {

CommandFrame::CommandFrame(frmMain& main, FrameSteps steps) : main_(main), steps_(steps) {
  if (steps_.modalGuard) modEscuchaba::PauseForModalDialog(steps_.stopSlideshow);
  windowState_ = main_.WindowState();
  if (!steps_.arrowPointer) return;
  frmResources& resources = tk::FormOf<frmResources>();
  // Read before the arrow goes in, because the destructor puts this value back; read later, it
  // would be the arrow itself.
  pointer_ = main_.ImageVisible.MousePointer();
  main_.ImageVisible.SetMousePointer(tk::vbArrow);
  resources.SyncroPointers(main_.ImageVisible, main_.pctImageVisible);
  resources.TimerCursorNull.SetEnabled(false);
  if (!steps_.hourglass) return;
  main_.ImageVisible.SetMousePointer(tk::vbHourglass);
  resources.SyncroPointers(main_.ImageVisible, main_.pctImageVisible);
  if (main_.MousePointer() == tk::vbDefault) main_.SetMousePointer(tk::vbHourglass);
}

CommandFrame::~CommandFrame() {
  if (steps_.modalGuard) core::RunSkipping([] { modEscuchaba::ResumeAfterModalDialog(); });
  // With arrowPointer off, pointer_ was never read from the page and still holds 0, so it must not
  // be written back.
  if (!steps_.arrowPointer || steps_.keepArrow) return;
  core::RunSkipping([this] {
    main_.ImageVisible.SetMousePointer(pointer_);
    tk::FormOf<frmResources>().SyncroPointers(main_.ImageVisible, main_.pctImageVisible);
  });
}

void CommandFrame::ShowWindow(const std::function<void(tk::Form& owner)>& show) {
  tk::TimerControl& slideshow = tk::FormOf<frmResources>().TimerAutoShow;
  // Remembers whether the timer was on, so a slideshow that was not running is not started
  // afterwards.
  const bool held = slideshow.Enabled();
  if (held) slideshow.SetEnabled(false);
  core::RunSkipping([&] { show(main_); });
  if (held) slideshow.SetEnabled(true);
  if (steps_.bringBack) BringBackWindow();
  if (!modMainStart::WorkerMode) core::RunSkipping([this] { main_.SetFocus(); });
}

// Shown again even where the display ignores the state asked for.
void CommandFrame::BringBackWindow() {
  core::RunSkipping([this] {
    tk::DoEvents();
    main_.SetVisible(true);
    tk::DoEvents();
    // The state comes from the constructor, read before the shown window could hide or minimise
    // this one.
    main_.SetWindowState(windowState_);
    main_.SetFocus();
  });
}

void CommandFrame::AfterSystemDialog() {
  main_.SetEnabled(false);
  tk::DoEvents();
  main_.SetEnabled(true);
}

}  // namespace mainwindow
