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

// Each channel c becomes c - e when c > e, else 0.
inline int32_t Darken(int32_t v, int32_t e) {
  const uint32_t c = NormalisedColour(v);
  const int32_t r = static_cast<int32_t>(c >> 16) - e;
  const int32_t g = static_cast<int32_t>((c >> 8) & 0xFF) - e;
  const int32_t b = static_cast<int32_t>(c & 0xFF) - e;
  return PackColour(std::max(r, 0), std::max(g, 0), std::max(b, 0));
}

// Reach of the shadow in pixels on each side of the spine.
int32_t ShadowReach(int32_t size, int32_t position, double extent) {
  const double clamped = std::isnan(extent) ? 0.0 : std::clamp(extent, 0.0, 1.0);
  return TruncateToInt32(std::min(size - position, position) * clamped);
}

// The darkening of every row (or column) the shadow touches, from position - (n - 1) to
// position + n - 1: the spine once, the others mirrored around it.
std::vector<int32_t> ShadowAcross(const std::vector<int32_t>& shade) {
  const size_t n = shade.size();
  std::vector<int32_t> across(2 * n - 1);
  for (size_t i = 0; i < n; ++i) {
    across[n - 1 + i] = shade[i];
    across[n - 1 - i] = shade[i];
  }
  return across;
}

void ShadowAcrossRows(int32_t width, int32_t first, const std::vector<int32_t>& across, int32_t* pixels) {
  for (size_t k = 0; k < across.size(); ++k) {
    int32_t* row = pixels + static_cast<ptrdiff_t>(first + static_cast<int32_t>(k)) * width;
    for (int32_t x = 0; x < width; ++x) row[x] = Darken(row[x], across[k]);
  }
}

void ShadowAcrossColumns(int32_t width, int32_t height, int32_t first, const std::vector<int32_t>& across,
                         int32_t* pixels) {
  for (int32_t y = 0; y < height; ++y) {
    int32_t* run = pixels + static_cast<ptrdiff_t>(y) * width + first;
    for (size_t k = 0; k < across.size(); ++k) run[k] = Darken(run[k], across[k]);
  }
}

}  // namespace
}  // namespace tintrel

extern "C" int32_t tintrel_AddShadow(int32_t guard, int32_t width, int32_t height, int32_t position, int32_t horizontal,
                                     int32_t strength, double extent, int32_t* pixels) {
  using namespace tintrel;
  if (!GuardMatches(guard)) return kNothingDone;
  if (width <= 0 || height <= 0) return kDone;
  const int32_t size = horizontal != 0 ? height : width;
  // A spine outside the picture would put the shadow outside the buffer.
  if (position < 0 || position >= size) return kDone;
  if (pixels == nullptr) return kNothingDone;
  const int32_t reach = ShadowReach(size, position, extent);
  if (reach <= 0) return kDone;
  std::vector<int32_t> across;
  try {
    across = ShadowAcross(ShadowTable(reach, strength));
  } catch (...) {
    return kNothingDone;  // no working memory: nothing may escape a C function
  }
  const int32_t first = position - (reach - 1);
  if (horizontal != 0) {
    ShadowAcrossRows(width, first, across, pixels);
  } else {
    ShadowAcrossColumns(width, height, first, across, pixels);
  }
  return kDone;
}
