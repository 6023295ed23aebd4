/*
 * Puts a recorder between the page engine and the program's transition effects. Each override
 * hands its parameters and a call of the base class routine to Moving or Blending, which end in
 * Record; there the base routine runs once and a Play is added to plays. Replay later repeats a
 * Play from its stored surfaces and arguments, without the window. The effects must be installed
 * before the turn to be watched, and the caller empties plays when it wants only the next turn.
 */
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
  // Replay picks the effect by this value, so each override must name the routine it really calls.
  TransitionRoutine routine = TransitionRoutine::None;
  slideshow::EffectArguments arguments;
  // The first three are taken before the routine runs and are what Replay starts from; after is T
  // once it has returned.
  tk::Bitmap32 before, arriving, kept, after;
  uint32_t backColour = 0, arrivingBackColour = 0;  // of T and B, as pixels
  // Measured on the current clock, so under a fake clock it holds only the time that clock was
  // moved on.
  int64_t milliseconds = 0;
};

// The program's effects, watched.
class WatchedEffects : public slideshow::ProgramTransitionEffects {
 public:
  // In the order the routines finished. Nothing in this class empties it.
  std::vector<Play> plays;

  // The base class name in the lambda is essential: a plain call would be virtual, land in this
  // override again and never end. Capturing by reference is fine because the lambda runs before
  // Moving returns. The other overrides follow the same pattern.
  void TransTurningPages(bool f, bool v, const TransitionArea& a, int32_t s, double t) override {
    Moving(TransitionRoutine::TurningPages, f, v, a, s, t,
           [&] { ProgramTransitionEffects::TransTurningPages(f, v, a, s, t); });
  }
  void TransTurningPagesDouble(bool f, bool v, const TransitionArea& a, int32_t s, double t) override {
    Moving(TransitionRoutine::TurningPagesDouble, f, v, a, s, t,
           [&] { ProgramTransitionEffects::TransTurningPagesDouble(f, v, a, s, t); });
  }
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
  void TransUnroll(bool f, bool v, const TransitionArea& a, int32_t s, double t) override {
    Moving(TransitionRoutine::Unroll, f, v, a, s, t, [&] { ProgramTransitionEffects::TransUnroll(f, v, a, s, t); });
  }
  // This routine takes no direction, so true and false only fill the forward and vertical places
  // of the record.
  void TransAppear(const TransitionArea& a, int32_t s, double t) override {
    Moving(TransitionRoutine::Appear, true, false, a, s, t, [&] { ProgramTransitionEffects::TransAppear(a, s, t); });
  }
  // It takes a speed but no step. The speed is passed on to the record, and the step is entered as
  // 1.
  void TransCheckerboard(const TransitionArea& a, double t, int16_t speed) override {
    Moving(
        TransitionRoutine::Checkerboard, true, false, a, 1, t,
        [&] { ProgramTransitionEffects::TransCheckerboard(a, t, speed); }, speed);
  }
  // Forward and brighten are not parameters here either; fixed values are recorded for them.
  void TransFade(int16_t speed, double t) override {
    Blending(TransitionRoutine::Fade, true, false, speed, t, [&] { ProgramTransitionEffects::TransFade(speed, t); });
  }
  // The one blend that passes a brighten value on.
  void TransDipToBlack(bool brighten, int16_t speed, double t) override {
    Blending(TransitionRoutine::DipToBlack, true, brighten, speed, t,
             [&] { ProgramTransitionEffects::TransDipToBlack(brighten, speed, t); });
  }
  void TransDipToWhite(int16_t speed, double t) override {
    Blending(TransitionRoutine::DipToWhite, true, false, speed, t,
             [&] { ProgramTransitionEffects::TransDipToWhite(speed, t); });
  }
  void TransPixelate(int16_t speed, double t) override {
    Blending(TransitionRoutine::Pixelate, true, false, speed, t,
             [&] { ProgramTransitionEffects::TransPixelate(speed, t); });
  }
  // The one blend with a direction, so forward is the caller's value here.
  void TransRoulette(bool forward, int16_t speed, double t) override {
    Blending(TransitionRoutine::Roulette, forward, false, speed, t,
             [&] { ProgramTransitionEffects::TransRoulette(forward, speed, t); });
  }

 private:
  // Only the checkerboard gives a speed. For the other moving routines the record says 7, whatever
  // speed is set in the program.
  void Moving(TransitionRoutine routine, bool f, bool v, const TransitionArea& a, int32_t s, double t,
              const std::function<void()>& play, int16_t speed = 7);
  void Blending(TransitionRoutine routine, bool forward, bool brighten, int16_t speed, double t,
                const std::function<void()>& play);
  void Record(Play p, const std::function<void()>& play);
};

// The play again on plain surfaces, each frame shown to `frame`; the generator seeded as for the
// recorded play. What T shows at the end.
tk::Bitmap32 Replay(const Play& play, const std::function<void(const tk::Bitmap32&)>& frame = nullptr);

}  // namespace slideshowtest
