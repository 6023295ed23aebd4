#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

// The pixel rules tintrel and glyphor share: reading a value into channels, the grey value, and
// turning doubles into integers. Both libraries must give the same results for the same pixel.
namespace pixelrules {

struct Rgb {
  int32_t r = 0;
  int32_t g = 0;
  int32_t b = 0;
};

constexpr int32_t kChannelMax = 255;
constexpr int32_t kLowBytesMax = 0xFFFFFF;

// Top byte 0 or 0xFF: the three low bytes. Any other top byte: white when the value is
// positive, black when negative.
constexpr Rgb SplitColour(int32_t v) {
  if (v >= 0) {
    if (v > kLowBytesMax) return {kChannelMax, kChannelMax, kChannelMax};
    return {v >> 16, (v >> 8) & 0xFF, v & 0xFF};
  }
  const int32_t n = ~v;
  if (n > kLowBytesMax) return {0, 0, 0};
  return {kChannelMax - (n >> 16), kChannelMax - ((n >> 8) & 0xFF), kChannelMax - (n & 0xFF)};
}

// The weighted channel products, precomputed: looking them up leaves only additions at run
// time, so no compiler can fuse a multiply into them and the grey is the same everywhere.
constexpr double kGreyWeightRed = 0.222;
constexpr double kGreyWeightGreen = 0.707;
constexpr double kGreyWeightBlue = 0.071;

using ChannelTable = std::array<double, kChannelMax + 1>;

constexpr ChannelTable WeightTable(double weight) {
  ChannelTable table{};
  for (int32_t c = 0; c <= kChannelMax; ++c) table[static_cast<size_t>(c)] = weight * c;
  return table;
}

inline constexpr ChannelTable kGreyRed = WeightTable(kGreyWeightRed);
inline constexpr ChannelTable kGreyGreen = WeightTable(kGreyWeightGreen);
inline constexpr ChannelTable kGreyBlue = WeightTable(kGreyWeightBlue);

// Red and green first, then blue: the order fixes the last bit of the sum.
inline double Grey(const Rgb& c) {
  return (kGreyRed[static_cast<size_t>(c.r)] + kGreyGreen[static_cast<size_t>(c.g)]) +
         kGreyBlue[static_cast<size_t>(c.b)];
}

// Truncated toward zero; neutral pixels come out one below their channel (white gives 254).
inline int32_t TruncatedGrey(const Rgb& c) {
  return static_cast<int32_t>(Grey(c));
}

// Truncation toward zero that stays defined for every double: NaN gives 0, values beyond the
// 32-bit range give its ends.
inline int32_t TruncateToInt32(double v) {
  if (std::isnan(v)) return 0;
  if (v >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  if (v <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

// Percentile auto-levels of one channel: the level at which the dark tail ends, the one at which
// the bright tail begins, the level between them, and the gains that stretch each side.
struct AutoLevels {
  int32_t low = -1;
  int32_t high = 256;
  int32_t mid = 0;
  double gainBelow = 1.0;
  double gainAbove = 1.0;
};

constexpr int32_t kHistogramBins = 256;
using Histogram = std::array<int64_t, kHistogramBins>;

// Bins are added while the running sum is below the threshold, so a fraction above 1 stops at
// the last bin instead of running off the histogram.
inline AutoLevels ComputeAutoLevels(double lowFraction, double highFraction, double maxGain, int64_t count,
                                    const Histogram& histogram) {
  AutoLevels levels;
  const double lowThreshold = std::trunc(static_cast<double>(count) * lowFraction);
  const double highThreshold = std::trunc(static_cast<double>(count) * highFraction);
  int64_t sum = 0;
  for (int32_t bin = 0; bin < kHistogramBins && static_cast<double>(sum) < lowThreshold; ++bin) {
    sum += histogram[static_cast<size_t>(bin)];
    levels.low = bin;
  }
  sum = 0;
  for (int32_t bin = kHistogramBins - 1; bin >= 0 && static_cast<double>(sum) < highThreshold; --bin) {
    sum += histogram[static_cast<size_t>(bin)];
    levels.high = bin;
  }
  levels.mid = (levels.low + levels.high) / 2;
  if (levels.low >= levels.mid) {
    levels.mid = levels.low;
    return levels;
  }
  const double mid = levels.mid;
  levels.gainBelow = std::min(mid / (mid - levels.low), maxGain);
  // An empty bright side (high at mid) would divide by zero: it takes the largest gain.
  levels.gainAbove = levels.high > levels.mid ? std::min((kChannelMax - mid) / (levels.high - mid), maxGain) : maxGain;
  return levels;
}

}  // namespace pixelrules
