#include "libs/glyphor/Rescale.h"

#include <algorithm>
#include <limits>

#include "libs/pixelrules/PixelRules.h"

namespace glyphor {
namespace {

constexpr int32_t kSamplesAcross = 3;
constexpr int32_t kSamplesDown = 5;
// 5 / 3 as the double the rows were always computed with.
constexpr double kSampleAspect = 1.6666666666666667;

}  // namespace

RescaleSize ComputeRescaleAndConvertSize(int32_t width, int32_t height, int32_t firstLimit, int32_t secondLimit,
                                         int32_t cellWidth, int32_t cellHeight) {
  const int32_t limit = std::max(firstLimit, secondLimit);
  if (width <= 0 || height <= 0 || cellWidth <= 0 || cellHeight <= 0 || limit <= 0) return {};
  RescaleSize size;
  // Kept small enough for the sampling width to stay a 32-bit value.
  size.columns = std::min(std::min(width, limit) / cellWidth, std::numeric_limits<int32_t>::max() / kSamplesAcross);
  size.samplingWidth = kSamplesAcross * size.columns;
  const double h0 = pixelrules::TruncateToInt32(static_cast<double>(size.samplingWidth) / width * height);
  const double cellAspect = static_cast<double>(cellHeight) / cellWidth;
  const int32_t t = pixelrules::TruncateToInt32((kSampleAspect / cellAspect) * h0);
  size.rows = t / kSamplesDown;
  size.samplingHeight = kSamplesDown * size.rows;
  return size;
}

}  // namespace glyphor
