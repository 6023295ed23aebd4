#pragma once

#include <cstdint>
#include <vector>

#include "slideshow/TransitionFrames.h"

namespace slideshowtest {

// Surfaces of 40 x 30; the old picture at x 5-35, y 4-26, the new one smaller at x 10-30, y 6-24
// (both centred alike), the area their union and one pixel more.
inline slideshow::EffectArguments SmallArea(bool forward, bool vertical, int32_t step = 7) {
  slideshow::EffectArguments a;
  a.forward = forward;
  a.vertical = vertical;
  a.old = {5, 35, 4, 26};
  a.arriving = {10, 30, 6, 24};
  a.area = {5, 36, 4, 27};
  a.step = step;
  a.width = 40;
  a.height = 30;
  return a;
}

// Where a frame's copies come from: the arriving picture or the one kept on screen.
inline constexpr auto B = slideshow::FrameSource::Arriving;
inline constexpr auto C = slideshow::FrameSource::Kept;

inline std::vector<slideshow::FrameCopy> CopiesOf(const slideshow::TransitionFrame& frame) {
  return {frame.Copies().begin(), frame.Copies().end()};
}

}  // namespace slideshowtest
