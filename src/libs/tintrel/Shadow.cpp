// The shadow along the spine between two pages shown together.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "libs/tintrel/Pixel.h"
#include "libs/tintrel/tintrel.h"

namespace tintrel {
namespace {

// Darkening at distance i from the spine, for i = 0..n-1: strength at the spine, fading with the
// square root of the distance. Kept within 0..255 so a darkened channel never leaves 0..255.
std::vector<int32_t> ShadowTable(int32_t n, int32_t strength) {
  std::vector<int32_t> table(static_cast<size_t>(n));
  const double step = 1.0 / n;
  for (int32_t i = 0; i < n; ++i) {
    const double fade = 1.0 - std::sqrt(i * step);
    table[static_cast<size_t>(i)] = ClampChannel(TruncateToInt32(fade * strength));
  }
  return table;
}

inline int32_t Darken(int32_t v, int32_t e) {
  const Rgb c = SplitColour(v);
  return PackColour(c.r > e ? c.r - e : 0, c.g > e ? c.g - e : 0, c.b > e ? c.b - e : 0);
}

void DarkenRow(int32_t* row, int32_t width, int32_t e) {
  for (int32_t x = 0; x < width; ++x) row[x] = Darken(row[x], e);
}

// Reach of the shadow in pixels on each side of the spine.
int32_t ShadowReach(int32_t size, int32_t position, double extent) {
  const double clamped = std::isnan(extent) ? 0.0 : std::clamp(extent, 0.0, 1.0);
  return TruncateToInt32(std::min(size - position, position) * clamped);
}

void ShadowAcrossRows(int32_t width, int32_t position, const std::vector<int32_t>& shade, int32_t* pixels) {
  const auto row = [&](int32_t y) { return pixels + static_cast<ptrdiff_t>(y) * width; };
  for (size_t i = 0; i < shade.size(); ++i) {
    const int32_t offset = static_cast<int32_t>(i);
    DarkenRow(row(position + offset), width, shade[i]);
    if (offset > 0) DarkenRow(row(position - offset), width, shade[i]);
  }
}

void ShadowAcrossColumns(int32_t width, int32_t height, int32_t position, const std::vector<int32_t>& shade,
                         int32_t* pixels) {
  for (int32_t y = 0; y < height; ++y) {
    int32_t* row = pixels + static_cast<ptrdiff_t>(y) * width;
    for (size_t j = 0; j < shade.size(); ++j) {
      const int32_t offset = static_cast<int32_t>(j);
      row[position + offset] = Darken(row[position + offset], shade[j]);
      if (offset > 0) row[position - offset] = Darken(row[position - offset], shade[j]);
    }
  }
}

}  // namespace
}  // namespace tintrel

extern "C" int32_t tintrel_AddShadow(int32_t guard, int32_t width, int32_t height, int32_t position,
                                     int32_t horizontal, int32_t strength, double extent, int32_t* pixels) {
  using namespace tintrel;
  if (!GuardMatches(guard)) return kNothingDone;
  if (width <= 0 || height <= 0) return kDone;
  const int32_t size = horizontal != 0 ? height : width;
  // A spine outside the picture would put the shadow outside the buffer.
  if (position < 0 || position >= size) return kDone;
  if (pixels == nullptr) return kNothingDone;
  const int32_t reach = ShadowReach(size, position, extent);
  if (reach <= 0) return kDone;
  const std::vector<int32_t> shade = ShadowTable(reach, strength);
  if (horizontal != 0) {
    ShadowAcrossRows(width, position, shade, pixels);
  } else {
    ShadowAcrossColumns(width, height, position, shade, pixels);
  }
  return kDone;
}
