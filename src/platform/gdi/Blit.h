#pragma once

#include <cstdint>

#include "platform/surface/Surface.h"

// Blits, fills and pixel access over surfaces, without device handles: every surface is a
// tk::Bitmap32 (0x00RRGGBB, rows top to bottom, 32 bits per pixel).
namespace gdi {

using tk::Bitmap32;

// Surfaces are always 32 bits per pixel; pixel code asks before it touches the bits.
constexpr int BitsPerPixel(const Bitmap32& /*surface*/) {
  return 32;
}

// Copies a w x h block of src at (sx, sy) to dst at (dx, dy), clipped to both surfaces. The two
// may be the same surface, with overlapping blocks. False when nothing is left to copy.
bool BitBlt(Bitmap32& dst, int dx, int dy, int w, int h, const Bitmap32& src, int sx, int sy);

// Fills a block of dst (clipped) with a pixel value 0x00RRGGBB.
void FillRect(Bitmap32& dst, int x, int y, int w, int h, uint32_t rgb);

// The surface's pixels as bytes: copies up to `bytes` bytes (whole rows of 0x00RRGGBB pixels, top
// row first) into `out`; returns the bytes copied.
int64_t GetBitmapBits(const Bitmap32& surface, int64_t bytes, void* out);
// Writes up to `bytes` bytes of pixels into the surface; the top byte of each pixel is cleared.
// Returns the bytes written.
int64_t SetBitmapBits(Bitmap32& surface, int64_t bytes, const void* in);

// Draws a w x h image of premultiplied 0xAARRGGBB pixels (rows top to bottom) over dst at (dx, dy),
// clipped: each channel becomes s + d * (255 - a) / 255, rounded.
void AlphaBlendPremultiplied(Bitmap32& dst, int dx, int dy, const uint32_t* image, int w, int h);

}  // namespace gdi
