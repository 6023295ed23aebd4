// Every tone export and the smoothing against straightforward versions written from their
// description, bit for bit, on seeded random pictures of odd sizes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "libs/tintrel/tintrel.h"
#include "tintrel/Pictures.h"
#include "tintrel/Reference.h"

namespace {

using namespace tintreltest;

// Runs library exports on random pictures and compares the output with what the Ref functions
// compute from the same pixels. Smoothing and normalisation are checked as whole planes, the
// simple tone filters pixel by pixel. Each test seeds its own generator, so its pictures do not
// depend on which tests ran before. A call must return 1 before its buffer is compared, and a
// scoped trace names the failing case.
struct SmoothRow {
  const char* name;
  int32_t mode;
  int32_t radius;
  double weight;
};

// The rows of the page filters' smoothing setting, and what any other setting gives.
constexpr SmoothRow kPageFilterRows[] = {
    {"sharpen 0", 0, 3, 1.35}, {"sharpen 1", 0, 2, 1.4}, {"sharpen 2", 0, 1, 1.25}, {"sharpen 3", 0, 1, 1.7},
    {"sharpen 4", 0, 1, 2.5},  {"blur 6", 1, 1, 11.0},   {"blur 7", 1, 1, 4.0},     {"blur 8", 1, 1, 1.0},
    {"blur 9", 1, 2, 1.3},     {"blur 10", 1, 3, 1.3},   {"other", 0, 1, 1.0},
};

// Odd sizes on both sides of the fast kernels' limit, and thin pictures narrower than a window.
constexpr int32_t kSizes[][2] = {{37, 41}, {31, 33}, {29, 45}, {45, 29}, {13, 7}, {1, 9}, {5, 1}, {2, 3}};

// Splits a picture into planes once and reuses them for the eleven rows; with eight sizes that
// makes 88 comparisons.
TEST(TintrelReference, SmoothMatchesDirectSums) {
  std::mt19937 rng(40);
  for (const auto& size : kSizes) {
    const TestPicture picture = RandomPicture(rng, size[0], size[1]);
    const RefPlanes planes = RefSplitPlanes(picture.pixels);
    for (const SmoothRow& row : kPageFilterRows) {
      SCOPED_TRACE(::testing::Message() << row.name << " on " << size[0] << " x " << size[1]);
      // Filled with a marker, so a pixel the export skips holds kUntouched at the comparison and
      // not a leftover from the row before.
      std::vector<int32_t> out(picture.pixels.size(), kUntouched);
      ASSERT_EQ(tintrel_Smooth(TINTREL_GUARD, row.mode, row.radius, row.weight, picture.width, picture.height,
                               picture.pixels.data(), out.data()),
                1);
      // Comparing inside EXPECT_TRUE keeps pixel values out of the failure message; the trace says
      // which row and size it was.
      EXPECT_TRUE(out == RefSmoothPlanes(row.mode, row.radius, picture.width, picture.height, planes, row.weight));
    }
  }
}

// One fraction serves both the low and the high end in the test below.
struct LevelsRow {
  double fraction;
  double maxGain;
};

// The page filters' auto-levels, contrast, brightness and saturation settings.
constexpr LevelsRow kLevelRows[] = {{0, 1.0}, {0.06, 1.2}, {0.11, 1.45}, {0.16, 1.8}};
constexpr double kStrengths[] = {1.0, 1.15, 1.35, 1.9};
constexpr int32_t kBrightnesses[] = {-50, 0, 30};
constexpr double kSaturations[] = {-1.0, -0.4, 0, 0.75, 1.25};

// Crosses the four settings tables, 4 x 4 x 3 x 5 = 240 combinations, on one picture of 33 x 35 =
// 1155 pixels.
TEST(TintrelReference, NormalisationMatchesItsDescription) {
  std::mt19937 rng(41);
  const TestPicture picture = RandomPicture(rng, 33, 35);
  const int32_t count = static_cast<int32_t>(picture.pixels.size());
  for (const LevelsRow& levels : kLevelRows) {
    for (double strength : kStrengths) {
      for (int32_t brightness : kBrightnesses) {
        for (double saturation : kSaturations) {
          SCOPED_TRACE(::testing::Message() << "fraction " << levels.fraction << " strength " << strength
                                            << " brightness " << brightness << " saturation " << saturation);
          // Filled by position: strength, brightness, saturation, low fraction, high fraction,
          // maximum gain. The export takes its values in the same order, so a change to one list
          // has to be made in the other.
          const RefNormalizeArgs args{strength,        brightness,      saturation,
                                      levels.fraction, levels.fraction, levels.maxGain};
          const RefPlanes expected = RefNormalizePlanes(picture.pixels, args);
          std::vector<int32_t> out(picture.pixels.size(), kUntouched);
          ASSERT_EQ(tintrel_NormalizeColorsBrightSaturation(TINTREL_GUARD, strength, brightness, saturation,
                                                            levels.fraction, levels.fraction, levels.maxGain, count,
                                                            picture.pixels.data(), out.data()),
                    1);
          EXPECT_TRUE(out == RefPackPlanes(expected));
        }
      }
    }
  }
}

// The combined export must equal the two reference steps run in order. The normalised planes go
// straight into the reference smoothing without being packed into pixels in between, and they are
// computed once per picture because the rows change just the smoothing.
TEST(TintrelReference, NormalisationSmoothsWithEveryPageFilterRow) {
  std::mt19937 rng(42);
  // 37 x 41 lies above the fast kernels' limit both ways, 29 x 45 in one direction, and 13 x 7 in
  // neither. In this braced list the rows decay to pointers, so size can be indexed but no longer
  // knows its length.
  for (const auto& size : {kSizes[0], kSizes[2], kSizes[4]}) {
    const TestPicture picture = RandomPicture(rng, size[0], size[1]);
    const int32_t count = static_cast<int32_t>(picture.pixels.size());
    const RefNormalizeArgs args{1.35, 20, 0.5, 0.06, 0.06, 1.2};
    const RefPlanes planes = RefNormalizePlanes(picture.pixels, args);
    for (const SmoothRow& row : kPageFilterRows) {
      SCOPED_TRACE(::testing::Message() << row.name << " on " << size[0] << " x " << size[1]);
      std::vector<int32_t> out(picture.pixels.size(), kUntouched);
      ASSERT_EQ(tintrel_NormalizeColorsBrightSaturationSmooth(
                    TINTREL_GUARD, row.mode, row.radius, row.weight, picture.width, picture.height, args.strength,
                    args.brightness, args.saturation, args.lowFraction, args.highFraction, args.maxGain, count,
                    picture.pixels.data(), out.data()),
                1);
      EXPECT_TRUE(out == RefSmoothPlanes(row.mode, row.radius, picture.width, picture.height, planes, row.weight));
    }
  }
}

// The shorter exports must act like the full normalisation with the arguments they lack held at
// fixed values: brightness and saturation 0 for NormalizeColors, saturation 0 for
// NormalizeColorsBright.
TEST(TintrelReference, ReducedNormalisationsFixTheirOtherArguments) {
  std::mt19937 rng(43);
  const TestPicture picture = RandomPicture(rng, 21, 19);
  const int32_t n = static_cast<int32_t>(picture.pixels.size());
  const int32_t* in = picture.pixels.data();
  struct Case {
    const char* name;
    RefNormalizeArgs args;
    // Takes just the output buffer; the lambdas hold n and in by reference, so a case must not
    // outlive this test's locals.
    std::function<int32_t(int32_t*)> call;
  };
  // The numbers stand twice in each entry, in args and in the call, and must be changed together.
  const Case cases[] = {
      {"NormalizeColors",
       {1.35, 0, 0, 0.11, 0.11, 1.45},
       [&](int32_t* out) { return tintrel_NormalizeColors(TINTREL_GUARD, 1.35, 0.11, 0.11, 1.45, n, in, out); }},
      {"NormalizeColorsBright",
       {1.15, -30, 0, 0.16, 0.06, 1.8},
       [&](int32_t* out) {
         // Low and high fraction differ here, 0.16 and 0.06, so this entry depends on their order.
         return tintrel_NormalizeColorsBright(TINTREL_GUARD, 1.15, -30, 0.16, 0.06, 1.8, n, in, out);
       }},
      {"Smooth form with radius 0",
       {1.9, 10, -0.6, 0.06, 0.06, 1.2},
       [&](int32_t* out) {
         // Radius 0 turns smoothing off, so the result is the plain normalisation. Width and
         // height are 0 as well, and n alone gives the number of pixels to write.
         return tintrel_NormalizeColorsBrightSaturationSmooth(TINTREL_GUARD, 1, 0, 4.0, 0, 0, 1.9, 10, -0.6, 0.06, 0.06,
                                                              1.2, n, in, out);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<int32_t> out(picture.pixels.size(), kUntouched);
    ASSERT_EQ(c.call(out.data()), 1);
    EXPECT_TRUE(out == RefPackPlanes(RefNormalizePlanes(picture.pixels, c.args)));
  }
}

// One pixel rule each: what the simple tone filters do to a pixel.
struct PixelRule {
  const char* name;
  // Runs the export on a whole picture. The wrappers give one signature to exports whose argument
  // orders differ and to those that change the buffer in place.
  std::function<int32_t(int32_t count, const int32_t* in, int32_t* out)> call;
  std::function<int32_t(int32_t pixel)> expected;
};

// Applies each rule to the source pixels one at a time and compares the list with the export's
// output.
TEST(TintrelReference, ToneFiltersMatchTheirPixelRules) {
  // The cast drops the fraction: a grey of 127.6 becomes 127, which BlackWhite turns black, where
  // rounding to 128 would give white.
  const auto truncatedGrey = [](int32_t v) { return static_cast<int32_t>(RefGrey(RefSplit(v))); };
  // The rule parameter is auto because each lambda passed in has a type of its own.
  const auto perChannel = [](int32_t v, auto rule) {
    const RefRgb c = RefSplit(v);
    return RefPack(rule(c.r), rule(c.g), rule(c.b));
  };
  // The same colour as the literal 0x28C878 in the two recolouring calls below (0x28 = 40, 0xC8 =
  // 200, 0x78 = 120); keep the three in step.
  const RefRgb colour{40, 200, 120};
  const PixelRule rules[] = {
      {"GreyScale",
       [](int32_t n, const int32_t* in, int32_t* out) { return tintrel_GreyScale(TINTREL_GUARD, n, in, out); },
       [&](int32_t v) { return truncatedGrey(v) * 0x010101; }},
      {"BlackWhite",
       [](int32_t n, const int32_t* in, int32_t* out) { return tintrel_BlackWhite(TINTREL_GUARD, n, in, out); },
       [&](int32_t v) { return truncatedGrey(v) < 128 ? 0 : 0xFFFFFF; }},
      {"ChangeSaturation 0.8",
       [](int32_t n, const int32_t* in, int32_t* out) {
         return tintrel_ChangeSaturation(TINTREL_GUARD, n, in, 0.8, out);
       },
       [](int32_t v) {
         const RefRgb c = RefSaturate(RefSplit(v), 0.8);
         return RefPack(c.r, c.g, c.b);
       }},
      {"ChangeBrigtness -70",
       [](int32_t n, const int32_t* in, int32_t* out) {
         return tintrel_ChangeBrigtness(TINTREL_GUARD, -70, n, in, out);
       },
       [&](int32_t v) { return perChannel(v, [](int32_t c) { return RefClamp(c - 70); }); }},
      {"ChangeRelativeBrigtness -0.3",
       [](int32_t n, const int32_t* in, int32_t* out) {
         return tintrel_ChangeRelativeBrigtness(TINTREL_GUARD, -0.3, n, in, out);
       },
       [&](int32_t v) { return perChannel(v, [](int32_t c) { return static_cast<int32_t>(c * (1 + -0.3)); }); }},
      {"ChangeRelativeBrigtness 0.45",
       [](int32_t n, const int32_t* in, int32_t* out) {
         return tintrel_ChangeRelativeBrigtness(TINTREL_GUARD, 0.45, n, in, out);
       },
       [&](int32_t v) {
         // Moves a channel 45 percent of the way to 255 and truncates once, after the sum: 0 gives
         // 114 (114.75) and 100 gives 169 (169.75).
         return perChannel(v, [](int32_t c) { return static_cast<int32_t>(c * (1 - 0.45) + 255 * 0.45); });
       }},
      {"ChangeBlackRGB",
       [](int32_t n, const int32_t* in, int32_t* out) {
         // This export recolours the buffer it is given, so the source is copied there first and
         // the shared picture stays unchanged for the next rule.
         std::copy(in, in + n, out);
         return tintrel_ChangeBlackRGB(TINTREL_GUARD, 0x28C878, n, out);
       },
       [&](int32_t v) {
         const RefRgb c = RefSplit(v);
         // Brightness as a share of white, whose channels sum to 3 x 255 = 765: 0 for black, 1 for
         // white.
         const double t = (c.r + c.g + c.b) / 765.0;
         // Black becomes the colour itself and white stays white. Only the added part is
         // truncated: for a channel sum of 382, t is about 0.499, so red 40 gains 107 (107.36) and
         // becomes 147.
         const auto channel = [t](int32_t k) { return k + static_cast<int32_t>((255 - k) * t); };
         return RefPack(channel(colour.r), channel(colour.g), channel(colour.b));
       }},
      {"ChangeWhiteRGB",
       [](int32_t n, const int32_t* in, int32_t* out) {
         std::copy(in, in + n, out);
         return tintrel_ChangeWhiteRGB(TINTREL_GUARD, 0x28C878, n, out);
       },
       [&](int32_t v) {
         const RefRgb c = RefSplit(v);
         const double t = (c.r + c.g + c.b) / 765.0;
         // The opposite end: white becomes the colour and black stays black. With a channel sum of
         // 382, red 40 gives 19 (19.97) and green 200 gives 99 (99.87).
         const auto channel = [t](int32_t k) { return static_cast<int32_t>(k * t); };
         return RefPack(channel(colour.r), channel(colour.g), channel(colour.b));
       }},
  };
  std::mt19937 rng(44);
  const TestPicture picture = RandomPicture(rng, 57, 23);
  const int32_t n = static_cast<int32_t>(picture.pixels.size());
  for (const PixelRule& rule : rules) {
    SCOPED_TRACE(rule.name);
    std::vector<int32_t> out(picture.pixels.size(), kUntouched);
    ASSERT_EQ(rule.call(n, picture.pixels.data(), out.data()), 1);
    std::vector<int32_t> expected;
    for (int32_t v : picture.pixels) expected.push_back(rule.expected(v));
    EXPECT_TRUE(out == expected);
  }
}

}  // namespace
