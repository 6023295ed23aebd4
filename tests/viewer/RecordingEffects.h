/*
 * Turns each transition the viewer asks for into a plain record that a test can compare, without
 * drawing or waiting. The overrides pass through Note, most of them by way of two helpers: Moving
 * for effects with an area, directions and a step, Blend for those with a speed and no area. The
 * records pile up in `calls` in the order the calls were made, and nothing here clears them.
 */
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "viewer/TransitionEffects.h"

// Effects that play nothing and note each call with its arguments.
namespace viewertest {

// The records are built by position, so the order of these fields must match the braces in
// RecordingEffects. A -1 means that the routine has no such argument; a false flag can also mean
// that it was passed as false.
struct EffectCall {
  std::string routine;
  bool forward = false, vertical = false;
  viewer::TransitionArea area;
  int32_t step = -1;
  double frameTime = -1;
  int16_t speed = -1;
  bool toWhite = false;
};

class RecordingEffects : public viewer::TransitionEffects {
 public:
  std::vector<EffectCall> calls;

  void TransTurningPages(bool f, bool v, const viewer::TransitionArea& a, int32_t s, double t) override {
    Moving("TransTurningPages", f, v, a, s, t);
  }
  void TransTurningPagesDouble(bool f, bool v, const viewer::TransitionArea& a, int32_t s, double t) override {
    Moving("TransTurningPagesDouble", f, v, a, s, t);
  }
  void TransTotalRotation(bool f, bool v, const viewer::TransitionArea& a, int32_t s, double t) override {
    Moving("TransTotalRotation", f, v, a, s, t);
  }
  void TransShift(bool f, bool v, const viewer::TransitionArea& a, int32_t s, double t) override {
    Moving("TransShift", f, v, a, s, t);
  }
  void TransTotalShift(bool f, bool v, const viewer::TransitionArea& a, int32_t s, double t) override {
    Moving("TransTotalShift", f, v, a, s, t);
  }
  void TransExpansion(bool f, bool v, const viewer::TransitionArea& a, int32_t s, double t) override {
    Moving("TransExpansion", f, v, a, s, t);
  }
  void TransPush(bool f, bool v, const viewer::TransitionArea& a, int32_t s, double t) override {
    Moving("TransPush", f, v, a, s, t);
  }
  void TransReplace(bool f, bool v, const viewer::TransitionArea& a, int32_t s, double t) override {
    Moving("TransReplace", f, v, a, s, t);
  }
  void TransReplace2(bool f, bool v, const viewer::TransitionArea& a, int32_t s, double t) override {
    Moving("TransReplace2", f, v, a, s, t);
  }
  void TransReplaceCenter(bool f, bool v, const viewer::TransitionArea& a, int32_t s, double t) override {
    Moving("TransReplaceCenter", f, v, a, s, t);
  }
  void TransUnroll(bool f, bool v, const viewer::TransitionArea& a, int32_t s, double t) override {
    Moving("TransUnroll", f, v, a, s, t);
  }
  void TransAppear(const viewer::TransitionArea& a, int32_t s, double t) override {
    Note({"TransAppear", false, false, a, s, t});
  }
  void TransCheckerboard(const viewer::TransitionArea& a, double t, int16_t speed) override {
    // The area is kept but there is no step, so -1 fills its place to let the time and speed land
    // in their own fields.
    Note({"TransCheckerboard", false, false, a, -1, t, speed});
  }
  void TransFade(int16_t speed, double t) override { Blend("TransFade", false, speed, t); }
  void TransDipToBlack(bool toWhite, int16_t speed, double t) override {
    // The one routine that fills toWhite. TransDipToWhite leaves it false and is told apart by its
    // name.
    Note({"TransDipToBlack", false, false, {}, -1, t, speed, toWhite});
  }
  void TransDipToWhite(int16_t speed, double t) override { Blend("TransDipToWhite", false, speed, t); }
  void TransPixelate(int16_t speed, double t) override { Blend("TransPixelate", false, speed, t); }
  void TransRoulette(bool f, int16_t speed, double t) override { Blend("TransRoulette", f, speed, t); }

 protected:
  // Each call, when it is made; a test may look at the surfaces then.
  virtual void Note(EffectCall call) { calls.push_back(std::move(call)); }

 private:
  void Moving(const char* name, bool f, bool v, const viewer::TransitionArea& a, int32_t s, double t) {
    Note({name, f, v, a, s, t});
  }
  // Time and speed change places between the parameters and the record: TransFade(3, 0.5) is noted
  // with frameTime 0.5 and speed 3. Only TransRoulette passes a direction on; the others give
  // false.
  void Blend(const char* name, bool f, int16_t speed, double t) { Note({name, f, false, {}, -1, t, speed}); }
};

}  // namespace viewertest
