// The colour of a page's border, without outliers: the page engine paints it around the page.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "libs/tintrel/Pixel.h"
#include "libs/tintrel/tintrel.h"

namespace tintrel {
namespace {

constexpr double kLargestBandAndInset = 0.5;

// The ring of width `band` whose outer edge lies `inset` pixels inside the picture's edge.
struct Ring {
  int32_t width = 0;
  int32_t height = 0;
  int32_t inset = 0;
  int32_t band = 0;
};

// Visits every pixel of the ring once: its full top and bottom rows, then the two side strips
// of the rows between them.
template <typename Visit>
void ForEachRingPixel(const Ring& ring, const int32_t* pixels, Visit visit) {
  const int32_t a = ring.inset;
  const int32_t l = ring.band;
  const auto visitRun = [&](int32_t y, int32_t x0, int32_t x1) {
    const int32_t* row = pixels + static_cast<ptrdiff_t>(y) * ring.width;
    for (int32_t x = x0; x < x1; ++x) visit(SplitColour(row[x]));
  };
  for (int32_t y = a; y < a + l; ++y) visitRun(y, a, ring.width - a);
  for (int32_t y = a + l; y < ring.height - a - l; ++y) {
    visitRun(y, a, a + l);
    visitRun(y, ring.width - a - l, ring.width - a);
  }
  for (int32_t y = ring.height - a - l; y < ring.height - a; ++y) visitRun(y, a, ring.width - a);
}

struct ChannelSums {
  double r = 0;
  double g = 0;
  double b = 0;
  int64_t count = 0;

  void Add(const Rgb& c) {
    r += c.r;
    g += c.g;
    b += c.b;
    ++count;
  }
};

struct MeanColour {
  double r = 0;
  double g = 0;
  double b = 0;
};

MeanColour MeanOf(const ChannelSums& sums) {
  const double scale = 1.0 / static_cast<double>(sums.count);
  return {sums.r * scale, sums.g * scale, sums.b * scale};
}

double SquaredDistance(const Rgb& c, const MeanColour& m) {
  const double dr = c.r - m.r;
  const double dg = c.g - m.g;
  const double db = c.b - m.b;
  return dr * dr + dg * dg + db * db;
}

int32_t PackMean(const MeanColour& m) {
  return PackColour(TruncateToInt32(m.r), TruncateToInt32(m.g), TruncateToInt32(m.b));
}

// The ring for these fractions, or false when it does not fit in the picture.
bool RingFor(double bandFraction, double insetFraction, int32_t width, int32_t height, Ring& ring) {
  if (!(bandFraction + insetFraction <= kLargestBandAndInset)) return false;
  const int32_t shorter = std::min(width, height);
  int32_t inset = TruncateToInt32(shorter * insetFraction);
  if (inset <= 0) inset = insetFraction > 0 ? 1 : 0;  // a negative fraction must not reach outside
  const int32_t band = std::max(1, TruncateToInt32(shorter * bandFraction));
  const int64_t across = 2 * (int64_t{inset} + band);
  if (across > width || across > height) return false;
  ring = {width, height, inset, band};
  return true;
}

int32_t BorderColour(const Ring& ring, double outlierFactor, const int32_t* pixels) {
  ChannelSums all;
  ForEachRingPixel(ring, pixels, [&](const Rgb& c) { all.Add(c); });
  const MeanColour mean = MeanOf(all);
  double distanceSum = 0;
  ForEachRingPixel(ring, pixels, [&](const Rgb& c) { distanceSum += SquaredDistance(c, mean); });
  const double limit = outlierFactor * (distanceSum * (1.0 / static_cast<double>(all.count)));
  ChannelSums kept;
  ForEachRingPixel(ring, pixels, [&](const Rgb& c) {
    if (SquaredDistance(c, mean) <= limit) kept.Add(c);
  });
  // A factor below 1 can leave nothing; the whole ring's mean is then the best answer.
  return PackMean(kept.count > 0 ? MeanOf(kept) : mean);
}

}  // namespace
}  // namespace tintrel

extern "C" int32_t tintrel_AverageBackColour(int32_t guard, double band_fraction, double inset_fraction,
                                             double outlier_factor, int32_t width, int32_t height,
                                             const int32_t* pixels) {
  using namespace tintrel;
  if (!GuardMatches(guard) || width <= 0 || height <= 0 || pixels == nullptr) return 0;
  Ring ring;
  if (!RingFor(band_fraction, inset_fraction, width, height, ring)) return 0;
  return BorderColour(ring, outlier_factor, pixels);
}
