#pragma once

#include <cstdint>

// The page engine's waits and screen measures, used all over the program.
namespace viewer {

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

// The decoders for the whole process: 1 when StartGdiPlus found them working, 0 otherwise (the
// decoder chain then skips their road). The token is handed back by StopGdiPlus.
extern int16_t GdiPlusStarted;
extern uint32_t GdiPlusToken;
// Once at start, after the run's temporary folder is made; StopGdiPlus when the main window closes.
void StartGdiPlus();
void StopGdiPlus();

}  // namespace viewer
