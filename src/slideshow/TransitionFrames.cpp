/*
 * Draws and paces the frames that the effect functions describe. PlayFrames asks for a frame,
 * DrawFrame carries it out on the surfaces, and the surfaces' wait then holds the loop until the
 * frame's time is over or ends the effect. The stretch mode is the one thing the drawing carries
 * from frame to frame. Times are seconds in the arguments and milliseconds on the program clock.
 */
#include "slideshow/TransitionFrames.h"

#include <algorithm>
#include <cmath>

#include "platform/Clock.h"
#include "platform/gdi/Blit.h"
#include "platform/gdi/Stretch.h"
#include "platform/toolkit/EventLoop.h"
#include "ui/modColourHelpers.h"

namespace slideshow {
namespace {

// Beyond the largest surface a longer step changes no frame, but frame x step could overflow.
constexpr int32_t kLongestStep = tk::kMaxSurfaceSide;

// 0.02 becomes 20. The negated test also turns NaN into 0, and the cap keeps the rounding within
// 64 bits.
int64_t FrameMilliseconds(double frameTime) {
  const double ms = frameTime * 1000.0;
  if (!(ms > 0)) return 0;
  return std::llround(std::min(ms, 1e9));
}

void CopyOnto(TransitionSurfaces& surfaces, const FrameCopy& c, int& stretchMode) {
  const tk::Bitmap32& source = surfaces.Source(c.from);
  const Block& s = c.source;
  const Block& t = c.target;
  if (gdi::StretchBlt(surfaces.Target(), t.x, t.y, t.w, t.h, source, s.x, s.y, s.w, s.h, stretchMode)) return;
  // Written through the reference, so later copies start in this mode too, until a frame asks for
  // halftone again.
  stretchMode = gdi::COLORONCOLOR;
  gdi::StretchBlt(surfaces.Target(), t.x, t.y, t.w, t.h, source, s.x, s.y, s.w, s.h, stretchMode);
}

}  // namespace

void WaitForFrameEnd(int64_t start, double frameTime) {
  const int64_t deadline = start + FrameMilliseconds(frameTime);
  platform::Clock& clock = platform::CurrentClock();
  // The clock is read again after each sleep, so one that returns early is followed by another for
  // the rest. A deadline already past means no sleep at all.
  for (int64_t now = clock.Milliseconds(); now < deadline; now = clock.Milliseconds()) clock.Sleep(deadline - now);
}

bool WaitForFrameEndGivingWay(int64_t start, double frameTime, const std::function<bool()>& givesWay) {
  // Short slices on the program clock: the frames keep their pace, and events are never left
  // waiting longer than a slice.
  constexpr int64_t kSliceMs = 4;
  const int64_t deadline = start + FrameMilliseconds(frameTime);
  platform::Clock& clock = platform::CurrentClock();
  // Runs before the loop, so events are served even after a frame that drew past its deadline.
  tk::DoEvents();
  for (int64_t now = clock.Milliseconds(); now < deadline && !givesWay(); now = clock.Milliseconds()) {
    clock.Sleep(std::min(kSliceMs, deadline - now));
    tk::DoEvents();
  }
  // Asked once more, since the last events handled may have changed the answer.
  return givesWay();
}

void TransitionFrame::Copy(const FrameCopy& copy) {
  // A fourth copy is dropped silently, like an empty one. Only a copy that is taken asks for a
  // refresh.
  if (copy.target.w <= 0 || copy.target.h <= 0 || copyCount >= static_cast<int32_t>(copies.size())) return;
  copies[static_cast<size_t>(copyCount++)] = copy;
  refresh = true;
}

void TransitionFrame::Clear() {
  clear = true;
  refresh = true;
}

EffectArguments MovingArguments(const bool& forward, const bool& vertical, const int32_t& oldLeft,
                                const int32_t& oldRight, const int32_t& oldTop, const int32_t& oldBottom,
                                const int32_t& newLeft, const int32_t& newRight, const int32_t& newTop,
                                const int32_t& newBottom, const int32_t& areaLeft, const int32_t& areaRight,
                                const int32_t& areaTop, const int32_t& areaBottom, const int32_t& step,
                                const double& frameTime) {
  EffectArguments a;
  a.forward = forward;
  a.vertical = vertical;
  a.old = {oldLeft, oldRight, oldTop, oldBottom};
  a.arriving = {newLeft, newRight, newTop, newBottom};
  a.area = {areaLeft, areaRight, areaTop, areaBottom};
  a.step = std::clamp(step, 1, kLongestStep);
  a.frameTime = frameTime;
  return a;
}

void BitmapSurfaces::Clear() {
  gdi::FillRect(target, 0, 0, target.Width(), target.Height(), backColour);
}

uint32_t BitmapSurfaces::TargetBackColor() {
  // The swap moves red to the low byte: the pixel 0x00FF8000 becomes 0x000080FF.
  return modColourHelpers::SwapRedBlue(backColour);
}

uint32_t BitmapSurfaces::ArrivingBackColor() {
  return modColourHelpers::SwapRedBlue(arrivingBackColour);
}

// The order matters: clearing after the copies would wipe them, and a later copy covers an earlier
// one where they overlap. The screen is refreshed once, with the frame complete.
void DrawFrame(TransitionSurfaces& surfaces, const TransitionFrame& frame, int& stretchMode) {
  if (frame.halftone) stretchMode = gdi::HALFTONE;
  if (frame.clear) surfaces.Clear();
  for (const FrameCopy& copy : frame.Copies()) CopyOnto(surfaces, copy, stretchMode);
  if (frame.refresh) surfaces.Refresh();
}

void PlayFrames(TransitionSurfaces& surfaces, double frameTime,
                const std::function<TransitionFrame(int32_t frame)>& nextFrame) {
  int stretchMode = gdi::HALFTONE;
  for (int32_t f = 1;; ++f) {
    // Taken before the frame is worked out, so that work and the drawing count: at 0.02 s, a frame
    // that took 15 ms is waited for 5 ms more.
    const int64_t start = platform::CurrentClock().Milliseconds();
    const TransitionFrame frame = nextFrame(f);
    if (frame.stop) return;
    DrawFrame(surfaces, frame, stretchMode);
    // The wait stands first in the test, so the last frame also stays for its full time before
    // this returns.
    if (surfaces.WaitForNextFrame(start, frameTime) || frame.last) return;
  }
}

}  // namespace slideshow
