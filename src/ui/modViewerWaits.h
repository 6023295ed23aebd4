#pragma once

#include <cstdint>

// The waits and screen measures every window uses.
namespace ui {

// Waits while window events keep running: timers, commands and other handlers may run inside the
// wait, including ones that start waits of their own (each ends at its own time). A wait of 0, a
// negative or NaN one returns after one round of events.
void WaitSeconds(float a_fSeconds);

// Waits without dispatching anything; the windows do not answer meanwhile.
void WaitSecondsNoEvents(float a_fSeconds);

// The primary monitor's size in twips; the toolkit's screen size when no monitor is known.
double ScreenWidthTwips();
int32_t ScreenHeightTwips();

// Whether the process runs with 64-bit addresses, which lifts the picture loader's size limit
// for 32-bit processes. The argument was the answer when the system could not be asked; here
// the build always knows.
bool IsWindows64(bool a_bDefault);

}  // namespace ui
