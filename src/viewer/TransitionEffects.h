#pragma once

#include <cstdint>

#include "core/HookSlot.h"

// The page-turn effects the transition driver plays. Each animates the main window's ImageTrans
// from the leaving frame to the arriving one (on the resource window's ImageTransB; the leaving
// frame or the page back on ImageTransC where an effect needs it) and returns when the arriving
// frame is complete. Until the effects are installed nothing plays and the new view appears at
// once.
namespace viewer {

// A rectangle of the transition surfaces in pixels; right and bottom lie just outside.
struct TransitionRect {
  int32_t left = 0, right = 0, top = 0, bottom = 0;
  bool operator==(const TransitionRect&) const = default;
};

// The changed area: where the leaving page was, where the arriving one is, and the region the
// effect animates.
struct TransitionArea {
  TransitionRect old, arriving, region;
  bool operator==(const TransitionArea&) const = default;
};

class TransitionEffects {
 public:
  virtual ~TransitionEffects() = default;

  // The moving effects: `forward` brings the new page in from the far side (bottom or right),
  // backward from the near side; `step` is in pixels per frame, `frameTime` in seconds.
  virtual void TransTurningPages(bool /*forward*/, bool /*vertical*/, const TransitionArea& /*area*/, int32_t /*step*/,
                                 double /*frameTime*/) {}
  virtual void TransTurningPagesDouble(bool /*forward*/, bool /*vertical*/, const TransitionArea& /*area*/,
                                       int32_t /*step*/, double /*frameTime*/) {}
  virtual void TransTotalRotation(bool /*forward*/, bool /*vertical*/, const TransitionArea& /*area*/, int32_t /*step*/,
                                  double /*frameTime*/) {}
  virtual void TransShift(bool /*forward*/, bool /*vertical*/, const TransitionArea& /*area*/, int32_t /*step*/,
                          double /*frameTime*/) {}
  virtual void TransTotalShift(bool /*forward*/, bool /*vertical*/, const TransitionArea& /*area*/, int32_t /*step*/,
                               double /*frameTime*/) {}
  virtual void TransExpansion(bool /*forward*/, bool /*vertical*/, const TransitionArea& /*area*/, int32_t /*step*/,
                              double /*frameTime*/) {}
  virtual void TransPush(bool /*forward*/, bool /*vertical*/, const TransitionArea& /*area*/, int32_t /*step*/,
                         double /*frameTime*/) {}
  virtual void TransReplace(bool /*forward*/, bool /*vertical*/, const TransitionArea& /*area*/, int32_t /*step*/,
                            double /*frameTime*/) {}
  virtual void TransReplace2(bool /*forward*/, bool /*vertical*/, const TransitionArea& /*area*/, int32_t /*step*/,
                             double /*frameTime*/) {}
  virtual void TransReplaceCenter(bool /*forward*/, bool /*vertical*/, const TransitionArea& /*area*/, int32_t /*step*/,
                                  double /*frameTime*/) {}
  virtual void TransUnroll(bool /*forward*/, bool /*vertical*/, const TransitionArea& /*area*/, int32_t /*step*/,
                           double /*frameTime*/) {}
  virtual void TransAppear(const TransitionArea& /*area*/, int32_t /*step*/, double /*frameTime*/) {}
  virtual void TransCheckerboard(const TransitionArea& /*area*/, double /*frameTime*/, int16_t /*speed*/) {}
  // The effects that blend the frames' pixels.
  virtual void TransFade(int16_t /*speed*/, double /*frameTime*/) {}
  virtual void TransDipToBlack(bool /*toWhite*/, int16_t /*speed*/, double /*frameTime*/) {}
  virtual void TransDipToWhite(int16_t /*speed*/, double /*frameTime*/) {}
  virtual void TransPixelate(int16_t /*speed*/, double /*frameTime*/) {}
  virtual void TransRoulette(bool /*forward*/, int16_t /*speed*/, double /*frameTime*/) {}
};

// The effects in force; the program installs its own with core::HookSlot<TransitionEffects>::Install.
inline TransitionEffects& CurrentTransitionEffects() {
  return core::HookSlot<TransitionEffects>::Current();
}
using ScopedTransitionEffects = core::HookSlot<TransitionEffects>::Scoped;

}  // namespace viewer
