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

  // Row bytes of a 24-bit row `width` pixels wide: three a pixel, padded to 4.
  static int BytesPerScanLine(int width) { return (width * 3 + 3) & ~3; }
  int BytesPerScanLine() const { return stride; }
  int Width() const { return width; }
  int Height() const { return height; }
  // Rows bottom to top: the picture's top row is the last one here.
  uint8_t* DIBSectionBitsPtr() { return bytes.empty() ? nullptr : bytes.data(); }
  const uint8_t* DIBSectionBitsPtr() const { return bytes.empty() ? nullptr : bytes.data(); }

  // A black width x height bitmap; false (and an empty one) when the size is refused.
  bool Create(int newWidth, int newHeight);
  bool CreateDIB(int newWidth, int newHeight) { return Create(newWidth, newHeight); }
  // The picture's size and pixels.
  bool CreateFromPicture(const Bitmap32& picture) { return FromSurface(picture); }
  // Copies a block of the picture at (srcLeft, srcTop) to the bitmap's top-left corner, clipped to
  // both; a negative width or height stands for the bitmap's own.
  bool LoadPictureBlt(const Bitmap32& picture, int srcLeft = 0, int srcTop = 0, int srcWidth = -1, int srcHeight = -1);
  void ClearUp() { *this = cDIBSection{}; }
};

}  // namespace gdi
