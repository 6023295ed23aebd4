#pragma once

#include <cstdint>
#include <functional>

namespace platform {
class Clock;
}

// How a scroll bar's value becomes the page picture's place, and the timed glide that takes the
// picture there, as arithmetic over a clock: the window supplies the placing and the repainting.
// Lengths are twips.
namespace mainwindow {

// The picture's Top (or Left) for a bar value: -value x twips per unit, to the nearest whole twip
// (halves to even), within 32 bits.
int32_t ScrollTarget(int value, double twipsPerUnit);

// The glide's speed in twips per millisecond before the divisor: the largest of max x s / 200
// (0.5 % of the whole overflow), s / 2 and 25.
double GlideSpeedBase(int max, double twipsPerUnit);

// One step's length after `elapsedMs`: elapsed x base / divisor, at least 1 twip.
double GlideStepLength(int64_t elapsedMs, double base, double divisor);

struct GlideMove {
  float from = 0;           // where the picture stands
  int32_t target = 0;       // where it goes
  double base = 25;         // GlideSpeedBase
  double divisor = 2.9;     // smaller glides faster
  int64_t firstStepMs = 1;  // the time the first step stands for: one step of the clock
};

// Moves towards the target in steps as long as the time the step before took: `place` puts the
// picture at each step's position, then `showFrame`, given the clock's reading when the step
// began, makes it visible and waits out its frame. Stops as soon as the next step would reach
// the target or pass it; the caller then places the picture exactly. The comparisons are made in
// single precision, as the picture's position is kept. Returns the steps made; what the
// callbacks throw passes through.
int RunGlide(const GlideMove& move, platform::Clock& clock, const std::function<void(float)>& place,
             const std::function<void(int64_t)>& showFrame);

// Waits, without dispatching any event, until a frame interval has passed since `stepStart` (the
// program clock's milliseconds): the steps of a glide never come faster than the display shows
// them, and the processor rests in between.
void WaitOutFrame(int64_t stepStart);

// A bar's value one small change further towards its minimum or its maximum, stopping there.
int SmallChangeValue(int value, int min, int max, int smallChange, bool towardsMin);

}  // namespace mainwindow
