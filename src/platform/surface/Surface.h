#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace tk {

// The largest surface made: a side of 32767 pixels and 2^27 pixels in all (512 MiB). Larger
// requests are refused before any memory is taken, so an absurd size fails at once instead of
// exhausting the memory.
constexpr int kMaxSurfaceSide = 32767;
constexpr int64_t kMaxSurfacePixels = int64_t{1} << 27;

// A picture or drawing surface: 0x00RRGGBB pixels, rows top to bottom, always 32 bits per pixel.
struct Bitmap32 {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;

  bool Empty() const { return width <= 0 || height <= 0; }
  // Whether a surface of this size may be made (positive sides within the limits).
  static bool SizeAllowed(int width, int height);
  // Makes this a width x height surface filled with a colour. False (and an empty surface) when the
  // size is refused or the memory is not there.
  bool Allocate(int width, int height, uint32_t fill = 0);
  uint32_t* Row(int y) { return pixels.data() + static_cast<size_t>(y) * width; }
  const uint32_t* Row(int y) const { return pixels.data() + static_cast<size_t>(y) * width; }
  uint32_t At(int x, int y) const { return Row(y)[x]; }
};

// Pictures are shared and never changed once made; an empty pointer is "no picture".
using PictureRef = std::shared_ptr<const Bitmap32>;

// A picture holding a copy of a surface (nullptr for an empty surface).
PictureRef MakePicture(const Bitmap32& surface);

}  // namespace tk
