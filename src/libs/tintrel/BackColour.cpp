// The colour of a page's border, without outliers: the page engine paints it around the page.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <optional>

#include "libs/tintrel/Pixel.h"
#include "libs/tintrel/tintrel.h"

namespace tintrel {
namespace {

constexpr double kLargestBandAndInset = 0.5;

// Below this many ring pixels the count and every channel sum are exact in a double, and the
// wide sums below cannot overflow.
constexpr int64_t kLargestExactCount = int64_t{1} << 40;

// Half the distance from 1 to the next double: one rounding moves a value by at most this much
// of itself.
constexpr double kUnitRoundoff = std::numeric_limits<double>::epsilon() / 2;

// The ring of width `band` whose outer edge lies `inset` pixels inside the picture's edge.
struct Ring {
  int32_t width = 0;
  int32_t height = 0;
  int32_t inset = 0;
  int32_t band = 0;
};

int64_t PixelsInRing(const Ring& ring) {
  const int64_t a = ring.inset;
  const int64_t l = ring.band;
  return 2 * l * (ring.width - 2 * a) + 2 * l * (ring.height - 2 * a - 2 * l);
}

// Visits the ring's runs of adjacent pixels in reading order: its full top rows, then the two
// side strips of each row between them, then its full bottom rows.
template <typename VisitRun>
void ForEachRingRun(const Ring& ring, const int32_t* pixels, VisitRun visitRun) {
  const int32_t a = ring.inset;
  const int32_t l = ring.band;
  const auto run = [&](int32_t y, int32_t x0, int32_t x1) {
    visitRun(pixels + static_cast<ptrdiff_t>(y) * ring.width + x0, x1 - x0);
  };
  for (int32_t y = a; y < a + l; ++y) run(y, a, ring.width - a);
  for (int32_t y = a + l; y < ring.height - a - l; ++y) {
    run(y, a, a + l);
    run(y, ring.width - a - l, ring.width - a);
  }
  for (int32_t y = ring.height - a - l; y < ring.height - a; ++y) run(y, a, ring.width - a);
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

// Pixels farther from the mean than this (squared) are outliers.
double OutlierLimit(double distanceSum, int64_t count, double outlierFactor) {
  return outlierFactor * (distanceSum * (1.0 / static_cast<double>(count)));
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

// The defining form: three passes in ring order, the distances added one by one. Its roundings
// decide the pixels lying at the limit, so the faster form below gives way to it whenever it
// cannot tell which side of the limit a pixel falls on. `forEach` visits the ring's colours.
template <typename ForEach>
int32_t BorderColourByPasses(ForEach forEach, double outlierFactor) {
  ChannelSums all;
  forEach([&](const Rgb& c) { all.Add(c); });
  const MeanColour mean = MeanOf(all);
  double distanceSum = 0;
  forEach([&](const Rgb& c) { distanceSum += SquaredDistance(c, mean); });
  const double limit = OutlierLimit(distanceSum, all.count, outlierFactor);
  ChannelSums kept;
  forEach([&](const Rgb& c) {
    if (SquaredDistance(c, mean) <= limit) kept.Add(c);
  });
  // A factor below 1 can leave nothing; the whole ring's mean is then the best answer.
  return PackMean(kept.count > 0 ? MeanOf(kept) : mean);
}

Rgb ChannelsOf(uint32_t v) {
  return {static_cast<int32_t>(v >> 16), static_cast<int32_t>((v >> 8) & 0xFF), static_cast<int32_t>(v & 0xFF)};
}

// Exact integer sums of a ring's channels and of their squares.
struct RingSums {
  int64_t count = 0;
  std::array<uint64_t, 3> sum{};
  std::array<uint64_t, 3> squares{};
  bool oneColour = true;
};

// This many squares of channels (at most 255 * 255 each) add up within 32 bits, which are
// quicker to add than 64.
constexpr int32_t kSquaresPerWord = 65536;

// Reads the ring once: its colours go to `out` as 0x00RRGGBB in ring order, and into the sums.
RingSums GatherRing(const Ring& ring, const int32_t* pixels, uint32_t* out) {
  RingSums sums;
  const uint32_t first = NormalisedColour(pixels[static_cast<ptrdiff_t>(ring.inset) * ring.width + ring.inset]);
  uint32_t differences = 0;
  ForEachRingRun(ring, pixels, [&](const int32_t* run, int32_t count) {
    for (int32_t start = 0; start < count; start += kSquaresPerWord) {
      const int32_t end = std::min(count, start + kSquaresPerWord);
      uint32_t r = 0, g = 0, b = 0, rr = 0, gg = 0, bb = 0;
      for (int32_t i = start; i < end; ++i) {
        const uint32_t v = NormalisedColour(run[i]);
        out[i] = v;
        differences |= v ^ first;
        const uint32_t cr = v >> 16, cg = (v >> 8) & 0xFF, cb = v & 0xFF;
        r += cr;
        g += cg;
        b += cb;
        rr += cr * cr;
        gg += cg * cg;
        bb += cb * cb;
      }
      sums.sum[0] += r, sums.sum[1] += g, sums.sum[2] += b;
      sums.squares[0] += rr, sums.squares[1] += gg, sums.squares[2] += bb;
    }
    out += count;
    sums.count += count;
  });
  sums.oneColour = differences == 0;
  return sums;
}

// One channel's squared distances from `mean` (a channel of the ring's mean), summed: the spread
// (n Σv² - (Σv)²) / n, exact but for two roundings, plus n times the square of the mean's own
// rounding, (Σv - n·mean)² / n, within five.
double ChannelDistanceSum(int64_t count, uint64_t sum, uint64_t squares, double mean) {
  using Wide = unsigned __int128;
  const Wide spread = Wide(count) * squares - Wide(sum) * sum;  // never negative
  const double n = static_cast<double>(count);
  const double product = n * mean;
  const double productError = std::fma(n, mean, -product);
  // `product` lies within a few roundings of the sum, so their difference is exact.
  const double offset = (static_cast<double>(sum) - product) - productError;
  return static_cast<double>(spread) / n + offset * offset / n;
}

// The squared distance of each channel value from the mean's channel, as the defining form
// computes it for every pixel.
struct DistanceTables {
  std::array<double, kLevels> r, g, b;

  explicit DistanceTables(const MeanColour& m) {
    for (int32_t v = 0; v < kLevels; ++v) {
      const double dr = v - m.r;
      const double dg = v - m.g;
      const double db = v - m.b;
      r[static_cast<size_t>(v)] = dr * dr;
      g[static_cast<size_t>(v)] = dg * dg;
      b[static_cast<size_t>(v)] = db * db;
    }
  }

  // Added in the defining form's order, so bit for bit its SquaredDistance.
  double Distance(uint32_t v) const { return (r[v >> 16] + g[(v >> 8) & 0xFF]) + b[v & 0xFF]; }
};

// The defining form's answer without adding the distances one by one. Its distance sum adds n
// non-negative terms, so it lies within n - 1 roundings of their exact sum; each term lies within
// five of its exact value, and the estimate from the integer sums within ten of the exact sum of
// those. Twice that margin around the estimate holds the defining form's sum, and the limit,
// being monotonic in the sum, lies between the limits of the margin's ends. Empty when a pixel
// falls between those two limits (or the factor is not finite): only the defining form can
// place it then.
std::optional<int32_t> BorderColourFromSums(const RingSums& sums, const uint32_t* ring, double outlierFactor) {
  if (sums.count <= 0 || sums.count >= kLargestExactCount) return std::nullopt;
  const int64_t n = sums.count;
  const ChannelSums all{static_cast<double>(sums.sum[0]), static_cast<double>(sums.sum[1]),
                        static_cast<double>(sums.sum[2]), n};
  const MeanColour mean = MeanOf(all);
  // Every pixel at the same distance: all are kept or none, and either way the answer is the
  // ring's mean.
  if (sums.oneColour) return PackMean(mean);
  if (!std::isfinite(outlierFactor)) return std::nullopt;
  const double estimate = (ChannelDistanceSum(n, sums.sum[0], sums.squares[0], mean.r) +
                           ChannelDistanceSum(n, sums.sum[1], sums.squares[1], mean.g)) +
                          ChannelDistanceSum(n, sums.sum[2], sums.squares[2], mean.b);
  const double margin = 2 * (static_cast<double>(n) + 64) * kUnitRoundoff;
  const double lowLimit = OutlierLimit(estimate * (1 - margin), n, outlierFactor);
  const double highLimit = OutlierLimit(estimate * (1 + margin), n, outlierFactor);
  const double keepUpTo = std::min(lowLimit, highLimit);
  const double dropFrom = std::max(lowLimit, highLimit);

  const DistanceTables tables(mean);
  uint64_t r = 0, g = 0, b = 0, kept = 0, undecided = 0;
  for (int64_t i = 0; i < n; ++i) {
    const uint32_t v = ring[i];
    const double d = tables.Distance(v);
    // Without branches: which pixels lie near the limit follows no pattern.
    const uint32_t keep = d <= keepUpTo;
    undecided += static_cast<uint32_t>(d <= dropFrom) - keep;
    const uint32_t k = v & (0u - keep);
    r += k >> 16;
    g += (k >> 8) & 0xFF;
    b += k & 0xFF;
    kept += keep;
  }
  if (undecided > 0) return std::nullopt;
  if (kept == 0) return PackMean(mean);
  return PackMean(
      MeanOf({static_cast<double>(r), static_cast<double>(g), static_cast<double>(b), static_cast<int64_t>(kept)}));
}

int32_t BorderColour(const Ring& ring, double outlierFactor, const int32_t* pixels) {
  const int64_t count = PixelsInRing(ring);
  std::unique_ptr<uint32_t[]> gathered;
  if (count < kLargestExactCount) gathered.reset(new (std::nothrow) uint32_t[static_cast<size_t>(count)]);
  if (!gathered) {
    return BorderColourByPasses(
        [&](auto visit) {
          ForEachRingRun(ring, pixels, [&](const int32_t* run, int32_t n) {
            for (int32_t i = 0; i < n; ++i) visit(SplitColour(run[i]));
          });
        },
        outlierFactor);
  }
  const RingSums sums = GatherRing(ring, pixels, gathered.get());
  if (const std::optional<int32_t> colour = BorderColourFromSums(sums, gathered.get(), outlierFactor)) return *colour;
  return BorderColourByPasses(
      [&](auto visit) {
        for (int64_t i = 0; i < count; ++i) visit(ChannelsOf(gathered[static_cast<size_t>(i)]));
      },
      outlierFactor);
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
