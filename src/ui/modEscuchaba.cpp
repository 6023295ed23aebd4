#include "ui/modEscuchaba.h"

#include <cstdint>
#include <vector>

#include "core/ConfigAccess.h"
#include "core/ConfigSlotNames.h"
#include "core/OpenerHooks.h"
#include "core/modMainStartState.h"
#include "platform/toolkit/Forms.h"
#include "ui/MainWindowControls.h"
#include "ui/frmResources.h"
#include "ui/modEnqueueFromExplorer.h"

namespace modEscuchaba {
namespace {

constexpr int kDropNone = 0, kDropManual = 1;

struct GuardState {
  int depth = 0;  // pauses not yet resumed
  bool receiverWasRegistered = false;
  bool slideshowWasRunning = false;
  // Per inner pause, from the second level up: it stopped a running slideshow itself.
  std::vector<bool> innerStopped;
};

GuardState& State() {
  static GuardState state;
  return state;
}

void SetDropMode(ui::MainWindowControls& window, int mode) {
  for (tk::Control* target : window.DropTargets()) {
    if (target != nullptr) target->SetOLEDropMode(mode);
  }
}

bool SlideshowRuns() {
  return tk::FormOf<frmResources>().TimerAutoShow.Enabled();
}

// The main window's slideshow command: stops a running slideshow, starts one otherwise.
void SwitchSlideshow() {
  core::CurrentOpenerHooks().menuAutoShow_Click();
}

}  // namespace

// An inner pause leaves the outer one's saved state alone; it may only stop a slideshow that the
// outer pause let run, and its resume starts that one again.
void PauseForModalDialog(bool pauseSlideshow) {
  GuardState& state = State();
  if (++state.depth > 1) {
    const bool stop = pauseSlideshow && SlideshowRuns();
    state.innerStopped.push_back(stop);
    if (stop) SwitchSlideshow();
    return;
  }
  state.slideshowWasRunning = pauseSlideshow && SlideshowRuns();
  if (state.slideshowWasRunning) SwitchSlideshow();
  state.receiverWasRegistered = false;
  ui::MainWindowControls* window = ui::MainWindow();
  if (window == nullptr) return;
  const std::intptr_t hwnd = window->MainForm().hWnd();
  if (modEnqueueFromExplorer::ReadActiveWindowHandle() == hwnd) {
    state.receiverWasRegistered = true;
    modEnqueueFromExplorer::ClearActiveWindowHandle(hwnd);
  }
  SetDropMode(*window, kDropNone);
}

void ResumeAfterModalDialog() {
  GuardState& state = State();
  if (state.depth == 0) return;
  if (--state.depth > 0) {
    const bool stopped = state.innerStopped.back();  // one entry per inner pause
    state.innerStopped.pop_back();
    if (stopped && !SlideshowRuns()) SwitchSlideshow();
    return;
  }
  if (ui::MainWindowControls* window = ui::MainWindow()) {
    const modMainStart::OpenModes mode = modMainStart::OpenMode;
    const bool sameInstance = cfg::Flag(cfg::kSameInstanceSlot);
    if (state.receiverWasRegistered &&
        (sameInstance || mode == modMainStart::OpenModes::Nothing || mode == modMainStart::OpenModes::Images))
      modEnqueueFromExplorer::StoreActiveWindowHandleIfNone(window->MainForm().hWnd());
    SetDropMode(*window, kDropManual);
  }
  if (state.slideshowWasRunning) SwitchSlideshow();
}

void StopListeningIfSeparateInstances() {
  ui::MainWindowControls* window = ui::MainWindow();
  if (window == nullptr || !cfg::Is(cfg::kSameInstanceSlot, 0)) return;
  modEnqueueFromExplorer::ClearActiveWindowHandle(window->MainForm().hWnd());
}

bool ReceiverWasRegistered() {
  return State().receiverWasRegistered;
}

bool SlideshowWasRunning() {
  return State().slideshowWasRunning;
}

void ResetModalGuard() {
  State() = GuardState{};
}

}  // namespace modEscuchaba
