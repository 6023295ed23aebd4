#pragma once

#include <cstdint>
#include <vector>

#include "platform/surface/Surface.h"

namespace gdi {

using tk::Bitmap32;

// A 24-bit device-independent bitmap as encoders and BMP files take it: blue, green, red bytes,
// rows bottom to top, each row padded to 4 bytes.
struct cDIBSection {
  int width = 0;
  int height = 0;
  int stride = 0;  // bytes per row
  std::vector<uint8_t> bytes;

  // False (and an empty bitmap) when the surface is empty or too large.
  bool FromSurface(const Bitmap32& surface);
  bool ToSurface(Bitmap32& surface) const;
};

}  // namespace gdi
