// The colour normalisation: per-channel percentile levels, contrast around the channel mean,
// a brightness offset, a saturation change and, in the same call, blurring or sharpening.
#include <array>
#include <cstddef>
#include <cstdint>

#include "libs/tintrel/Pixel.h"
#include "libs/tintrel/Saturation.h"
#include "libs/tintrel/Smooth.h"
#include "libs/tintrel/tintrel.h"

namespace tintrel {
namespace {

constexpr int kChannels = 3;

struct Arguments {
  double strength = 1;
  int32_t brightness = 0;
  double saturation = 0;
  // With 0.01 and 1000 pixels, the walk up from level 0 stops once at least 10 pixels have been
  // passed.
  double lowFraction = 0;
  double highFraction = 0;
  double maxGain = 1;
};

// Index 0 is red, 1 green and 2 blue; the level maps keep this order.
struct ChannelCounts {
  std::array<Histogram, kChannels> histograms{};
};

ChannelCounts CountChannels(int32_t count, const int32_t* source) {
  ChannelCounts counts;
  for (int32_t i = 0; i < count; ++i) {
    const uint32_t c = NormalisedColour(source[i]);
    ++counts.histograms[0][c >> 16];
    ++counts.histograms[1][(c >> 8) & 0xFF];
    ++counts.histograms[2][c & 0xFF];
  }
  return counts;
}

// The channel sum times 1 / count.
double ChannelMean(const Histogram& histogram, int32_t count) {
  // 64 bits are needed because 255 times a large pixel count exceeds 32.
  int64_t sum = 0;
  for (int32_t level = 0; level < kLevels; ++level) sum += int64_t{level} * histogram[static_cast<size_t>(level)];
  // The count must be positive; Normalize returns early for an empty run.
  return static_cast<double>(sum) * (1.0 / count);
}

using ChannelMap = std::array<int32_t, kLevels>;

// Clip points 0 and 255 pass the exact test: mid is 127 and the gains are 127/127 and 128/128.
// Zero fractions do not, because the walks then stay at -1 and 256 and give 127/128 and 128/129.
bool Neutral(const AutoLevels& levels) {
  return levels.lowGain == 1 && levels.highGain == 1;
}

// The new value of every level of one channel. Each case truncates where its own arithmetic
// ends, so the three are kept as written even where they agree in value.
ChannelMap LevelMap(const AutoLevels& levels, double mean, bool allGainsOne, const Arguments& a) {
  const int32_t m = levels.mid;
  // The channel mean is put through the same levels as the pixels, so that contrast pivots on the
  // mean after levelling. With mid 100, high gain 1.5 and mean 120, u is 130.
  double u = (mean - m) * (mean < m ? levels.lowGain : levels.highGain) + m;
  u = u < 0 ? 0 : (u > kChannelMax ? kChannelMax : u);
  ChannelMap map{};
  for (int32_t c = 0; c < kLevels; ++c) {
    const double g = c < m ? levels.lowGain : levels.highGain;
    double v = 0;
    // At strength 1 the pivot cancels out, so the levels alone decide the value.
    if (a.strength == 1 && a.brightness == 0) {
      v = (c - m) * g + m;
    } else if (allGainsOne) {
      v = (c - mean) * a.strength + mean + a.brightness;
    } else {
      // Continuing with mid 100, gain 1.5 and u 130: level 140 becomes 160, strength 2 takes it to
      // 190, and brightness 10 gives 200. The levelled value is not clamped before the contrast,
      // so a level pushed to 300 still comes back to 215 at strength 0.5.
      v = ((c - m) * g + m - u) * a.strength + u + a.brightness;
    }
    map[static_cast<size_t>(c)] = ChannelFromDouble(v);
  }
  return map;
}

// Two passes are needed because allGainsOne must cover all three channels before the first map is
// built; one channel with another gain moves the others to the general formula too.
std::array<ChannelMap, kChannels> LevelMaps(int32_t count, const int32_t* source, const Arguments& a) {
  const ChannelCounts counts = CountChannels(count, source);
  std::array<AutoLevels, kChannels> levels;
  bool allGainsOne = true;
  for (int ch = 0; ch < kChannels; ++ch) {
    levels[ch] = ComputeAutoLevels(a.lowFraction, a.highFraction, a.maxGain, count, counts.histograms[ch]);
    allGainsOne = allGainsOne && Neutral(levels[ch]);
  }
  std::array<ChannelMap, kChannels> maps;
  for (int ch = 0; ch < kChannels; ++ch) {
    maps[ch] = LevelMap(levels[ch], ChannelMean(counts.histograms[ch], count), allGainsOne, a);
  }
  return maps;
}

// Pixel i after the levels and the saturation step.
Rgb Normalised(const std::array<ChannelMap, kChannels>& maps, double saturation, int32_t v) {
  const uint32_t c = NormalisedColour(v);
  const Rgb mapped{maps[0][c >> 16], maps[1][(c >> 8) & 0xFF], maps[2][c & 0xFF]};
  // Saturation needs the grey of all three mapped channels, so it cannot be folded into the
  // per-channel tables and runs for each pixel.
  return saturation != 0 ? ApplySaturation(mapped, saturation) : mapped;
}

// The normalised channels of a row, for the smoothing.
class NormalisedRows : public ChannelRows {
 public:
  NormalisedRows(const std::array<ChannelMap, kChannels>& maps, double saturation, const int32_t* source, int32_t width)
      : maps_(maps), saturation_(saturation), source_(source), width_(width) {}

