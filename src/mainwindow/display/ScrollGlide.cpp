/*
 * Turns bar values into picture positions and glides the picture between them. RunGlide takes its
 * speed from the move's base and divisor, measures each step with the clock and feeds that time to
 * GlideStepLength for the next one. The last stretch is left to the caller, so a glide that makes
 * no step at all is normal for a short move.
 */
#include "mainwindow/display/ScrollGlide.h"

#include <algorithm>
#include <cmath>

#include "core/modMainStart.h"
#include "platform/Clock.h"
#include "platform/toolkit/Control.h"
#include "ui/modViewerWaits.h"

namespace mainwindow {

int32_t ScrollTarget(int value, double twipsPerUnit) {
  const double target = modMainStart::RoundHalfToEven(-value * twipsPerUnit);
  // Clamping does not remove NaN, and converting it to an integer is undefined.
  if (std::isnan(target)) return 0;
  return static_cast<int32_t>(std::clamp(target, -2147483648.0, 2147483647.0));
}

double GlideSpeedBase(int max, double twipsPerUnit) {
  // For max 1000 and 15 twips per unit this gives 75, above both lower bounds (7.5 and 25).
  double base = max * twipsPerUnit / 200;
  if (2 * base < twipsPerUnit) base = twipsPerUnit / 2;
  if (base < 25) base = 25;
  return base;
}

double GlideStepLength(int64_t elapsedMs, double base, double divisor) {
  const double step = static_cast<double>(elapsedMs) * base / divisor;
  // The floor keeps the glide moving when the clock shows no time passed between two readings.
  return step < 1 ? 1 : step;
}

int RunGlide(const GlideMove& move, platform::Clock& clock, const std::function<void(float)>& place,
             const std::function<void(int64_t)>& showFrame) {
  const bool down = static_cast<float>(move.target) > move.from;
  float at = move.from;
  double step = GlideStepLength(move.firstStepMs, move.base, move.divisor);
  int steps = 0;
  // The step is added in double precision, as it is computed, and kept in single.
  const auto stillAway = [&] {
    // Tests whether a whole step still fits before the target, so the loop never places the
    // picture on it or beyond.
    return down ? static_cast<float>(move.target - step) > at : static_cast<float>(move.target + step) < at;
  };
  while (stillAway()) {
    const int64_t t0 = clock.Milliseconds();
    const float next = static_cast<float>(down ? at + step : at - step);
    // Far out, single precision may not take a twip more: the exact placement ends it then.
    if (next == at) break;
    at = next;
    place(at);
    showFrame(t0);
    ++steps;
    // The measured time includes placing and showing the frame, so slow repaints make longer steps
    // and the speed stays about the same.
    step = GlideStepLength(clock.Milliseconds() - t0, move.base, move.divisor);
  }
  return steps;
}

void WaitOutFrame(int64_t stepStart) {
  const int64_t left = stepStart + tk::kFrameIntervalMs - platform::CurrentClock().Milliseconds();
  if (left > 0) ui::WaitSecondsNoEvents(static_cast<float>(left) / 1000.0f);
}

int SmallChangeValue(int value, int min, int max, int smallChange, bool towardsMin) {
  // With value 5, min 0 and a change of 10, 5 > 10 fails and the result is min, not -5.
  if (towardsMin) return value > min + smallChange ? value - smallChange : min;
  return value < max - smallChange ? value + smallChange : max;
}

}  // namespace mainwindow
