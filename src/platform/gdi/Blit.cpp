#include "platform/gdi/Blit.h"

#include <algorithm>
#include <cstring>

namespace gdi {
namespace {

// Clips a block at (x, y) of a surface; the offset of the kept part is added to (ox, oy).
bool Clip(int& x, int& y, int& w, int& h, int limitW, int limitH, int& ox, int& oy) {
  if (x < 0) {
    w += x;
    ox -= x;
    x = 0;
  }
  if (y < 0) {
    h += y;
    oy -= y;
    y = 0;
  }
  w = std::min(w, limitW - x);
  h = std::min(h, limitH - y);
  return w > 0 && h > 0;
}

uint32_t BlendChannel(uint32_t s, uint32_t d, uint32_t inverseAlpha) {
  return std::min<uint32_t>(255, s + (d * inverseAlpha + 127) / 255);
}

}  // namespace

bool BitBlt(Bitmap32& dst, int dx, int dy, int w, int h, const Bitmap32& src, int sx, int sy) {
  if (dst.Empty() || src.Empty() || w <= 0 || h <= 0) return false;
  if (!Clip(sx, sy, w, h, src.width, src.height, dx, dy)) return false;
  if (!Clip(dx, dy, w, h, dst.width, dst.height, sx, sy)) return false;
  // Rows are copied bottom up when the block moves down within one surface.
  bool upward = &dst == &src && dy > sy;
  for (int i = 0; i < h; ++i) {
    int row = upward ? h - 1 - i : i;
    std::memmove(dst.Row(dy + row) + dx, src.Row(sy + row) + sx, sizeof(uint32_t) * w);
  }
  return true;
}

void FillRect(Bitmap32& dst, int x, int y, int w, int h, uint32_t rgb) {
  int ox = 0, oy = 0;
  if (dst.Empty() || !Clip(x, y, w, h, dst.width, dst.height, ox, oy)) return;
  for (int row = y; row < y + h; ++row) std::fill_n(dst.Row(row) + x, w, rgb & 0x00FFFFFFu);
}

int64_t GetBitmapBits(const Bitmap32& surface, int64_t bytes, void* out) {
  int64_t n = std::clamp<int64_t>(bytes, 0, static_cast<int64_t>(surface.pixels.size() * sizeof(uint32_t)));
  if (n > 0) std::memcpy(out, surface.pixels.data(), static_cast<size_t>(n));
  return n;
}

int64_t SetBitmapBits(Bitmap32& surface, int64_t bytes, const void* in) {
  int64_t n = std::clamp<int64_t>(bytes, 0, static_cast<int64_t>(surface.pixels.size() * sizeof(uint32_t)));
  if (n <= 0) return 0;
  std::memcpy(surface.pixels.data(), in, static_cast<size_t>(n));
  size_t whole = static_cast<size_t>(n) / sizeof(uint32_t);
  // A trailing part of a pixel never reaches its top byte (little-endian).
  for (size_t i = 0; i < whole; ++i) surface.pixels[i] &= 0x00FFFFFFu;
  return n;
}

void AlphaBlendPremultiplied(Bitmap32& dst, int dx, int dy, const uint32_t* image, int w, int h) {
  int stride = w, sx = 0, sy = 0;
  if (dst.Empty() || image == nullptr || !Clip(dx, dy, w, h, dst.width, dst.height, sx, sy)) return;
  for (int row = 0; row < h; ++row) {
    const uint32_t* s = image + static_cast<size_t>(sy + row) * stride + sx;
    uint32_t* d = dst.Row(dy + row) + dx;
    for (int x = 0; x < w; ++x) {
      uint32_t p = s[x], q = d[x], inverse = 255 - (p >> 24);
      d[x] = BlendChannel((p >> 16) & 0xFF, (q >> 16) & 0xFF, inverse) << 16 |
             BlendChannel((p >> 8) & 0xFF, (q >> 8) & 0xFF, inverse) << 8 | BlendChannel(p & 0xFF, q & 0xFF, inverse);
    }
  }
}

}  // namespace gdi
