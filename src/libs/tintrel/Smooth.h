#pragma once

#include <cstdint>

// Blurring and sharpening of colour planes: three arrays of width x height channel values.
namespace tintrel {

struct ColourPlanes {
  const int32_t* r = nullptr;
  const int32_t* g = nullptr;
  const int32_t* b = nullptr;
};

// Writes every destination pixel (width, height above 0). Returns kDone, or kNothingDone with
// the destination untouched when working memory cannot be had.
int32_t SmoothPlanes(int32_t mode, int32_t radius, int32_t width, int32_t height, const ColourPlanes& planes,
                     int32_t* destination, double weight);

}  // namespace tintrel
