#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/HookSlot.h"

// What the core's shared routines need from parts of the program built on top of them: the
// loaded windows and two menu items of the main window (the toolkit), Yes/No boxes, and one
// slot of the configuration store. The program installs the real hooks at start; until then,
// and in tests that install nothing, every hook does nothing and answers "no".
namespace core {

using WindowHandle = std::intptr_t;

// The questions the shell routines ask before they destroy something.
enum class ShellQuestion { PermanentDelete, ReplaceFile };

class CoreHooks {
 public:
  virtual ~CoreHooks() = default;

  // The main window's always-on-top item (frmMain.mnuSiempreEncima).
  virtual bool IsAlwaysOnTopChecked() { return false; }
  // Every loaded window, hidden ones included, in loading order.
  virtual std::vector<WindowHandle> LoadedWindows() { return {}; }
  // Puts a window into or out of the always-on-top group without moving, sizing or showing it.
  virtual void SetWindowTopmost(WindowHandle /*window*/, bool /*topmost*/) {}

  virtual WindowHandle MainWindow() { return 0; }
  virtual bool IsWindowMinimized(WindowHandle /*window*/) { return false; }
  // Draws attention to a window's taskbar entry; flags, count and timeout as FlashWindowEx takes them.
  virtual bool FlashWindow(WindowHandle /*window*/, uint32_t /*flags*/, uint32_t /*count*/, uint32_t /*timeoutMs*/) {
    return false;
  }

  // Colour normalisation: the menu item frmMain.mnuNormColor and the toolbar button cmdFilter
  // that mirrors it.
  virtual bool IsNormColorChecked() { return false; }
  virtual void SetNormColorChecked(bool /*checked*/) {}
  virtual void ShowFilterButtonActive(bool /*active*/) {}

  // The name of the common control font (the resource window's lblFont); "" when none is known.
  virtual std::string CommonFontName() { return ""; }

  // The main window's item that shows a comic's information on opening (frmMain.mnuShowFileInfo).
  virtual bool IsShowFileInfoChecked() { return false; }
  // The main window's texts set anew (frmMain.Uploadlanguage), its menus' shortcut texts too.
  virtual void MainWindowUploadlanguage() {}
  // Shows the information window frmFileInfoOutput modally over the main window (a minimised main
  // window maximised first) and gives the focus back to the main window unless in a worker.
  virtual void ShowFileInfoWindow() {}

  // A Yes/No message box about a path; true for Yes. Callers stand it inside the message-box guard.
  virtual bool AskShellQuestion(ShellQuestion /*question*/, const std::string& /*path*/) { return false; }
};

// The hooks in force; the program installs its own with HookSlot<CoreHooks>::Install.
inline CoreHooks& CurrentCoreHooks() {
  return HookSlot<CoreHooks>::Current();
}
using ScopedCoreHooks = HookSlot<CoreHooks>::Scoped;

}  // namespace core
