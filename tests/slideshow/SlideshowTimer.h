#pragma once

#include "platform/toolkit/TimerControl.h"
#include "slideshow/SlideshowTick.h"
#include "ui/TimerHooks.h"

// The resource window's TimerAutoShow ticking the slideshow, as the program's hooks make it; the
// other timers reach nothing.
struct SlideshowTimer : ui::TimerHooks {
  void AutoShowTick(tk::TimerControl& timer) override { slideshow::TimerAutoShow_Timer(timer); }
};
