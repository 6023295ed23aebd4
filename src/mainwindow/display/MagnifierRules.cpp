/*
 * Computes the magnifier's zoom, window size and position from the arguments alone, without state,
 * so the caller has to remember the last placement.
 */
#include "mainwindow/display/MagnifierRules.h"

#include <cmath>

#include "core/modMainStart.h"

namespace mainwindow {
namespace {

constexpr double kAutomaticFrom = 0.7;  // below this a page is magnified to its natural size
constexpr double kMediumFactor = 1.7;
constexpr double kHighFactor = 2.5;
constexpr double kMoveStep = 50;

double AutomaticAxis(double zoom) {
  return zoom < kAutomaticFrom ? 1 : zoom / kAutomaticFrom;
}

}  // namespace

MagnifierFactors MagnifierZoomFactors(MagnifierZoom zoom, double zh, double zv) {
  // Written as a negated test so that NaN is refused as well.
  if (!(zh > 0) || !(zv > 0)) return {};
  switch (zoom) {
    case MagnifierZoom::Automatic: {
      MagnifierFactors f{AutomaticAxis(zh), AutomaticAxis(zv)};
      // The axis with the larger factor sets the magnification for both: zooms 0.5 and 1.4 give 1
      // and 2, so fx becomes 0.5 * 2 / 1.4, about 0.71.
      if (f.fy > f.fx)
        f.fx = zh * f.fy / zv;
      else
        f.fy = zv * f.fx / zh;
      return f;
    }
    case MagnifierZoom::Medium:
      return {zh * kMediumFactor, zv * kMediumFactor};
    case MagnifierZoom::High:
      break;
  }
  return {zh * kHighFactor, zv * kHighFactor};
}

MagnifierWindow MagnifierWindowSize(MagnifierSize size, double screenWidth, double screenHeight) {
  const double divisor = size == MagnifierSize::Big ? 2 : size == MagnifierSize::Medium ? 3 : 4;
  return {screenWidth / divisor, screenHeight / divisor};
}

bool MagnifierMoves(double lastX, double lastY, double x, double y) {
  return std::abs(lastY - y) + std::abs(lastX - x) >= kMoveStep;
}

MagnifierPlace PlaceMagnifier(double x, double y, const MagnifierView& view) {
  MagnifierPlace place;
  if (!(x > 0) || !(y > 0) || !view.pageShown) return place;
  const double px = modMainStart::RoundHalfToEven(x - view.pageLeft);
  const double py = modMainStart::RoundHalfToEven(y - view.pageTop);
  place.shown = true;
  // With a window 2000 wide, a page point at 300 and ratio 2, the picture starts at 1000 - 600 =
  // 400, which puts the magnified point at 1000, the centre.
  place.pictureLeft = view.windowWidth / 2 - px * view.ratio;
  place.pictureTop = view.windowHeight / 2 - py * view.ratio;
  place.windowLeft = x - view.windowWidth / 2;
  place.windowTop = y - view.windowHeight / 2;
  return place;
}

}  // namespace mainwindow
