// The tone filters that map each pixel on its own: grey, black and white, saturation, brightness
// and the recolourings of black or white.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "libs/tintrel/ChannelMaps.h"
#include "libs/tintrel/Lanes.h"
#include "libs/tintrel/Pixel.h"
#include "libs/tintrel/Saturation.h"
#include "libs/tintrel/tintrel.h"

namespace tintrel {
namespace {

// Truncated grey at or above this is white.
constexpr int32_t kBlackWhiteThreshold = 128;
// Multiplying a grey of 0..255 by this copies it into all three colour bytes without a carry: 0x80
// becomes 0x808080.
constexpr int32_t kGreyScaleSpread = 0x010101;
constexpr int32_t kChannelSumMax = 3 * kChannelMax;
constexpr double kChannelSumScale = 765.0;

template <typename Map>
ChannelMaps SameMapForAll(Map map) {
  // The map runs once per level and its table is copied to the other two channels, so the cost of
  // a costly map does not grow with the pixel count.
  ChannelMaps maps;
  for (int32_t c = 0; c < kLevels; ++c) maps.r[static_cast<size_t>(c)] = map(c);
  maps.g = maps.r;
  maps.b = maps.r;
  return maps;
}

void Fill(int32_t count, int32_t value, int32_t* destination) {
  std::fill(destination, destination + count, value);
}

// The tables of ChangeBlackRGB and ChangeWhiteRGB, indexed by R + G + B.
using SumMap = std::array<int32_t, kChannelSumMax + 1>;

// Three separate tables share one index, because each output channel depends on its own part of
// the target colour but on the same R + G + B.
struct SumMaps {
  SumMap r{};
  SumMap g{};
  SumMap b{};
};

// t = (R + G + B) / 765 as a division, so that white gives exactly 1.
template <typename Channel>
SumMaps SumMapsFor(const Rgb& colour, Channel channel) {
  SumMaps maps;
  // The bound is inclusive: pure white sums to 765 and needs the last entry.
  for (int32_t s = 0; s <= kChannelSumMax; ++s) {
    const double t = s / kChannelSumScale;
    maps.r[static_cast<size_t>(s)] = channel(colour.r, t);
    maps.g[static_cast<size_t>(s)] = channel(colour.g, t);
    maps.b[static_cast<size_t>(s)] = channel(colour.b, t);
  }
  return maps;
}

// Works in place. Only the channel sum survives, so 0xFF0000 and 0x0000FF, both with s = 255, come
// out as the same colour. Red is not masked, so the index stays within the tables only while
// NormalisedColour leaves the bits above 23 clear.
void MapBySum(const SumMaps& maps, int32_t count, int32_t* pixels) {
  for (int32_t i = 0; i < count; ++i) {
    const uint32_t c = NormalisedColour(pixels[i]);
    const size_t s = (c >> 16) + ((c >> 8) & 0xFF) + (c & 0xFF);
    pixels[i] = PackColour(maps.r[s], maps.g[s], maps.b[s]);
  }
}

// Null pointers are accepted when count is zero or negative, since no pixel is then touched; the
// guard is checked even for such calls.
bool Refused(int32_t guard, int32_t count, const void* a, const void* b) {
  return !GuardMatches(guard) || (count > 0 && (a == nullptr || b == nullptr));
}

}  // namespace
}  // namespace tintrel

