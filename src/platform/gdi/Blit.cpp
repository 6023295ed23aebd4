#include "platform/gdi/Blit.h"

#include <algorithm>
#include <cstring>

#include "platform/surface/PixelRuns.h"

namespace gdi {
namespace {

// A block at (x, y) of w x h pixels, and the offset (ox, oy) of its twin on another surface. In 64
// bits, so that clipping offsets near the ends of int cannot overflow; once clipped to a surface,
// every value fits an int again.
struct Block {
  int64_t x, y, w, h, ox, oy;
};

// Clips a block to a surface; the offset of the kept part is added to (ox, oy).
bool Clip(Block& b, int limitW, int limitH) {
  if (b.x < 0) {
    b.w += b.x;
    b.ox -= b.x;
    b.x = 0;
  }
  if (b.y < 0) {
    b.h += b.y;
    b.oy -= b.y;
    b.y = 0;
  }
  b.w = std::min<int64_t>(b.w, limitW - b.x);
  b.h = std::min<int64_t>(b.h, limitH - b.y);
  return b.w > 0 && b.h > 0;
}

// The same block seen from its twin: position and offset change places.
Block Twin(const Block& b) {
  return {b.ox, b.oy, b.w, b.h, b.x, b.y};
}

uint32_t BlendChannel(uint32_t s, uint32_t d, uint32_t inverseAlpha) {
  return std::min<uint32_t>(255, s + (d * inverseAlpha + 127) / 255);
}

}  // namespace

bool BitBlt(Bitmap32& dst, int dx, int dy, int w, int h, const Bitmap32& src, int sx, int sy) {
  if (dst.Empty() || src.Empty() || w <= 0 || h <= 0 || !dst.MakeWritable()) return false;
  Block fromSource{sx, sy, w, h, dx, dy};
  if (!Clip(fromSource, src.Width(), src.Height())) return false;
  Block b = Twin(fromSource);
  if (!Clip(b, dst.Width(), dst.Height())) return false;
  // Both clips passed: the block lies inside both surfaces.
  dx = static_cast<int>(b.x), dy = static_cast<int>(b.y), sx = static_cast<int>(b.ox), sy = static_cast<int>(b.oy);
  w = static_cast<int>(b.w), h = static_cast<int>(b.h);
  // Rows are copied bottom up when the block moves down within one surface.
  bool upward = &dst == &src && dy > sy;
  for (int i = 0; i < h; ++i) {
    int row = upward ? h - 1 - i : i;
    std::memmove(dst.Row(dy + row) + dx, src.Row(sy + row) + sx, sizeof(uint32_t) * w);
  }
  return true;
}

void FillRect(Bitmap32& dst, int x, int y, int w, int h, uint32_t rgb) {
  Block b{x, y, w, h, 0, 0};
  if (dst.Empty() || !Clip(b, dst.Width(), dst.Height()) || !dst.MakeWritable()) return;
  for (int64_t row = b.y; row < b.y + b.h; ++row) {
    std::fill_n(dst.Row(static_cast<int>(row)) + b.x, b.w, rgb & 0x00FFFFFFu);
  }
}

int64_t GetBitmapBits(const Bitmap32& surface, int64_t bytes, void* out) {
  int64_t n = std::clamp<int64_t>(bytes, 0, static_cast<int64_t>(surface.PixelCount() * sizeof(uint32_t)));
  if (n > 0) std::memcpy(out, surface.Data(), static_cast<size_t>(n));
  return n;
}

int64_t SetBitmapBits(Bitmap32& surface, int64_t bytes, const void* in) {
  int64_t n = std::clamp<int64_t>(bytes, 0, static_cast<int64_t>(surface.PixelCount() * sizeof(uint32_t)));
  if (n <= 0 || !surface.MakeWritable()) return 0;
  const size_t whole = static_cast<size_t>(n) / sizeof(uint32_t);
  tk::CopyPixelsClearingTopBytes(surface.Data(), in, whole);
  // A trailing part of a pixel never reaches its top byte (little-endian).
  std::memcpy(surface.Data() + whole, static_cast<const unsigned char*>(in) + whole * sizeof(uint32_t),
              static_cast<size_t>(n) % sizeof(uint32_t));
  return n;
}

void AlphaBlendPremultiplied(Bitmap32& dst, int dx, int dy, const uint32_t* image, int w, int h) {
  const int stride = w;
  Block b{dx, dy, w, h, 0, 0};
  if (dst.Empty() || image == nullptr || !Clip(b, dst.Width(), dst.Height()) || !dst.MakeWritable()) return;
  for (int64_t row = 0; row < b.h; ++row) {
    const uint32_t* s = image + static_cast<size_t>(b.oy + row) * stride + b.ox;
    uint32_t* d = dst.Row(static_cast<int>(b.y + row)) + b.x;
    for (int64_t x = 0; x < b.w; ++x) {
      uint32_t p = s[x], q = d[x], inverse = 255 - (p >> 24);
      d[x] = BlendChannel((p >> 16) & 0xFF, (q >> 16) & 0xFF, inverse) << 16 |
             BlendChannel((p >> 8) & 0xFF, (q >> 8) & 0xFF, inverse) << 8 | BlendChannel(p & 0xFF, q & 0xFF, inverse);
    }
  }
}

}  // namespace gdi
