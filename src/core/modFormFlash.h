#pragma once

#include <cstdint>

#include "core/CoreHooks.h"

// Drawing the user's attention to the main window through its taskbar entry.
namespace modFormFlash {

constexpr uint32_t FLASHW_STOP = 0;
constexpr uint32_t FLASHW_TRAY = 2;
constexpr uint32_t FLASHW_TIMERNOFG = 12;

// Flashes the main window's taskbar entry: a minimised window for a long while, any other one
// until it comes to the front.
void FlashMainWindow();
bool FlashWindowWithFlags(core::WindowHandle window, uint32_t flags, uint32_t count, uint32_t timeoutMs);
bool StopFlashWindow(core::WindowHandle window);

}  // namespace modFormFlash
