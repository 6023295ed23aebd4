#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/surface/Surface.h"
#include "slideshow/TransitionFrames.h"
#include "slideshow/modTransitionEffects.h"
#include "viewer/TransitionGeometry.h"

// The program's effects with each play on the main window recorded, for the tests and the
// contact sheets: what the routine was called with, the surfaces before and what T showed after.
namespace slideshowtest {

using viewer::TransitionArea;
using viewer::TransitionRoutine;

// What one routine did on the main window, and how long it took on the clock.
struct Play {
  TransitionRoutine routine = TransitionRoutine::None;
  slideshow::EffectArguments arguments;
  tk::Bitmap32 before, arriving, kept, after;
  int64_t milliseconds = 0;
};

// The program's effects, watched.
class WatchedEffects : public slideshow::ProgramTransitionEffects {
 public:
  std::vector<Play> plays;

  void TransTotalRotation(bool f, bool v, const TransitionArea& a, int32_t s, double t) override {
    Moving(TransitionRoutine::TotalRotation, f, v, a, s, t,
           [&] { ProgramTransitionEffects::TransTotalRotation(f, v, a, s, t); });
  }
  void TransShift(bool f, bool v, const TransitionArea& a, int32_t s, double t) override {
    Moving(TransitionRoutine::Shift, f, v, a, s, t, [&] { ProgramTransitionEffects::TransShift(f, v, a, s, t); });
  }
  void TransTotalShift(bool f, bool v, const TransitionArea& a, int32_t s, double t) override {
    Moving(TransitionRoutine::TotalShift, f, v, a, s, t,
           [&] { ProgramTransitionEffects::TransTotalShift(f, v, a, s, t); });
  }
  void TransExpansion(bool f, bool v, const TransitionArea& a, int32_t s, double t) override {
    Moving(TransitionRoutine::Expansion, f, v, a, s, t,
           [&] { ProgramTransitionEffects::TransExpansion(f, v, a, s, t); });
  }
  void TransPush(bool f, bool v, const TransitionArea& a, int32_t s, double t) override {
    Moving(TransitionRoutine::Push, f, v, a, s, t, [&] { ProgramTransitionEffects::TransPush(f, v, a, s, t); });
  }
  void TransReplace(bool f, bool v, const TransitionArea& a, int32_t s, double t) override {
    Moving(TransitionRoutine::Replace, f, v, a, s, t, [&] { ProgramTransitionEffects::TransReplace(f, v, a, s, t); });
  }
  void TransReplace2(bool f, bool v, const TransitionArea& a, int32_t s, double t) override {
    Moving(TransitionRoutine::Replace2, f, v, a, s, t, [&] { ProgramTransitionEffects::TransReplace2(f, v, a, s, t); });
  }
  void TransReplaceCenter(bool f, bool v, const TransitionArea& a, int32_t s, double t) override {
    Moving(TransitionRoutine::ReplaceCenter, f, v, a, s, t,
           [&] { ProgramTransitionEffects::TransReplaceCenter(f, v, a, s, t); });
  }
  void TransAppear(const TransitionArea& a, int32_t s, double t) override {
    Moving(TransitionRoutine::Appear, true, false, a, s, t, [&] { ProgramTransitionEffects::TransAppear(a, s, t); });
  }
  void TransCheckerboard(const TransitionArea& a, double t, int16_t speed) override {
    Moving(
        TransitionRoutine::Checkerboard, true, false, a, 1, t,
        [&] { ProgramTransitionEffects::TransCheckerboard(a, t, speed); }, speed);
  }

 private:
  void Moving(TransitionRoutine routine, bool f, bool v, const TransitionArea& a, int32_t s, double t,
              const std::function<void()>& play, int16_t speed = 7);
};

// The play again on plain surfaces, each frame shown to `frame`; the generator seeded as for the
// recorded play. What T shows at the end.
tk::Bitmap32 Replay(const Play& play, uint32_t backColour,
                    const std::function<void(const tk::Bitmap32&)>& frame = nullptr);

}  // namespace slideshowtest
