/*
 * Passes flash requests for a window to the current core hooks; the main window's flash and the
 * stop both go through FlashWindowWithFlags.
 */
#include "core/modFormFlash.h"

namespace modFormFlash {

void FlashMainWindow() {
  core::CoreHooks& hooks = core::CurrentCoreHooks();
  core::WindowHandle main = hooks.MainWindow();
  if (hooks.IsWindowMinimized(main)) {
    // Without FLASHW_TIMERNOFG the count is the limit: 5000 at 500 ms asks for about 41 minutes.
    FlashWindowWithFlags(main, FLASHW_TRAY, 5000, 500);
  } else {
    FlashWindowWithFlags(main, FLASHW_TRAY | FLASHW_TIMERNOFG, 1000, 500);
  }
}

bool FlashWindowWithFlags(core::WindowHandle window, uint32_t flags, uint32_t count, uint32_t timeoutMs) {
  return core::CurrentCoreHooks().FlashWindow(window, flags, count, timeoutMs);
}

bool StopFlashWindow(core::WindowHandle window) {
  return FlashWindowWithFlags(window, FLASHW_STOP, 0, 0);
}

}  // namespace modFormFlash
