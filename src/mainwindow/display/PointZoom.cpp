/*
 * Measures where a point lies before a zoom step, then solves the same equation for the bar value
 * that restores it.
 */
#include "mainwindow/display/PointZoom.h"

#include <algorithm>
#include <cmath>

#include "core/modMainStart.h"

namespace mainwindow {

double PointPlace(double t, double pointer, int barValue, double scale, double pictureEdge) {
  const double place = scale > 0 ? t * pointer - barValue * scale : t * pointer + pictureEdge;
  return modMainStart::RoundHalfToEven(place);
}

std::optional<int> BarValueKeepingPoint(double t, double pointer, double place, double z0, double z1, double scale,
                                        int max) {
  if (!(scale > 0) || z0 == 0) return std::nullopt;
  // With t 15, pointer 100, place 500, zoom 1 to 2 and scale 10: (3000 - 500) / 10 = 250.
  const double value = modMainStart::RoundHalfToEven((t * pointer * z1 / z0 - place) / scale);
  // NaN would pass through the clamp, and its conversion to int is undefined.
  if (!std::isfinite(value)) return std::nullopt;
  return static_cast<int>(std::clamp(value, 0.0, static_cast<double>(std::max(max, 0))));
}

}  // namespace mainwindow
