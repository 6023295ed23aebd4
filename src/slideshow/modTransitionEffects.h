#pragma once

#include <cstdint>

#include "slideshow/TransitionFrames.h"
#include "viewer/TransitionEffects.h"
#include "viewer/TransitionGeometry.h"

// The transition effect routines. Each draws all its frames on the main window's ImageTrans from
// the resource window's ImageTransB (the new view) and ImageTransC (the old view, where the effect
// reads it), waiting between frames without dispatching any event, and returns after the last.
// Rectangles are pixels of those surfaces, right and bottom exclusive; nothing is changed.
namespace slideshow {

// Plays the routine's effect on any surfaces; false for no routine.
bool PlayEffectRoutine(viewer::TransitionRoutine routine, TransitionSurfaces& surfaces, const EffectArguments& a);

// forward, vertical, the old, new and area rectangles (left, right, top, bottom each), step in
// pixels, frame time in seconds.
using MovingRoutine = void(const bool& forward, const bool& vertical, const int32_t& oldLeft, const int32_t& oldRight,
                           const int32_t& oldTop, const int32_t& oldBottom, const int32_t& newLeft,
                           const int32_t& newRight, const int32_t& newTop, const int32_t& newBottom,
                           const int32_t& areaLeft, const int32_t& areaRight, const int32_t& areaTop,
                           const int32_t& areaBottom, const int32_t& step, const double& frameTime);
extern MovingRoutine &TransTurningPages, &TransTurningPagesDouble, &TransTotalRotation, &TransShift, &TransTotalShift,
    &TransExpansion, &TransPush, &TransReplace, &TransReplace2, &TransReplaceCenter, &TransUnroll;

void TransAppear(const int32_t& oldLeft, const int32_t& oldRight, const int32_t& oldTop, const int32_t& oldBottom,
                 const int32_t& newLeft, const int32_t& newRight, const int32_t& newTop, const int32_t& newBottom,
                 const int32_t& areaLeft, const int32_t& areaRight, const int32_t& areaTop, const int32_t& areaBottom,
                 const int32_t& step, const double& frameTime);
// The checkerboard's cells follow the speed (1 to 10), not a step.
void TransCheckerboard(const int32_t& oldLeft, const int32_t& oldRight, const int32_t& oldTop, const int32_t& oldBottom,
                       const int32_t& newLeft, const int32_t& newRight, const int32_t& newTop, const int32_t& newBottom,
                       const int32_t& areaLeft, const int32_t& areaRight, const int32_t& areaTop,
                       const int32_t& areaBottom, const double& frameTime, const int16_t& speed);

// The blends: speed 1 (slowest) to 10, frame time in seconds.
void TransFade(int16_t speed, double frameTime);
// Darkens to black; `brighten` goes through white instead.
void TransDipToBlack(bool brighten, int16_t speed, double frameTime);
// Through the back colours of the old view and then the new one.
void TransDipToWhite(int16_t speed, double frameTime);
void TransPixelate(int16_t speed, double frameTime);
void TransRoulette(bool forward, int16_t speed, double frameTime);

// The routines behind the transition driver's seam.
class ProgramTransitionEffects : public viewer::TransitionEffects {
 public:
  void TransTurningPages(bool f, bool v, const viewer::TransitionArea& a, int32_t s, double t) override;
  void TransTurningPagesDouble(bool f, bool v, const viewer::TransitionArea& a, int32_t s, double t) override;
  void TransTotalRotation(bool f, bool v, const viewer::TransitionArea& a, int32_t s, double t) override;
  void TransShift(bool f, bool v, const viewer::TransitionArea& a, int32_t s, double t) override;
  void TransTotalShift(bool f, bool v, const viewer::TransitionArea& a, int32_t s, double t) override;
  void TransExpansion(bool f, bool v, const viewer::TransitionArea& a, int32_t s, double t) override;
  void TransPush(bool f, bool v, const viewer::TransitionArea& a, int32_t s, double t) override;
  void TransReplace(bool f, bool v, const viewer::TransitionArea& a, int32_t s, double t) override;
  void TransReplace2(bool f, bool v, const viewer::TransitionArea& a, int32_t s, double t) override;
  void TransReplaceCenter(bool f, bool v, const viewer::TransitionArea& a, int32_t s, double t) override;
  void TransUnroll(bool f, bool v, const viewer::TransitionArea& a, int32_t s, double t) override;
  void TransAppear(const viewer::TransitionArea& a, int32_t s, double t) override;
  void TransCheckerboard(const viewer::TransitionArea& a, double t, int16_t speed) override;
  void TransFade(int16_t speed, double t) override;
  void TransDipToBlack(bool brighten, int16_t speed, double t) override;
  void TransDipToWhite(int16_t speed, double t) override;
  void TransPixelate(int16_t speed, double t) override;
  void TransRoulette(bool forward, int16_t speed, double t) override;
};

// Once at start.
void InstallTransitionEffects();

}  // namespace slideshow
