// The message-box guard, the guarded box and the Caps Lock test of modMainStart.
#include "core/modMainStart.h"

#include <cstdlib>

#include "core/CoreHooks.h"
#include "platform/toolkit/Dialogs.h"
#include "platform/win32/KeyboardState.h"

namespace modMainStart {

bool WorkerMode = false;

void SetFormsTopmost(bool before) {
  // A worker has no one to show a box to; it ends without running any clean-up.
  if (WorkerMode) std::_Exit(0);
  core::CoreHooks& hooks = core::CurrentCoreHooks();
  if (!hooks.IsAlwaysOnTopChecked()) return;
  for (core::WindowHandle window : hooks.LoadedWindows()) hooks.SetWindowTopmost(window, !before);
}

int ShowGuardedBox(const std::string& text, int style, const std::string& title) {
  SetFormsTopmost(true);
  const int answer = tk::MsgBox(text, style, title);
  SetFormsTopmost(false);
  return answer;
}

bool IsCapsLockOn() {
  return platform::GetKeyState(platform::kVkCapital) == 1;
}

}  // namespace modMainStart
