#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "platform/surface/Surface.h"
#include "viewer/TransitionEffects.h"

// What every transition effect shares: an effect is a function that tells, frame by frame, what
// to copy from the arriving view B (ImageTransB) or the kept view C (ImageTransC) onto the
// transition surface T (ImageTrans), and when it has finished; one loop draws and paces the
// frames on any surfaces.
namespace slideshow {

using viewer::TransitionRect;

// A block of a surface in pixels: top left and size.
struct Block {
  int32_t x = 0, y = 0, w = 0, h = 0;
  bool operator==(const Block&) const = default;
};

enum class FrameSource : uint8_t { Arriving, Kept };  // B, C

// One stretching copy onto T.
struct FrameCopy {
  FrameSource from = FrameSource::Arriving;
  Block source, target;
  bool operator==(const FrameCopy&) const = default;
};

// What one frame draws, and whether it is the effect's last.
struct TransitionFrame {
  bool halftone = false;  // T's stretch mode back to HALFTONE first
  bool clear = false;     // T emptied to its back colour first
  std::array<FrameCopy, 3> copies{};
  int32_t copyCount = 0;
  bool refresh = false;  // T shown on screen after drawing
  bool last = false;
  bool stop = false;  // the effect ends before this frame: nothing drawn, nothing waited for

  // A copy onto no pixels (a side of 0 or less) is left out. A frame holds at most three copies.
  void Copy(const FrameCopy& copy);
  void Clear();
  std::span<const FrameCopy> Copies() const { return {copies.data(), static_cast<size_t>(copyCount)}; }
};

// An effect's arguments, in pixels of the surfaces; right and bottom edges are exclusive.
struct EffectArguments {
  bool forward = true;
  bool vertical = false;
  TransitionRect old, arriving, area;
  int32_t step = 1;  // pixels per frame, at least 1
  double frameTime = 0.02;
  int16_t speed = 7;
  bool brighten = false;          // the dip to black's leading flag: towards white instead
  int32_t width = 0, height = 0;  // of B (and T)
};

// The moving effects' sixteen values as arguments. A step below 1 would never reach the end.
EffectArguments MovingArguments(const bool& forward, const bool& vertical, const int32_t& oldLeft,
                                const int32_t& oldRight, const int32_t& oldTop, const int32_t& oldBottom,
                                const int32_t& newLeft, const int32_t& newRight, const int32_t& newTop,
                                const int32_t& newBottom, const int32_t& areaLeft, const int32_t& areaRight,
                                const int32_t& areaTop, const int32_t& areaBottom, const int32_t& step,
                                const double& frameTime);

// Waits until `frameTime` seconds after `start` (the program clock's milliseconds) without
// dispatching any event: input, timers and other windows wait until the effect ends.
void WaitForFrameEnd(int64_t start, double frameTime);
// The same with the window's events running, until `givesWay` holds (true: the effect is to end now).
bool WaitForFrameEndGivingWay(int64_t start, double frameTime, const std::function<bool()>& givesWay);

// The surfaces an effect draws on.
class TransitionSurfaces {
 public:
  virtual ~TransitionSurfaces() = default;
  // Between two frames: the wait for the next, and whether the effect ends now instead.
  virtual bool WaitForNextFrame(int64_t start, double frameTime) {
    WaitForFrameEnd(start, frameTime);
    return false;
  }
  virtual tk::Bitmap32& Target() = 0;
  virtual const tk::Bitmap32& Source(FrameSource from) = 0;
  // T's empty picture: its back colour.
  virtual void Clear() = 0;
  virtual void Refresh() = 0;
  // The back colours of T and of B as window colours (red in the low byte).
  virtual uint32_t TargetBackColor() = 0;
  virtual uint32_t ArrivingBackColor() = 0;
};

// Plain surfaces, for tools and tests; `refreshed` sees every frame shown. The back colours are
// pixels (0x00RRGGBB).
class BitmapSurfaces : public TransitionSurfaces {
 public:
  tk::Bitmap32 target, arriving, kept;
  uint32_t backColour = 0, arrivingBackColour = 0;
  std::function<void(const tk::Bitmap32&)> refreshed;

  tk::Bitmap32& Target() override { return target; }
  const tk::Bitmap32& Source(FrameSource from) override { return from == FrameSource::Arriving ? arriving : kept; }
  void Clear() override;
  void Refresh() override {
    if (refreshed) refreshed(target);
  }
  uint32_t TargetBackColor() override;
  uint32_t ArrivingBackColor() override;
};

// T's stretch mode starts as HALFTONE for each effect; a copy that fails is made again in
// COLORONCOLOR, which then stays.
void DrawFrame(TransitionSurfaces& surfaces, const TransitionFrame& frame, int& stretchMode);

// Frames 1, 2, ... until the last: each drawn, then waited for until `frameTime` seconds after it
// began (a frame that drew longer is not waited for). A frame that stops ends them at once, and so
// does a wait after which the surfaces end the effect.
void PlayFrames(TransitionSurfaces& surfaces, double frameTime,
                const std::function<TransitionFrame(int32_t frame)>& nextFrame);

struct NoState {};

// An effect: frame f of the arguments, its own state carried from frame to frame.
template <class State>
using FrameFunction = TransitionFrame (*)(const EffectArguments&, int32_t frame, State& state);

// Plays an effect on the surfaces, which give it their size.
template <class State>
void PlayEffect(TransitionSurfaces& surfaces, EffectArguments arguments, FrameFunction<State> effect,
                State state = {}) {
  const tk::Bitmap32& arriving = surfaces.Source(FrameSource::Arriving);
  arguments.width = arriving.Width();
  arguments.height = arriving.Height();
  PlayFrames(surfaces, arguments.frameTime, [&](int32_t f) { return effect(arguments, f, state); });
}

// An effect's frames without drawing them (a stopping frame left out), at most `limit`.
template <class State>
std::vector<TransitionFrame> FramesOf(const EffectArguments& arguments, FrameFunction<State> effect, State state = {},
                                      size_t limit = 100000) {
  std::vector<TransitionFrame> frames;
  for (int32_t f = 1; frames.size() < limit; ++f) {
    TransitionFrame frame = effect(arguments, f, state);
    if (frame.stop) break;
    frames.push_back(frame);
    if (frame.last) break;
  }
  return frames;
}

}  // namespace slideshow
