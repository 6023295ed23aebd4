#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/HookSlot.h"

// What the core's shared routines reach of the desktop and of the windows above them. The
// desktop's part (the loaded windows, always-on-top, the taskbar's attention, the shell's Yes/No
// questions) answers for real by default, and tests replace it to watch those outside effects;
// the main window's part is a call up, installed at start, and without it every item reads off.
namespace core {

using WindowHandle = std::intptr_t;

// The questions the shell routines ask before they destroy something.
enum class ShellQuestion { PermanentDelete, ReplaceFile };

class CoreHooks {
 public:
  virtual ~CoreHooks() = default;

  // --- The desktop ---
  // Every loaded window, hidden ones included, in loading order.
  virtual std::vector<WindowHandle> LoadedWindows();
  // Puts a window into or out of the always-on-top group without moving, sizing or showing it.
  virtual void SetWindowTopmost(WindowHandle window, bool topmost);
  virtual bool IsWindowMinimized(WindowHandle window);
  // Draws attention to a window's taskbar entry; flags, count and timeout as FlashWindowEx takes
  // them. Any request but the stop asks for attention once (Form::Alert); the desktop decides how
  // long. True when the window exists.
  virtual bool FlashWindow(WindowHandle window, uint32_t flags, uint32_t count, uint32_t timeoutMs);
  // A Yes/No message box about a path, with the question icon and No by default; true for Yes.
  // Callers stand it inside the message-box guard.
  virtual bool AskShellQuestion(ShellQuestion question, const std::string& path);

  // --- The main window and the resource window ---
  virtual WindowHandle MainWindow() { return 0; }
  // The main window's always-on-top item (frmMain.mnuSiempreEncima).
  virtual bool IsAlwaysOnTopChecked() { return false; }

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
};

// The hooks in force; the program installs its own with HookSlot<CoreHooks>::Install.
inline CoreHooks& CurrentCoreHooks() {
  return HookSlot<CoreHooks>::Current();
}
using ScopedCoreHooks = HookSlot<CoreHooks>::Scoped;

}  // namespace core
