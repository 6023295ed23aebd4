#pragma once

#include <cstdint>

namespace glyphor {

// The sampling size (3 x 5 pixels per cell) and the grid for a picture drawn with cells of a
// given pixel size.
struct RescaleSize {
  int32_t samplingWidth = 0;
  int32_t samplingHeight = 0;
  int32_t columns = 0;
  int32_t rows = 0;
};

// No wider than the larger limit; the height follows the picture's proportions and the cell's,
// a text cell being 5/3 as tall in samples as it is wide. All zero when a size or both limits
// are 0 or negative.
RescaleSize ComputeRescaleAndConvertSize(int32_t width, int32_t height, int32_t firstLimit, int32_t secondLimit,
                                         int32_t cellWidth, int32_t cellHeight);

}  // namespace glyphor
