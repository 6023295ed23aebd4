#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "libs/tintrel/tintrel.h"

// The pixel convention every kernel shares: reading a value into channels, packing channels
// back, the grey value, and turning doubles into integers.
namespace tintrel {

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

// SplitColour's result as one 0x00RRGGBB value, without branches, for summing loops.
constexpr uint32_t NormalisedColour(int32_t v) {
  const uint32_t top = static_cast<uint32_t>(v) >> 24;
  const bool lowBytesHold = top == 0 || top == 0xFF;
  const uint32_t beyond = v > 0 ? static_cast<uint32_t>(kLowBytesMax) : 0u;
  return lowBytesHold ? (static_cast<uint32_t>(v) & static_cast<uint32_t>(kLowBytesMax)) : beyond;
}

constexpr int32_t PackColour(int32_t r, int32_t g, int32_t b) {
  return (r << 16) + (g << 8) + b;
}
constexpr int32_t PackColour(const Rgb& c) {
  return PackColour(c.r, c.g, c.b);
}

constexpr int32_t ClampChannel(int64_t c) {
  return c < 0 ? 0 : (c > kChannelMax ? kChannelMax : static_cast<int32_t>(c));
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

// A double that becomes a channel: truncated toward zero, then limited to 0..255 (NaN gives 0).
inline int32_t ChannelFromDouble(double v) {
  if (!(v > 0)) return 0;
  if (v >= kChannelMax) return kChannelMax;
  return static_cast<int32_t>(v);
}

constexpr int32_t kLevels = kChannelMax + 1;
using Histogram = std::array<int64_t, kLevels>;

// A channel's auto-levels: c becomes (c - mid) * gain + mid, with lowGain below mid and
// highGain from mid upward.
struct AutoLevels {
  int32_t mid = 0;
  double lowGain = 1;
  double highGain = 1;
};

// Percentile levels of one channel's histogram: the low and high fractions of `count` pixels
// are clipped, each gain limited to maxGain. The walks stop at the histogram's ends, so a
// fraction above 1 clips everything but never reads past it.
inline AutoLevels ComputeAutoLevels(double lowFraction, double highFraction, double maxGain, int32_t count,
                                    const Histogram& histogram) {
  const int64_t lowThreshold = TruncateToInt32(count * lowFraction);
  const int64_t highThreshold = TruncateToInt32(count * highFraction);
  int32_t lo = -1;
  for (int64_t run = 0; run < lowThreshold && lo < kChannelMax;) run += histogram[static_cast<size_t>(++lo)];
  int32_t hi = kLevels;
  for (int64_t run = 0; run < highThreshold && hi > 0;) run += histogram[static_cast<size_t>(--hi)];
  AutoLevels levels;
  levels.mid = (lo + hi) / 2;
  if (lo < levels.mid) {
    const int32_t m = levels.mid;
    levels.lowGain = static_cast<double>(m) / (m - lo);
    // hi equals m only when lo is -1 and hi 0: the gain is infinite until maxGain replaces it.
    levels.highGain =
        hi > m ? static_cast<double>(kChannelMax - m) / (hi - m) : std::numeric_limits<double>::infinity();
    if (levels.lowGain > maxGain) levels.lowGain = maxGain;
    if (levels.highGain > maxGain) levels.highGain = maxGain;
  } else {
    levels.mid = lo;
  }
  return levels;
}

inline bool GuardMatches(int32_t guard) {
  return guard == TINTREL_GUARD;
}

constexpr int32_t kDone = 1;
constexpr int32_t kNothingDone = 0;

inline size_t PixelCount(int32_t width, int32_t height) {
  return static_cast<size_t>(width) * static_cast<size_t>(height);
}

}  // namespace tintrel
