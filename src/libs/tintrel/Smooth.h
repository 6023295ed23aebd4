#pragma once

#include <cstdint>

// Blurring and sharpening of a picture's three colour planes.
namespace tintrel {

// The picture to smooth, read a row at a time so that no whole-picture planes are needed: the R,
// G and B values (each 0..255) of row y into three rows of width values.
class ChannelRows {
 public:
  virtual ~ChannelRows() = default;
  virtual void Read(int32_t y, int32_t* r, int32_t* g, int32_t* b) const = 0;
};

// Writes every destination pixel (width, height above 0). Returns kDone, or kNothingDone with
// the destination untouched when working memory cannot be had.
int32_t SmoothPlanes(int32_t mode, int32_t radius, int32_t width, int32_t height, const ChannelRows& planes,
                     int32_t* destination, double weight);

}  // namespace tintrel
