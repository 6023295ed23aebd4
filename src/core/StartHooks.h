#pragma once

#include "core/HookSlot.h"

// What the start and its closing reminder need of the windows: the splash window, the main
// window's new-version item and its unloading, and the first-run settings. A call up to the
// windows, installed at start; without it there is no splash and the main window is untouched.
namespace core {

class StartHooks {
 public:
  virtual ~StartHooks() = default;

  // Shows the splash window (frmsplash1), which later shows the main window and runs the closing
  // steps; false when there is none, and the start shows the main window itself.
  virtual bool ShowSplashWindow() { return false; }

  // The main window (frmMain): shows and enables the item that leads to the download page
  // (mnuNewVersion); unloads the window, which ends the program.
  virtual void ShowNewVersionItem() {}
  virtual void UnloadMainWindow() {}
  // The first-run settings (frmInitialSettings), modal over the main window.
  virtual void ShowFirstRunSettings() {}
};

// The hooks in force; the program installs its own with HookSlot<StartHooks>::Install.
inline StartHooks& CurrentStartHooks() {
  return HookSlot<StartHooks>::Current();
}
using ScopedStartHooks = HookSlot<StartHooks>::Scoped;

}  // namespace core
