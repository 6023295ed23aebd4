#pragma once

#include <string>
#include <vector>

#include "core/CoreHooks.h"

// The core's hooks that the toolkit answers by itself: the loaded windows, always-on-top,
// minimised windows, the taskbar's attention and the shell's questions. The main window's own
// answers are added on top of these (mainwindow::MainWindowCoreHooks).
namespace core {

class ToolkitCoreHooks : public CoreHooks {
 public:
  // The toolkit's loaded forms, hidden ones included, in loading order.
  std::vector<WindowHandle> LoadedWindows() override;
  void SetWindowTopmost(WindowHandle window, bool topmost) override;
  bool IsWindowMinimized(WindowHandle window) override;
  // Any request but the stop asks for attention once (Form::Alert); the desktop decides how
  // long. True when the window exists.
  bool FlashWindow(WindowHandle window, uint32_t flags, uint32_t count, uint32_t timeoutMs) override;
  // A Yes/No box with the question icon, No by default; the caller stands it in the guard.
  bool AskShellQuestion(ShellQuestion question, const std::string& path) override;
};

}  // namespace core