  // Rows are computed on request and not kept, so a second read of a row repeats the work. Each
  // output needs room for width_ values, and y is not checked against the height.
  void Read(int32_t y, int32_t* r, int32_t* g, int32_t* b) const override {
    const int32_t* row = source_ + static_cast<ptrdiff_t>(y) * width_;
    for (int32_t x = 0; x < width_; ++x) {
      const Rgb c = Normalised(maps_, saturation_, row[x]);
      r[x] = c.r;
      g[x] = c.g;
      b[x] = c.b;
    }
  }

 private:
  // Held by reference, so the maps must outlive this object.
  const std::array<ChannelMap, kChannels>& maps_;
  double saturation_;
  const int32_t* source_;
  int32_t width_;
};

struct SmoothStep {
  int32_t mode = 0;
  int32_t radius = 0;
  double weight = 0;
  int32_t width = 0;
  int32_t height = 0;
};

int32_t Normalize(const SmoothStep& smoothing, const Arguments& a, int32_t count, const int32_t* source,
                  int32_t* destination) {
  if (smoothing.radius > 0) {
    // The smoothing reads width x height values of the planes.
    const int64_t area = int64_t{smoothing.width} * smoothing.height;
    // A negative width and height can still multiply to the right count, as -4 times -5 gives 20,
    // hence the separate test on width.
    if (area != count || (count > 0 && smoothing.width <= 0)) return kNothingDone;
  }
  // Tested before the pointers, so an empty run succeeds even with null buffers.
  if (count <= 0) return kDone;
  if (source == nullptr || destination == nullptr) return kNothingDone;
  const std::array<ChannelMap, kChannels> maps = LevelMaps(count, source, a);
  if (smoothing.radius <= 0) {
    // The maps are complete before the first write and each pixel depends only on its own source
    // value, so destination may be the same buffer as source.
    for (int32_t i = 0; i < count; ++i) destination[i] = PackColour(Normalised(maps, a.saturation, source[i]));
    return kDone;
  }
  // Smoothing sees channels that already have levels and saturation applied. The temporary reader
  // lasts until this call returns.
  return SmoothPlanes(smoothing.mode, smoothing.radius, smoothing.width, smoothing.height,
                      NormalisedRows(maps, a.saturation, source, smoothing.width), destination, smoothing.weight);
}

}  // namespace
}  // namespace tintrel

extern "C" {

int32_t tintrel_NormalizeColorsBrightSaturationSmooth(int32_t guard, int32_t smooth_mode, int32_t radius, double weight,
                                                      int32_t width, int32_t height, double strength,
                                                      int32_t brightness, double saturation, double low_fraction,
                                                      double high_fraction, double max_gain, int32_t count,
                                                      const int32_t* source, int32_t* destination) {
  using namespace tintrel;
  if (!GuardMatches(guard)) return kNothingDone;
  // Both lists fill their structs by position, so reordering the fields of SmoothStep or Arguments
  // would silently mix up the parameters.
  return Normalize({smooth_mode, radius, weight, width, height},
                   {strength, brightness, saturation, low_fraction, high_fraction, max_gain}, count, source,
                   destination);
}

// Radius 0 turns smoothing off and skips the shape check, so zero width and height are accepted
// here.
int32_t tintrel_NormalizeColorsBrightSaturation(int32_t guard, double strength, int32_t brightness, double saturation,
                                                double low_fraction, double high_fraction, double max_gain,
                                                int32_t count, const int32_t* source, int32_t* destination) {
  return tintrel_NormalizeColorsBrightSaturationSmooth(guard, 0, 0, 0, 0, 0, strength, brightness, saturation,
                                                       low_fraction, high_fraction, max_gain, count, source,
                                                       destination);
}

int32_t tintrel_NormalizeColorsBright(int32_t guard, double strength, int32_t brightness, double low_fraction,
                                      double high_fraction, double max_gain, int32_t count, const int32_t* source,
                                      int32_t* destination) {
  return tintrel_NormalizeColorsBrightSaturation(guard, strength, brightness, 0, low_fraction, high_fraction, max_gain,
                                                 count, source, destination);
}

// With brightness fixed at 0, a strength of 1 applies the levels alone.
int32_t tintrel_NormalizeColors(int32_t guard, double strength, double low_fraction, double high_fraction,
                                double max_gain, int32_t count, const int32_t* source, int32_t* destination) {
  return tintrel_NormalizeColorsBrightSaturation(guard, strength, 0, 0, low_fraction, high_fraction, max_gain, count,
                                                 source, destination);
}

}  // extern "C"
