/*
 * Turns a page-turn request and the two pictures' places into one TransitionPlan, then makes the
 * effect call that plan names. PlanTransition settles the mode first, because the routine, the
 * surface copies, the area and the step all depend on it; the step also needs the area's region.
 * Twips become pixels on the way, rounded half to even. Nothing is kept between calls: the random
 * draw arrives inside the request, so equal inputs give equal plans.
 */
#include "viewer/TransitionGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "core/modMainStart.h"

namespace viewer {
namespace {

constexpr int kModeCount = 17;
constexpr double kFrameTime = 0.02;
constexpr int32_t kVerticalStepPerSpeed = 210, kVerticalStepBase = 140;      // twips
constexpr int32_t kHorizontalStepPerSpeed = 250, kHorizontalStepBase = 160;  // twips
constexpr double kRotationStepFactor = 1.5;
constexpr double kUnrollStepDivisor = 1.7;

// Halves to even; beyond the 32-bit range (a screen measured as nothing) the range's ends, NaN 0.
int32_t ClampedRounded(double value) {
  const double r = modMainStart::RoundHalfToEven(value);
  // NaN has to go before the cast: clamp passes it through, and converting it to an integer is
  // undefined. Infinities from a division by zero are cut by the clamp.
  if (std::isnan(r)) return 0;
  return static_cast<int32_t>(std::clamp(r, -2147483648.0, 2147483647.0));
}

// The routines by mode, 0 to 17; mode 1 has a two-page variant.
constexpr std::array<TransitionRoutine, kModeCount + 1> kRoutines = {
    TransitionRoutine::None,       TransitionRoutine::TurningPages,  TransitionRoutine::TotalRotation,
    TransitionRoutine::Shift,      TransitionRoutine::TotalShift,    TransitionRoutine::Expansion,
    TransitionRoutine::Push,       TransitionRoutine::Replace,       TransitionRoutine::Appear,
    TransitionRoutine::Replace2,   TransitionRoutine::ReplaceCenter, TransitionRoutine::Checkerboard,
    TransitionRoutine::Unroll,     TransitionRoutine::Fade,          TransitionRoutine::DipToBlack,
    TransitionRoutine::DipToWhite, TransitionRoutine::Pixelate,      TransitionRoutine::Roulette,
};

// The effects that draw the arriving frame over the leaving one in place need no copy of it.
bool KeepsLeavingFrame(int mode) {
  // Mode 12 must stay in the false group: its page back goes into ImageTransC, the surface a copy
  // of the leaving frame would take.
  switch (mode) {
    case 3:
    case 5:
    case 7:
    case 9:
    case 10:
    case 11:
    case 12:
      return false;
    default:
      return true;
  }
}

// Shift, total shift and push cross the whole viewport whatever changed.
bool StepFollowsRegion(int mode) {
  return mode != 3 && mode != 4 && mode != 6;
}

// A picture's rectangle on the surface, cut at the surface's right and bottom edges.
TransitionRect OnSurface(const TwipsRect& r, const TransitionScreen& s) {
  TransitionRect out;
  // A picture scrolled past the left edge starts at 0 while its right edge keeps its true place:
  // left -300 and width 12000 on a 15000-twip surface at 15 twips a pixel give 0 to 780.
  out.left = r.left < 0 ? 0 : ClampedRounded(r.left / s.twipsPerPixelX);
  out.right = ClampedRounded(std::min(r.left + r.width, s.surfaceWidth) / s.twipsPerPixelX);
  out.top = r.top < 0 ? 0 : ClampedRounded(r.top / s.twipsPerPixelY);
  out.bottom = ClampedRounded(std::min(r.top + r.height, s.surfaceHeight) / s.twipsPerPixelY);
  return out;
}

// Only the pictures' union changes when the background stays, and the unroll and the single-page
// turn draw only the pages; otherwise the whole surface.
TransitionArea AreaOf(int mode, const TransitionRequest& request, const TwipsRect& leaving, const TwipsRect& arriving,
                      const TransitionScreen& screen) {
  // doublePageMode decides here, while RoutineOfMode looks at wasPair and isPair, so a single page
  // turned in double-page mode plays TurningPages over the whole surface when the background
  // follows the page.
  const bool unionOnly =
      !request.backgroundFollowsPage || mode == kUnrollMode || (!request.doublePageMode && mode == 1);
  TransitionArea area;
  if (unionOnly) {
    area.old = OnSurface(leaving, screen);
    area.arriving = OnSurface(arriving, screen);
    area.region = {std::min(area.old.left, area.arriving.left), std::max(area.old.right, area.arriving.right) + 1,
                   std::min(area.old.top, area.arriving.top), std::max(area.old.bottom, area.arriving.bottom) + 1};
    return area;
  }
  const TransitionRect whole{0, ClampedRounded(screen.surfaceWidth / screen.twipsPerPixelX), 0,
                             ClampedRounded(screen.surfaceHeight / screen.twipsPerPixelY)};
  return {whole, whole, whole};
}

// Pixels per frame: a fixed distance in twips by the speed, over a smaller region proportionally
// fewer so that every region takes about as many frames.
int32_t StepOf(int mode, bool vertical, int16_t speed, const TransitionRect& region, const TransitionScreen& s) {
  int32_t step = 0;
  if (vertical) {
    // Speed 5 at 15 twips a pixel gives 1190 / 15, rounded to 79 pixels; over a region of 540 of
    // the screen's 1080 rows that becomes 39.5, rounded to 40.
    step = ClampedRounded((kVerticalStepPerSpeed * speed + kVerticalStepBase) / s.twipsPerPixelY);
    if (StepFollowsRegion(mode))
      step = ClampedRounded(static_cast<double>(step) * (region.bottom - region.top) /
                            (s.screenHeight / s.twipsPerPixelY));
  } else {
    step = ClampedRounded((kHorizontalStepPerSpeed * speed + kHorizontalStepBase) / s.twipsPerPixelX);
    if (StepFollowsRegion(mode))
      step =
          ClampedRounded(static_cast<double>(step) * (region.right - region.left) / (s.screenWidth / s.twipsPerPixelX));
  }
  if (mode == 2) return ClampedRounded(step * kRotationStepFactor);
  if (mode == kUnrollMode) return ClampedRounded(step / kUnrollStepDivisor);
  return step;
}

}  // namespace

int TransitionMode(uint8_t code, double randomDraw) {
  if (code == kRandomTransitionCode) {
    // A draw of 0.5 gives 8.5 and so mode 9. The arithmetic is in float, where a double just under
    // 1 can round up to 1 and reach 17, which the check below catches.
    const float drawn = static_cast<float>(randomDraw) * static_cast<float>(kModeCount);
    // Outside 1 to 17 (a draw of 1, or anything but a number) the first effect plays.
    if (!(drawn >= 0 && drawn < kModeCount)) return 1;
    return static_cast<int>(drawn) + 1;
  }
  // Code 9 is the random one, so the codes above it sit one higher than their modes: 10 is mode 9,
  // 13 the unroll's mode 12, 18 mode 17.
  return code > kRandomTransitionCode ? code - 1 : code;
}

TransitionRoutine RoutineOfMode(int mode, bool wasPair, bool isPair) {
  // The table has entries for 0 to 17 only, so this check must come before the index; code 19,
  // which becomes mode 18, ends here as None.
  if (mode < 0 || mode > kModeCount) return TransitionRoutine::None;
  if (mode == 1 && wasPair && isPair) return TransitionRoutine::TurningPagesDouble;
  return kRoutines[static_cast<size_t>(mode)];
}

double DrawTransition(std::mt19937& generator) {
  return std::uniform_real_distribution<double>(0.0, 1.0)(generator);
}

SurfaceSpan VisibleSpanOf(double position, double extent, double surface, double twipsPerPixel) {
  SurfaceSpan span;
  if (position >= 0)
    span.target = ClampedRounded(position / twipsPerPixel);
  else
    span.source = ClampedRounded(-position / twipsPerPixel);
  // Subtracting the rounded target keeps the far edge within half a pixel of its true place. At 15
  // twips a pixel on a 9000-twip surface, position 300 with extent 12000 gives target 20 and
  // length 580; position -300 gives source 20 and length 600. A picture wholly outside gets a
  // length of 0 or less.
  span.length = ClampedRounded(std::min(position + extent, surface) / twipsPerPixel - span.target);
  return span;
}

TransitionPlan PlanTransition(const TransitionRequest& request, const TwipsRect& leaving, const TwipsRect& arriving,
                              const TransitionScreen& screen) {
  TransitionPlan plan;
  plan.mode = TransitionMode(request.code, request.randomDraw);
  plan.routine = RoutineOfMode(plan.mode, request.wasPair, request.isPair);
  plan.keepsLeavingFrame = KeepsLeavingFrame(plan.mode);
  plan.needsPageBack = plan.mode == kUnrollMode;
  plan.vertical = request.direction == 1;
  plan.area = AreaOf(plan.mode, request, leaving, arriving, screen);
  plan.step = StepOf(plan.mode, plan.vertical, request.speed, plan.area.region, screen);
  plan.frameTime = plan.routine == TransitionRoutine::Checkerboard ? kFrameTime / 2 : kFrameTime;
  // The checkerboard and the five effects that blend pixels are paced by this raw speed and are
  // not passed the step.
  plan.speed = request.speed;
  // A preview always plays forward; reading right to left turns every effect round.
  plan.forward = request.previewing || request.forward;
  // Coming after the preview's override, this flips previews too: a preview with rightToLeft set
  // plays with forward false.
  if (request.rightToLeft) plan.forward = !plan.forward;
  return plan;
}

// A new TransitionRoutine needs a case here as well as a way to be chosen in RoutineOfMode, or its
// plan falls out of the switch and plays nothing.
void PlayTransitionEffect(TransitionEffects& effects, const TransitionPlan& p) {
  const bool f = p.forward, v = p.vertical;
  switch (p.routine) {
    case TransitionRoutine::None:
      return;
    case TransitionRoutine::TurningPages:
      return effects.TransTurningPages(f, v, p.area, p.step, p.frameTime);
    case TransitionRoutine::TurningPagesDouble:
      return effects.TransTurningPagesDouble(f, v, p.area, p.step, p.frameTime);
    case TransitionRoutine::TotalRotation:
      return effects.TransTotalRotation(f, v, p.area, p.step, p.frameTime);
    case TransitionRoutine::Shift:
      return effects.TransShift(f, v, p.area, p.step, p.frameTime);
    case TransitionRoutine::TotalShift:
      return effects.TransTotalShift(f, v, p.area, p.step, p.frameTime);
    case TransitionRoutine::Expansion:
      return effects.TransExpansion(f, v, p.area, p.step, p.frameTime);
    case TransitionRoutine::Push:
      return effects.TransPush(f, v, p.area, p.step, p.frameTime);
    case TransitionRoutine::Replace:
      return effects.TransReplace(f, v, p.area, p.step, p.frameTime);
    case TransitionRoutine::Appear:
      return effects.TransAppear(p.area, p.step, p.frameTime);
    case TransitionRoutine::Replace2:
      return effects.TransReplace2(f, v, p.area, p.step, p.frameTime);
    case TransitionRoutine::ReplaceCenter:
      return effects.TransReplaceCenter(f, v, p.area, p.step, p.frameTime);
    case TransitionRoutine::Checkerboard:
      return effects.TransCheckerboard(p.area, p.frameTime, p.speed);
    case TransitionRoutine::Unroll:
      return effects.TransUnroll(f, v, p.area, p.step, p.frameTime);
    case TransitionRoutine::Fade:
      return effects.TransFade(p.speed, p.frameTime);
    case TransitionRoutine::DipToBlack:
      return effects.TransDipToBlack(false, p.speed, p.frameTime);
    case TransitionRoutine::DipToWhite:
      return effects.TransDipToWhite(p.speed, p.frameTime);
    case TransitionRoutine::Pixelate:
      return effects.TransPixelate(p.speed, p.frameTime);
    case TransitionRoutine::Roulette:
      return effects.TransRoulette(f, p.speed, p.frameTime);
  }
}

}  // namespace viewer
