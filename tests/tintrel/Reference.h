/*
 * Computes the tone filters and the smoothing pixel by pixel as expected values for the library's
 * results. Pixels are split into three integer planes, changed there and packed again at the end.
 * Normalising first gathers a histogram and a mean for each channel, derives the levels from them
 * and only then maps the pixels; its planes can go on to the smoothing without being packed in
 * between. The order of the arithmetic and the places where fractions are dropped are part of the
 * result, so rearranging a formula can shift a value by one level.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "libs/tintrel/Pixel.h"
#include "tintrel/Pictures.h"

// Straightforward versions of the tone filters and the smoothing, written from their
// description with direct sums in the described order and no tables, to check the library's
// faster forms against.
namespace tintreltest {

// Pixels with colour patches, noise and now and then a value whose top byte is neither 0 nor 0xFF.
inline TestPicture RandomPicture(std::mt19937& rng, int32_t width, int32_t height) {
  TestPicture picture = Filled(width, height, 0);
  const int32_t base = static_cast<int32_t>(rng() & 0xFFFFFF);
  for (int32_t& v : picture.pixels) {
    // One pixel in 16 on average takes any 32-bit value and five take any colour. The other ten
    // differ from the base only in the low four bits of each channel, which forms the patches.
    const uint32_t roll = rng() % 16;
    if (roll == 0) {
      v = static_cast<int32_t>(rng());
    } else if (roll < 6) {
      v = static_cast<int32_t>(rng() & 0xFFFFFF);
    } else {
      v = base ^ static_cast<int32_t>(rng() & 0x0F0F0F);
    }
  }
  return picture;
}

struct RefRgb {
  int32_t r, g, b;
};

// The split is the library's own, so comparisons based on it do not test the top byte rule;
// FrameTest does that with fixed values.
inline RefRgb RefSplit(int32_t v) {
  const tintrel::Rgb c = tintrel::SplitColour(v);
  return {c.r, c.g, c.b};
}

// The fraction is kept, unlike in TruncatedGrey: pure green gives 180.285 here.
inline double RefGrey(const RefRgb& c) {
  return 0.222 * c.r + 0.707 * c.g + 0.071 * c.b;
}

// The wide argument holds values far outside a channel until they are limited. Callers cast from
// double first, which drops the fraction: 238.9 arrives as 238.
inline int32_t RefClamp(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, 0, 255));
}

// Channels must already be 0 to 255, or the excess would carry into the next one.
inline int32_t RefPack(int32_t r, int32_t g, int32_t b) {
  return r * 65536 + g * 256 + b;
}

// Moves each channel away from the grey, or towards it for a negative factor; -1 gives the grey
// itself. For (200, 100, 100) the grey is 122.2, and a factor of 0.5 gives 238.9 and 88.9, so
// (238, 88, 88).
inline RefRgb RefSaturate(const RefRgb& c, double factor) {
  const double grey = RefGrey(c);
  return {RefClamp(static_cast<int64_t>(c.r + (c.r - grey) * factor)),
          RefClamp(static_cast<int64_t>(c.g + (c.g - grey) * factor)),
          RefClamp(static_cast<int64_t>(c.b + (c.b - grey) * factor))};
}

struct RefLevels {
  int32_t m = 0;
  double low = 1, high = 1;
};

inline RefLevels RefAutoLevels(double lowFraction, double highFraction, double maxGain, int32_t count,
                               const std::vector<int32_t>& histogram) {
  // The fraction is dropped, so 12 pixels at 0.06 give 0. The scan then does not start and the
  // bound stays just outside the range, at -1 or 256.
  const int32_t a = static_cast<int32_t>(count * lowFraction);
  const int32_t b = static_cast<int32_t>(count * highFraction);
  int32_t lo = -1, hi = 256;
  int32_t sum = 0;
  while (sum < a && lo < 255) sum += histogram[++lo];
  sum = 0;
  while (sum < b && hi > 0) sum += histogram[--hi];
  RefLevels l;
  l.m = (lo + hi) / 2;
  // When lo is below the middle, hi is above it, so neither divisor is zero. With lo 40 and hi 200
  // the middle is 120 and the gains are 1.5 and 1.6875, which map 40 to 0 and 200 to 255 unless
  // maxGain caps them. A uniform channel takes the other branch.
  if (lo < l.m) {
    l.low = static_cast<double>(l.m) / (l.m - lo);
    l.high = static_cast<double>(255 - l.m) / (hi - l.m);
    if (l.low > maxGain) l.low = maxGain;
    if (l.high > maxGain) l.high = maxGain;
  } else {
    l.m = lo;
    l.low = l.high = 1;
  }
  return l;
}

struct RefPlanes {
  std::vector<int32_t> c[3];
};

inline RefPlanes RefSplitPlanes(const std::vector<int32_t>& pixels) {
  RefPlanes p;
  for (int32_t v : pixels) {
    const RefRgb c = RefSplit(v);
    p.c[0].push_back(c.r);
    p.c[1].push_back(c.g);
    p.c[2].push_back(c.b);
  }
  return p;
}

// The smoothing of three planes, every sum a 32-bit integer.
inline std::vector<int32_t> RefSmoothPlanes(int32_t mode, int32_t radius, int32_t w, int32_t h, const RefPlanes& p,
                                            double weight) {
  std::vector<int32_t> out(static_cast<size_t>(w) * h);
  const auto at = [&](int ch, int32_t x, int32_t y) { return p.c[ch][static_cast<size_t>(y) * w + x]; };
  if (w > 30 && h > 30 && radius == 1) {
    // For sharpening, a weight of 1.25 gives 11.5, so k is 11 and the divisor below is 3. A flat
    // area of 100 stays as it is: (1100 - 800) / 3 = 100.
    const int32_t k = mode >= 1 ? static_cast<int32_t>(weight) : static_cast<int32_t>(8 * weight + 1.5);
    for (int32_t y = 0; y < h; ++y) {
      for (int32_t x = 0; x < w; ++x) {
        int32_t v[3];
        for (int ch = 0; ch < 3; ++ch) {
          // The outermost pixels lack a full 3 x 3 neighbourhood and are copied.
          if (x == 0 || y == 0 || x == w - 1 || y == h - 1) {
            v[ch] = at(ch, x, y);
            continue;
          }
          int32_t around = 0;
          for (int32_t dy = -1; dy <= 1; ++dy) {
            for (int32_t dx = -1; dx <= 1; ++dx) {
              if (dx != 0 || dy != 0) around += at(ch, x + dx, y + dy);
            }
          }
          v[ch] = mode >= 1 ? (k * at(ch, x, y) + around) / (k + 8) : RefClamp((k * at(ch, x, y) - around) / (k - 8));
        }
        out[static_cast<size_t>(y) * w + x] = RefPack(v[0], v[1], v[2]);
      }
    }
    return out;
  }
  const int32_t b = std::clamp(radius, 0, 20);
  std::vector<int32_t> c(static_cast<size_t>(2 * b + 1));
  double power = 1;
  // Weights are indexed by horizontal plus vertical distance and filled from the farthest, which
  // gets 1. Radius 1 and weight 4 give 16, 4, 1. The running power keeps its fraction; only the
  // stored weight drops it.
  for (int32_t k = 2 * b; k >= 0; --k) {
    c[k] = static_cast<int32_t>(power);
    power *= weight;
    if (mode == 0) c[k] = -c[k];
  }
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      int32_t s[3] = {0, 0, 0};
      int32_t o = 0;
      // The window is cut at the picture's edges, and `o` sums just the weights used, so border
      // pixels are still divided by the right total.
      for (int32_t yy = y - std::min(y, b); yy <= y + std::min(h - 1 - y, b); ++yy) {
        for (int32_t xx = x - std::min(x, b); xx <= x + std::min(w - 1 - x, b); ++xx) {
          if (mode == 0 && xx == x && yy == y) continue;
          const int32_t weightHere = c[std::abs(xx - x) + std::abs(yy - y)];
          for (int ch = 0; ch < 3; ++ch) s[ch] += weightHere * at(ch, xx, yy);
          o += weightHere;
        }
      }
      int32_t v[3];
      // In mode 0 the neighbours' weights are negative. Radius 1 and weight 1 give o = -8 and a
      // centre of 9, which add up to 1 and keep flat areas unchanged.
      const int32_t centreWeight = static_cast<int32_t>(1.5 - o * weight);
      for (int ch = 0; ch < 3; ++ch) {
        v[ch] = mode >= 1 ? s[ch] / o : RefClamp((s[ch] + centreWeight * at(ch, x, y)) / (o + centreWeight));
      }
      out[static_cast<size_t>(y) * w + x] = RefPack(v[0], v[1], v[2]);
    }
  }
  return out;
}

struct RefNormalizeArgs {
  double strength = 1;
  int32_t brightness = 0;
  double saturation = 0;
  double lowFraction = 0, highFraction = 0, maxGain = 1;
};

// The normalisation's planes, before any smoothing.
inline RefPlanes RefNormalizePlanes(const std::vector<int32_t>& source, const RefNormalizeArgs& a) {
  const int32_t count = static_cast<int32_t>(source.size());
  RefPlanes p = RefSplitPlanes(source);
  std::vector<int32_t> histogram[3];
  double mean[3];
  RefLevels levels[3];
  for (int ch = 0; ch < 3; ++ch) {
    histogram[ch].assign(256, 0);
    double sum = 0;
    for (int32_t v : p.c[ch]) {
      ++histogram[ch][v];
      sum += v;
    }
    // Multiplying by the reciprocal can differ from a division in the last bit, and the later cast
    // can turn that into a whole level.
    mean[ch] = sum * (1.0 / count);
  }
  // This must be known for all three channels before the first pixel is mapped: a gain in one
  // channel changes the formula for the others too.
  bool gainsOne = true;
  for (int ch = 0; ch < 3; ++ch) {
    levels[ch] = RefAutoLevels(a.lowFraction, a.highFraction, a.maxGain, count, histogram[ch]);
    gainsOne = gainsOne && levels[ch].low == 1 && levels[ch].high == 1;
  }
  for (size_t i = 0; i < source.size(); ++i) {
    int32_t v[3];
    for (int ch = 0; ch < 3; ++ch) {
      const int32_t c = p.c[ch][i];
      const int32_t m = levels[ch].m;
      const double g = c < m ? levels[ch].low : levels[ch].high;
      double value;
      if (a.strength == 1 && a.brightness == 0) {
        value = (c - m) * g + m;
      } else if (gainsOne) {
        value = (c - mean[ch]) * a.strength + mean[ch] + a.brightness;
      } else {
        // `u` is the channel's mean after the levels, and contrast is spread around it. With m
        // 120, gain 1.5 and mean 80, u is 60. A value of 100 becomes 90, then 100.5 at strength
        // 1.35, and 110 with a brightness of 10.
        double u = (mean[ch] - m) * (mean[ch] < m ? levels[ch].low : levels[ch].high) + m;
        u = std::clamp(u, 0.0, 255.0);
        value = ((c - m) * g + m - u) * a.strength + u + a.brightness;
      }
      v[ch] = RefClamp(static_cast<int64_t>(value));
    }
    RefRgb out{v[0], v[1], v[2]};
    // Saturation works on channels already limited to whole values from 0 to 255.
    if (a.saturation != 0) out = RefSaturate(out, a.saturation);
    p.c[0][i] = out.r;
    p.c[1][i] = out.g;
    p.c[2][i] = out.b;
  }
  return p;
}

inline std::vector<int32_t> RefPackPlanes(const RefPlanes& p) {
  std::vector<int32_t> out;
  for (size_t i = 0; i < p.c[0].size(); ++i) out.push_back(RefPack(p.c[0][i], p.c[1][i], p.c[2][i]));
  return out;
}

}  // namespace tintreltest
