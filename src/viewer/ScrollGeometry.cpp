/*
 * Works out, without touching a window, how a picture is scrolled or centred in its viewport.
 * Scroll ranges come first, from screen and picture sizes; the planner then takes each axis on its
 * own, giving it a scroll position if the picture overflows there and a centred offset if not.
 * Index 0 is the vertical axis, index 1 the horizontal. Nothing is kept between calls, so the
 * caller passes in the earlier ranges and scales.
 */
#include "viewer/ScrollGeometry.h"

#include <algorithm>
#include <cmath>

#include "core/modMainStart.h"
#include "viewer/LayoutGeometry.h"

namespace viewer {
namespace {

int Units(double extent, double unitsPerSide, double side) {
  const double units = modMainStart::RoundHalfToEven(extent * unitsPerSide / side);
  // Zero over zero gives NaN, which clamp would let through to an undefined cast to int.
  if (std::isnan(units)) return 1;
  return static_cast<int>(std::clamp(units, 1.0, static_cast<double>(kMaxScrollUnits)));
}

BarPlan Scrolling(int max, int oldMax, int value, double oldScale, bool centre, bool fullScreen) {
  BarPlan bar;
  bar.scrolls = true;
  bar.value = ScrollValueAfterChange(max, oldMax, value, oldScale, centre);
  // Full screen hides the bar only; the axis still scrolls.
  bar.show = !fullScreen;
  return bar;
}

BarPlan Centred(double viewport, double room, double picture) {
  BarPlan bar;
  bar.centredAt = (viewport - room - picture) / 2;
  return bar;
}

}  // namespace

ScrollMaxima ScrollMaximaOf(double screenWidth, double screenHeight, double pictureWidth, double pictureHeight) {
  // The longer screen side counts 100 units and the shorter one proportionally fewer, so a unit is
  // the same length on both axes: on 1920x1080, a height of 2160 gives 2160 * 56.25 / 1080 =
  // 112.5, rounded to the even 112.
  const double perHeight = screenWidth < screenHeight ? 100 : 100 * screenHeight / screenWidth;
  const double perWidth = screenWidth > screenHeight ? 100 : 100 * screenWidth / screenHeight;
  return {Units(pictureHeight, perHeight, screenHeight), Units(pictureWidth, perWidth, screenWidth)};
}

// Keeps the relative position when the range changes: value 50 of 100 becomes 75 of 150. An old
// scale of zero or less means the axis did not scroll before, so it starts at the middle or at 0.
// Empty means no usable position could be derived.
std::optional<int> ScrollValueAfterChange(int max, int oldMax, int value, double oldScale, bool centre) {
  if (oldScale <= 0) return centre ? static_cast<int>(modMainStart::RoundHalfToEven(max / 2.0)) : 0;
  if (oldMax <= 0) return std::nullopt;
  const double t = modMainStart::RoundHalfToEven(static_cast<double>(max) / oldMax * value);
  if (!(t >= 0 && t <= max)) return std::nullopt;
  return static_cast<int>(t);
}

int ShownPagesScrollValue(int max, bool restore, double savedFraction, bool centre, bool fromEnd) {
  double value = 0;
  if (restore)
    value = modMainStart::RoundHalfToEven(max * savedFraction + 0.3);
  else if (centre)
    value = modMainStart::RoundHalfToEven(max / 2.0);
  else if (fromEnd)
    value = max;
  if (std::isnan(value)) return 0;
  // The inner max keeps the upper bound from falling below the lower one, which clamp does not
  // allow.
  return static_cast<int>(std::clamp(value, 0.0, static_cast<double>(std::max(max, 0))));
}

ScrollPlan PlanScrollBars(const ScrollBarsInput& in) {
  ScrollPlan plan;
  // Overflow per scroll unit, positive only where the picture exceeds the viewport. Both are
  // needed before either branch, as the room left on one axis depends on the other's scale.
  plan.scale = {(in.pictureHeight - in.viewportHeight) / std::max(1, in.max[0]),
                (in.pictureWidth - in.viewportWidth) / std::max(1, in.max[1])};
  if (plan.scale[0] > 0) {
    plan.vertical = Scrolling(in.max[0], in.oldMax[0], in.value[0], in.oldScale[0], in.centreItem[0], in.fullScreen);
  } else {
    plan.defaultPointer = !in.hiddenCursor;
    const double room =
        viewer::HorizontalBarRoom(plan.scale[1], in.viewFlags[0], in.toolbarSide, in.toolbarDocked, in.hscrollHeight);
    plan.vertical = Centred(in.viewportHeight, room, in.pictureHeight);
  }
  if (plan.scale[1] > 0) {
    plan.horizontal = Scrolling(in.max[1], in.oldMax[1], in.value[1], in.oldScale[1], in.centreItem[1], in.fullScreen);
  } else {
    const double room =
        viewer::VerticalBarRoom(plan.scale[0], in.viewFlags[1], in.toolbarSide, in.toolbarDocked, in.vscrollWidth);
    plan.horizontal = Centred(in.viewportWidth, room, in.pictureWidth);
  }
  plan.dragCursor = (plan.vertical.scrolls || plan.horizontal.scrolls) && !in.hiddenCursor && in.leftButtonDrags;
  return plan;
}

}  // namespace viewer
