#pragma once

#include <algorithm>
#include <cstdint>

#include "core/modMainStart.h"
#include "slideshow/TransitionFrames.h"

// The arithmetic the moving effects share: rounding, how far the edge has gone, and the arguments
// seen along the movement.
namespace slideshow {

inline constexpr FrameSource kArriving = FrameSource::Arriving;
inline constexpr FrameSource kKept = FrameSource::Kept;

inline int32_t Nearest(double value) {
  return static_cast<int32_t>(modMainStart::RoundHalfToEven(value));
}

// How far the moving edge has gone by frame f; capped far beyond any surface, so no sum overflows.
inline int32_t Travel(const EffectArguments& a, int32_t f) {
  return static_cast<int32_t>(std::min<int64_t>(int64_t{a.step} * f, int64_t{1} << 30));
}

struct Span {
  int32_t start = 0, length = 0;
};

// The arguments along the movement (y when vertical, x otherwise). Every copy of these effects
// spans the area across the movement.
struct Along {
  bool vertical = false;
  int32_t extent = 0;  // of the surfaces
  int32_t oldNear = 0, oldFar = 0, newNear = 0, newFar = 0, areaNear = 0, areaFar = 0;
  Span across;

  int32_t OldSize() const { return oldFar - oldNear; }
  int32_t NewSize() const { return newFar - newNear; }
  int32_t AreaSize() const { return areaFar - areaNear; }
  Block BlockOf(Span along) const {
    return vertical ? Block{across.start, along.start, across.length, along.length}
                    : Block{along.start, across.start, along.length, across.length};
  }
  FrameCopy Copy(FrameSource from, Span source, Span target) const { return {from, BlockOf(source), BlockOf(target)}; }
  FrameCopy InPlace(Span span, FrameSource from = kArriving) const { return Copy(from, span, span); }
};

inline Along AlongMovement(const EffectArguments& a) {
  const TransitionRect &o = a.old, &n = a.arriving, &r = a.area;
  if (a.vertical)
    return {true, a.height, o.top, o.bottom, n.top, n.bottom, r.top, r.bottom, {r.left, r.right - r.left}};
  return {false, a.width, o.left, o.right, n.left, n.right, r.left, r.right, {r.top, r.bottom - r.top}};
}

}  // namespace slideshow
