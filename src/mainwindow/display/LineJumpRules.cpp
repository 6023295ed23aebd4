#include "mainwindow/display/LineJumpRules.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/modMainStart.h"
#include "viewer/ScrollGeometry.h"

namespace mainwindow {
namespace {

constexpr double kDefaultSize = 150;
constexpr double kSmallestSize = 101;  // 100 would jump nothing
// Of the window's height a jump leaves a little out: the caption and borders in a window, a
// sliver of overlap in full screen.
constexpr double kWindowFactor = 1.09;
constexpr double kFullScreenFactor = 1.01;
constexpr double kPictureFactor = 1.001;

}  // namespace

int LineJumpUnits(const LineJumpInput& in) {
  const std::optional<double> stored = modMainStart::NumberOf(in.size);
  double size = stored && std::isfinite(*stored) ? *stored : kDefaultSize;
  if (size < kSmallestSize) size = kSmallestSize;
  const double percent = size - 100;
  double units = 0;
  if (in.partOf != "0") {
    units = in.pictureHeight * percent / (in.twipsPerUnit * 100) * kPictureFactor;
  } else {
    const double f = in.fullScreen ? kFullScreenFactor : kWindowFactor;
    units = percent * in.windowHeight / (in.twipsPerUnit * f * 100);
  }
  units = modMainStart::RoundHalfToEven(units);
  if (!(units >= 1)) return 1;
  return static_cast<int>(std::min<double>(units, viewer::kMaxScrollUnits));
}

int JumpDownValue(int value, int jump, int max) {
  if (jump / 4.0 + value + jump > max) return max;
  return value + jump;
}

int JumpUpValue(int value, int jump) {
  return value - jump < 0 ? 0 : value - jump;
}

}  // namespace mainwindow
