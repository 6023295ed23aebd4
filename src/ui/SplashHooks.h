#pragma once

#include "core/HookSlot.h"

// What the splash window reaches above it: the main window, which it brings up behind itself and
// hands over to (the comic manager opens through it), and the start's closing steps, which run
// after the splash instead of after the main window's showing. A call up, installed at start;
// without it each does nothing.
namespace ui {

class SplashHooks {
 public:
  virtual ~SplashHooks() = default;

  // --- The main window (frmMain) ---
  // Shows it (loading it first).
  virtual void ShowMainWindow() {}
  virtual void SetMainWindowEnabled(bool /*enabled*/) {}
  virtual void FocusMainWindow() {}
  // frmMain.menuSearch_Click: opens the comic manager over the main window.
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
