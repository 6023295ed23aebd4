#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "libs/pixelrules/PixelRules.h"
#include "libs/tintrel/tintrel.h"

// The pixel convention every kernel shares: the rules glyphor applies too (channel split, grey,
// truncation), packing channels back, and turning doubles into channels.
namespace tintrel {

using pixelrules::Grey;
using pixelrules::kChannelMax;
using pixelrules::kGreyBlue;
using pixelrules::kGreyGreen;
using pixelrules::kGreyRed;
using pixelrules::kGreyWeightBlue;
using pixelrules::kGreyWeightGreen;
using pixelrules::kGreyWeightRed;
using pixelrules::kLowBytesMax;
using pixelrules::Rgb;
using pixelrules::SplitColour;
using pixelrules::TruncatedGrey;
using pixelrules::TruncateToInt32;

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
