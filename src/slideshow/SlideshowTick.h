#pragma once

#include <cstdint>

namespace tk {
class TimerControl;
}

// The slideshow's driver: the tick of the resource window's TimerAutoShow, which runs every 100 ms
// while the main window's slideshow command is checked.
namespace slideshow {

// The seconds counted on a page: `ticks` ticks of `intervalMs`, the whole product divided last,
// so that 3 ticks of 100 ms are exactly 0.3.
double ElapsedSeconds(int32_t intervalMs, int32_t ticks);

// One tick. While a page is being shown it does nothing (the timer keeps running and the count
// stays). Otherwise it holds the timer off, stops for good when the slideshow is off, keeps the
// desktop awake, and once the first page shown has had its time runs the next-page command (the
// line jump when Config 210 is "1") and counts from 0 again, else counts one tick; then the timer
// runs again, its interval from the start. Time is counted in ticks, never read from a clock, so
// pauses and the time spent inside a tick do not count.
void TimerAutoShow_Timer(tk::TimerControl& timer);

}  // namespace slideshow