extern "C" {

int32_t tintrel_GreyScale(int32_t guard, int32_t count, const int32_t* source, int32_t* destination) {
  using namespace tintrel;
  if (Refused(guard, count, source, destination)) return kNothingDone;
  // Each pixel is read before its own slot is written, so source and destination may be the same
  // buffer.
  for (int32_t i = 0; i < count; ++i) destination[i] = TruncatedGrey(SplitColour(source[i])) * kGreyScaleSpread;
  return kDone;
}

int32_t tintrel_BlackWhite(int32_t guard, int32_t count, const int32_t* source, int32_t* destination) {
  using namespace tintrel;
  if (Refused(guard, count, source, destination)) return kNothingDone;
  for (int32_t i = 0; i < count; ++i) {
    // A grey of 127 gives 0 and one of 128 gives kLowBytesMax.
    destination[i] = TruncatedGrey(SplitColour(source[i])) < kBlackWhiteThreshold ? 0 : kLowBytesMax;
  }
  return kDone;
}

int32_t tintrel_ChangeSaturation(int32_t guard, int32_t count, const int32_t* source, double factor,
                                 int32_t* destination) {
  using namespace tintrel;
  if (Refused(guard, count, source, destination)) return kNothingDone;
  // Computed pixel by pixel rather than through a level table, because ApplySaturation takes all
  // three channels together.
  for (int32_t i = 0; i < count; ++i) destination[i] = PackColour(ApplySaturation(SplitColour(source[i]), factor));
  return kDone;
}

int32_t tintrel_ChangeBrigtness(int32_t guard, int32_t delta, int32_t count, const int32_t* source,
                                int32_t* destination) {
  using namespace tintrel;
  if (Refused(guard, count, source, destination)) return kNothingDone;
  // The sum is widened to 64 bits because 255 plus a delta near the int32_t maximum would overflow
  // before the clamp. With delta 40, level 230 reaches 270 and is held at 255.
  MapChannels(SameMapForAll([delta](int32_t c) { return ClampChannel(int64_t{c} + delta); }), count, source,
              destination);
  return kDone;
}

int32_t tintrel_ChangeRelativeBrigtness(int32_t guard, double x, int32_t count, const int32_t* source,
                                        int32_t* destination) {
  using namespace tintrel;
  ClearUpperVectorHalves();
  if (Refused(guard, count, source, destination)) return kNothingDone;
  // A negative count must stop here: the copy below would turn it into a huge size_t.
  if (count <= 0) return kDone;
  if (x <= -1) {
    Fill(count, 0, destination);
  } else if (x >= 1) {
    Fill(count, kLowBytesMax, destination);
  } else if (x < 0) {
    // Scales towards black: x = -0.5 takes level 200 to 100.
    MapChannels(SameMapForAll([x](int32_t c) { return ChannelFromDouble(c * (1 + x)); }), count, source, destination);
  } else if (x > 0) {
    // Moves each level the share x of the way to white: x = 0.25 takes 100 to 75 + 63.75,
    // truncated to 138.
    MapChannels(SameMapForAll([x](int32_t c) { return ChannelFromDouble(c * (1 - x) + kChannelMax * x); }), count,
                source, destination);
  } else {
    // x is 0, or NaN, which moves nothing either.
    std::memcpy(destination, source, static_cast<size_t>(count) * sizeof(int32_t));
  }
  return kDone;
}

int32_t tintrel_ChangeBlackRGB(int32_t guard, int32_t colour, int32_t count, int32_t* pixels) {
  using namespace tintrel;
  // The pixels are both input and output, so the same pointer fills both null checks.
  if (Refused(guard, count, pixels, pixels)) return kNothingDone;
  if (count <= 0) return kDone;
  // Black (t = 0) becomes the colour and white (t = 1) stays white. For k = 55 and a sum of 255, t
  // is 1/3 and the channel is 55 + trunc(66.67) = 121.
  MapBySum(SumMapsFor(SplitColour(colour),
                      [](int32_t k, double t) { return ClampChannel(k + TruncateToInt32((kChannelMax - k) * t)); }),
           count, pixels);
  return kDone;
}

int32_t tintrel_ChangeWhiteRGB(int32_t guard, int32_t colour, int32_t count, int32_t* pixels) {
  using namespace tintrel;
  if (Refused(guard, count, pixels, pixels)) return kNothingDone;
  if (count <= 0) return kDone;
  // The reverse of the black case: black stays 0 and white becomes the colour. For k = 200 and a
  // sum of 255 the channel is trunc(66.67) = 66.
  MapBySum(SumMapsFor(SplitColour(colour), [](int32_t k, double t) { return ChannelFromDouble(k * t); }), count,
           pixels);
  return kDone;
}

}  // extern "C"
