#pragma once

#include <string>

#include "core/HookSlot.h"

// What the start and its closing reminder need of parts built on top of the core: the splash
// window, the comic manager, the main window's new-version item and its unloading, the
// connection test and the desktop's opener. The program installs the real hooks at start; until
// then, and in tests that install nothing, there is no splash, the main window is untouched, the
// connection test gives the caller's answer and nothing is opened.
namespace core {

class StartHooks {
 public:
  virtual ~StartHooks() = default;

  // Shows the splash window (frmsplash1), which later shows the main window and runs the closing
  // steps; false when there is none, and the start shows the main window itself.
  virtual bool ShowSplashWindow() { return false; }
  // The comic manager's search (frmMain.menuSearch_Click).
  virtual void menuSearch_Click() {}

  // The main window (frmMain): shows and enables the item that leads to the download page
  // (mnuNewVersion); unloads the window, which ends the program.
  virtual void ShowNewVersionItem() {}
  virtual void UnloadMainWindow() {}

  // Whether the system reports an internet connection; the given answer when it cannot tell.
  virtual bool IsInternetConnected(bool answerOnError) { return answerOnError; }
  // Opens a web address or a file with the desktop's default program; errors are ignored.
  virtual void OpenWithShell(const std::string& /*target*/) {}
};

// The hooks in force; the program installs its own with HookSlot<StartHooks>::Install.
inline StartHooks& CurrentStartHooks() {
  return HookSlot<StartHooks>::Current();
}
using ScopedStartHooks = HookSlot<StartHooks>::Scoped;

}  // namespace core
