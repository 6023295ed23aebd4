#pragma once

#include "core/HookSlot.h"

// What the splash window reaches of parts built on top of it: the main window, which it brings up
// behind itself and hands over to, the comic manager, and the start's closing steps, which run
// after the splash instead of after the main window's showing. The program installs the real
// hooks; until then, and in tests that install nothing, each does nothing.
namespace ui {

class SplashHooks {
 public:
  virtual ~SplashHooks() = default;

  // --- The main window (frmMain) ---
  // Shows it (loading it first).
  virtual void ShowMainWindow() {}
  virtual void SetMainWindowEnabled(bool /*enabled*/) {}
  virtual void FocusMainWindow() {}
  // frmMain.menuSearch_Click: opens the comic manager.
  virtual void menuSearch_Click() {}

  // --- The start's closing steps, in this order ---
  virtual void AfterStartStep1() {}
  virtual void ShowNewVersionReminder() {}
  virtual void AfterStartStep2() {}
};

// The hooks in force; the program installs its own with core::HookSlot<SplashHooks>::Install.
inline SplashHooks& CurrentSplashHooks() {
  return core::HookSlot<SplashHooks>::Current();
}
using ScopedSplashHooks = core::HookSlot<SplashHooks>::Scoped;

}  // namespace ui
