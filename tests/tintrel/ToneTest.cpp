// Exact values of the auto-levels, the colour normalisation and the simple tone filters.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include "libs/tintrel/Pixel.h"
#include "libs/tintrel/tintrel.h"
#include "tintrel/Pictures.h"

namespace {

using namespace tintreltest;

// Pins the output of the tone functions with tables of inputs and exact expected values.
// ComputeAutoLevels is tested by itself on small histograms, then the colour normalisation on
// whole pictures, then the simple filters on one pixel at a time through a common callable. A
// closing test passes NaN, infinite and extreme arguments and checks that the results are still
// defined. Integers and doubles are compared without tolerance, so a change in rounding,
// truncation or order of arithmetic in the library can show here. Output buffers start as
// kUntouched, so a pixel that a filter skips shows as well.
int32_t Rgb(int32_t r, int32_t g, int32_t b) {
  return (r << 16) | (g << 8) | b;
}

// A histogram and the levels it must give. The fractions find the ends lo and hi; mid is their
// truncated mean, lowGain is mid / (mid - lo) and highGain is (255 - mid) / (hi - mid), each
// limited to maxGain. In the percentiles case 0.2 of 10 pixels is 2: counting 2 pixels from below
// reaches level 20 and from above level 240, so mid is 130 and the gains are 130 / 110 and 125 /
// 110.
struct LevelsCase {
  const char* name;
  std::vector<std::pair<int32_t, int64_t>> bins;  // level, pixels
  double lowFraction, highFraction, maxGain;
  int32_t mid;
  double lowGain, highGain;
};

// With both fractions 0 the ends lie one step outside the levels, so mid is (-1 + 256) / 2 = 127.
// In the last case lo is -1 and hi is 0, the mean truncates to 0, and the high gain divides 255 by
// 0; the limit turns that infinity into 1.8.
TEST(TintrelTones, AutoLevelsClipTheFractionsAndLimitTheGains) {
  const LevelsCase cases[] = {
      {"fractions 0: lo -1 and hi 256", {{0, 4}, {200, 6}}, 0, 0, 2.0, 127, 127.0 / 128, 128.0 / 129},
      {"a smaller maximum gain replaces both", {{0, 4}, {200, 6}}, 0, 0, 0.9, 127, 0.9, 0.9},
      {"one flat level: m = lo, gains 1", {{77, 10}}, 0.1, 0.1, 2.0, 77, 1, 1},
      {"black and white clipped: gains 1", {{0, 3}, {128, 4}, {255, 3}}, 0.2, 0.2, 2.0, 127, 1, 1},
      {"percentiles", {{10, 1}, {20, 1}, {30, 6}, {240, 1}, {250, 1}}, 0.2, 0.2, 5.0, 130, 130.0 / 110, 125.0 / 110},
      {"fractions above 1 stop at the ends", {{100, 10}}, 3.0, 2.5, 2.0, 255, 1, 1},
      {"hi = m: the infinite gain becomes the maximum", {{0, 10}}, 0, 0.5, 1.8, 0, 0, 1.8},
  };
  for (const LevelsCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The braces set all levels to zero, so the bins a case doesn't list hold no pixels.
    tintrel::Histogram histogram{};
    int32_t count = 0;
    for (const auto& [level, pixels] : c.bins) {
      histogram[static_cast<size_t>(level)] = pixels;
      // The count must equal the histogram's sum here, because the fractions are shares of this
      // total.
      count += static_cast<int32_t>(pixels);
    }
    const tintrel::AutoLevels levels =
        tintrel::ComputeAutoLevels(c.lowFraction, c.highFraction, c.maxGain, count, histogram);
    EXPECT_EQ(levels.mid, c.mid);
    // The gains are doubles compared bit for bit: the table writes them as the same single
    // division, which rounds the same way.
    EXPECT_EQ(levels.lowGain, c.lowGain);
    EXPECT_EQ(levels.highGain, c.highGain);
  }
}

// A picture and what the normalisation makes of it. Each channel's distance from mid is multiplied
// by the gain of its side and the result truncated. With fractions 0, mid is 127 and 200 becomes
// 127 + 73 * 128 / 129 = 199.4, stored as 199; limited to gain 0.9 it becomes 192.7, stored as
// 192.
struct NormaliseCase {
  const char* name;
  std::vector<int32_t> pixels;
  double strength;
  int32_t brightness;
  double saturation, fraction, maxGain;
  std::vector<int32_t> expected;
};

// Saturation moves a channel away from the pixel's grey by its share of the distance. The sample's
// grey is about 75, so at 0.5 red gives 128 + 0.5 * 53 = 154, green 58 and blue 10. At -1 the
// distance cancels and the grey is left. In the flat picture with strength 1.5 the gains are 1,
// and the expected change is the brightness of -10 alone.
TEST(TintrelTones, NormalisationValues) {
  const int32_t sample = Rgb(128, 64, 32);
  const NormaliseCase cases[] = {
      {"fractions 0: black stays 0, white becomes 254",
       {kBlack, kWhite, Rgb(128, 10, 200), Rgb(60, 60, 60)},
       1,
       0,
       0,
       0,
       2.0,
       {kBlack, Grey(254), Rgb(127, 10, 199), Rgb(60, 60, 60)}},
      {"fractions 0 with a smaller maximum gain",
       {kBlack, kWhite, Rgb(128, 10, 200), Rgb(60, 60, 60)},
       1,
       0,
       0,
       0,
       0.9,
       {Grey(12), Grey(242), Rgb(127, 21, 192), Rgb(66, 66, 66)}},
      {"flat picture: levels change nothing", std::vector<int32_t>(10, Rgb(64, 128, 192)), 1, 0, 0, 0.1, 2.0,
       std::vector<int32_t>(10, Rgb(64, 128, 192))},
      {"flat picture: strength and brightness act", std::vector<int32_t>(10, Rgb(64, 128, 192)), 1.5, -10, 0, 0.1, 2.0,
       std::vector<int32_t>(10, Rgb(54, 118, 182))},
      {"flat picture: saturation acts", std::vector<int32_t>(10, Rgb(64, 128, 192)), 1, 0, 0.5, 0.1, 2.0,
       std::vector<int32_t>(10, Rgb(36, 132, 228))},
      {"black and white clipped, saturation 0.5",
       {kBlack, kBlack, kBlack, kWhite, kWhite, kWhite, sample, sample, sample, sample},
       1,
       0,
       0.5,
       0.2,
       2.0,
       {kBlack, kBlack, kBlack, kWhite, kWhite, kWhite, Rgb(154, 58, 10), Rgb(154, 58, 10), Rgb(154, 58, 10),
        Rgb(154, 58, 10)}},
      {"saturation -1: the truncated grey in every channel",
       {kBlack, kBlack, kBlack, kWhite, kWhite, kWhite, sample, sample, sample, sample},
       1,
       0,
       -1,
       0.2,
       2.0,
       {kBlack, kBlack, kBlack, Grey(254), Grey(254), Grey(254), Grey(75), Grey(75), Grey(75), Grey(75)}},
  };
  for (const NormaliseCase& c : cases) {
    SCOPED_TRACE(c.name);
    const int32_t n = static_cast<int32_t>(c.pixels.size());
    std::vector<int32_t> out(c.pixels.size(), kUntouched);
    // The case's one fraction serves as both the low and the high one. A result other than 1 ends
    // the test here, before the untouched buffer is compared.
    ASSERT_EQ(tintrel_NormalizeColorsBrightSaturation(TINTREL_GUARD, c.strength, c.brightness, c.saturation, c.fraction,
                                                      c.fraction, c.maxGain, n, c.pixels.data(), out.data()),
              1);
    EXPECT_EQ(out, c.expected);
  }
}

// One filter bound to its arguments, with the pixel it reads and the value it must write. The
// callable returns the library's result, which lets filters with different signatures share one
// loop.
struct ToneCase {
  const char* name;
  std::function<int32_t(const int32_t* in, int32_t* out)> filter;  // one pixel
  int32_t pixel;
  int32_t expected;
};

TEST(TintrelTones, OnePixelValues) {
  // Below 0 the factor scales each channel by 1 + x: 128 at -0.75 gives 32. Above 0 it closes that
  // share of the distance to 255: 128 at 0.25 gives 128 + 31.75, stored as 159. The inner lambda
  // captures x by value because it outlives this call.
  const auto relative = [](double x) {
    return
        [x](const int32_t* in, int32_t* out) { return tintrel_ChangeRelativeBrigtness(TINTREL_GUARD, x, 1, in, out); };
  };
  // Adapts filters that change their buffer in place: the pixel is copied to the output first, so
  // the case's own pixel stays as the table has it.
  const auto inPlace = [](auto call) {
    return [call](const int32_t* in, int32_t* out) {
      *out = *in;
      return call(out);
    };
  };
  const auto black = [&](int32_t colour) {
    return inPlace([colour](int32_t* p) { return tintrel_ChangeBlackRGB(TINTREL_GUARD, colour, 1, p); });
  };
  // White recolouring scales each channel of the colour by the pixel's: 0x33 is 51, a fifth of
  // 255, so a colour channel of 5 gives 1.
  const auto white = [&](int32_t colour) {
    return inPlace([colour](int32_t* p) { return tintrel_ChangeWhiteRGB(TINTREL_GUARD, colour, 1, p); });
  };
  const auto grey = [](const int32_t* in, int32_t* out) { return tintrel_GreyScale(TINTREL_GUARD, 1, in, out); };
  const auto blackWhite = [](const int32_t* in, int32_t* out) { return tintrel_BlackWhite(TINTREL_GUARD, 1, in, out); };
  const auto brighter = [](int32_t delta) {
    return
        [delta](const int32_t* in, int32_t* out) { return tintrel_ChangeBrigtness(TINTREL_GUARD, delta, 1, in, out); };
  };
  const auto saturate = [](double f) {
    return [f](const int32_t* in, int32_t* out) { return tintrel_ChangeSaturation(TINTREL_GUARD, 1, in, f, out); };
  };
  // Three different channels, so swapped ones would show, and so that +100 clamps green alone (292
  // to 255) and -100 clamps blue alone (-36 to 0).
  const int32_t p = Rgb(128, 192, 64);
  const ToneCase cases[] = {
      {"relative -1.5 is black", relative(-1.5), p, kBlack},
      {"relative -1 is black", relative(-1), p, kBlack},
      {"relative -0.99", relative(-0.99), p, 0x010100},
      {"relative -0.75", relative(-0.75), p, 0x203010},
      {"relative 0 copies the value as it is", relative(0), 0x01000000, 0x01000000},
      {"relative 0.25", relative(0.25), p, 0x9FCF6F},
      {"relative 0.999", relative(0.999), p, 0xFEFEFE},
      {"relative 1 is white", relative(1), p, kWhite},
      {"relative 1.5 is white", relative(1.5), p, kWhite},
      {"black recolouring: black becomes the colour", black(0x2050A0), kBlack, 0x2050A0},
      {"black recolouring: white stays white", black(0x2050A0), kWhite, kWhite},
      {"black recolouring with black keeps a grey whole", black(kBlack), 0x212121, 0x212121},
      {"white recolouring: white becomes the colour", white(0x2050A0), kWhite, 0x2050A0},
      {"white recolouring: black stays black", white(0x2050A0), kBlack, kBlack},
      {"white recolouring: a fifth of white", white(0x050505), 0x333333, 0x010101},
      {"grey of white", grey, kWhite, 0xFEFEFE},
      {"grey of a colour", grey, 0x123456, Grey(46)},
      {"black and white at grey 127", blackWhite, 0x808080, kBlack},
      {"black and white at grey 128", blackWhite, 0x808180, kWhite},
      {"brightness clamps at 255", brighter(100), p, Rgb(228, 255, 164)},
      {"brightness clamps at 0", brighter(-100), p, Rgb(28, 92, 0)},
      {"saturation 0.5", saturate(0.5), Rgb(128, 64, 32), Rgb(154, 58, 10)},
      {"saturation -1", saturate(-1), Rgb(128, 64, 32), Grey(75)},
  };
  for (const ToneCase& c : cases) {
    SCOPED_TRACE(c.name);
    int32_t out = kUntouched;
    ASSERT_EQ(c.filter(&c.pixel, &out), 1);
    EXPECT_EQ(out, c.expected) << std::hex << out;
  }
}

// Fractions above 1, NaN and infinite factors, and counts beyond the histogram's sum: defined
// results, nothing read or written outside the buffers (the sanitizer build checks).
TEST(TintrelTones, ArgumentsOutsideTheCallersRangesStayDefined) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // The last two values have bits set above the 24 colour bits, the first of them the sign bit.
  const std::vector<int32_t> in = {kBlack, kWhite, 0x123456, static_cast<int32_t>(0x80000000), 0x7F000000};
  const int32_t n = static_cast<int32_t>(in.size());
  struct Args {
    double strength;
    int32_t brightness;
    double saturation, low, high, gain;
  };
  const Args args[] = {
      {1, 0, 0, 1.5, 7.0, 2},           {nan, 0, nan, nan, nan, nan},
      {inf, 1 << 30, -inf, -1, 0, inf}, {1e300, -(1 << 30), 1e300, 0, 0, -5},
      {-3, 0, 0, 1e12, 1e12, 0},
  };
  for (const Args& a : args) {
    std::vector<int32_t> out(in.size(), kUntouched);
    ASSERT_EQ(tintrel_NormalizeColorsBrightSaturation(TINTREL_GUARD, a.strength, a.brightness, a.saturation, a.low,
                                                      a.high, a.gain, n, in.data(), out.data()),
              1);
    // Only the form is checked for these arguments: the bits above the three channels must be
    // clear.
    for (int32_t v : out) EXPECT_EQ(v & ~0xFFFFFF, 0);
  }
  std::vector<int32_t> out(in.size(), kUntouched);
  EXPECT_EQ(tintrel_ChangeSaturation(TINTREL_GUARD, n, in.data(), nan, out.data()), 1);
  // A NaN saturation gives black for each pixel, whatever its colour.
  EXPECT_EQ(out, std::vector<int32_t>(in.size(), kBlack));
  EXPECT_EQ(tintrel_ChangeRelativeBrigtness(TINTREL_GUARD, nan, n, in.data(), out.data()), 1);
  // A NaN factor acts like 0: the values are copied whole, top bytes included. The buffer held
  // black before, so the copy is really written.
  EXPECT_EQ(out, in);
  // Channels are not negative, so adding the smallest int32_t can't overflow; the sum clamps to 0.
  EXPECT_EQ(tintrel_ChangeBrigtness(TINTREL_GUARD, std::numeric_limits<int32_t>::min(), n, in.data(), out.data()), 1);
  EXPECT_EQ(out, std::vector<int32_t>(in.size(), kBlack));
}

}  // namespace
