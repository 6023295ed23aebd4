// The tone filters and the smoothing of the optimised library against the copy built without
// optimisation: the same bytes from every export, on random pictures and at the edges of every
// argument's range. The copy is built where the library's optimisation options are set.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/libraries/TintrelLibrary.h"
#include "tintrel/Pictures.h"
#include "tintrel/Reference.h"

namespace {

using namespace tintreltest;

// Loads two builds of the library and checks that they agree, without saying what the right pixels
// are. ToneCalls turns one number, a mode and a radius into a list of named calls, and the test
// runs each on both builds with the same picture and separate output buffers. Return values and
// pixels must both match.
struct ToneCall {
  const char* name;
  // One call on a w x h picture; in-place exports copy the source into out first.
  std::function<std::optional<int32_t>(platform::TintrelLibrary&, const TestPicture&, int32_t*)> call;
};

// Spreads x over the arguments of the exports, with factors that bring 0 to 1 into a suitable span
// for each; values outside that push the arguments further out. The lambdas capture by value, so
// the list stays usable after this function returns.
std::vector<ToneCall> ToneCalls(double x, int32_t mode, int32_t radius) {
  using Lib = platform::TintrelLibrary;
  const auto n = [](const TestPicture& p) { return static_cast<int32_t>(p.pixels.size()); };
  return {
      {"NormalizeColorsBrightSaturationSmooth",
       [=](Lib& t, const TestPicture& p, int32_t* out) {
         return t.NormalizeColorsBrightSaturationSmooth(mode, radius, x * 4, p.width, p.height, 1 + x, 10, x - 0.5,
                                                        x / 4, x / 5, 1 + x, n(p), p.pixels.data(), out);
       }},
      {"NormalizeColors",
       [=](Lib& t, const TestPicture& p, int32_t* out) {
         return t.NormalizeColors(1.9 - x, x / 3, x / 6, 1.45, n(p), p.pixels.data(), out);
       }},
      {"NormalizeColorsBright",
       [=](Lib& t, const TestPicture& p, int32_t* out) {
         return t.NormalizeColorsBright(1.15, -40, x / 5, x / 7, 1.8, n(p), p.pixels.data(), out);
       }},
      {"GreyScale",
       [=](Lib& t, const TestPicture& p, int32_t* out) { return t.GreyScale(n(p), p.pixels.data(), out); }},
      {"BlackWhite",
       [=](Lib& t, const TestPicture& p, int32_t* out) { return t.BlackWhite(n(p), p.pixels.data(), out); }},
      {"ChangeSaturation", [=](Lib& t, const TestPicture& p,
                               int32_t* out) { return t.ChangeSaturation(n(p), p.pixels.data(), 2 * x - 1, out); }},
      {"ChangeRelativeBrigtness",
       [=](Lib& t, const TestPicture& p, int32_t* out) {
         // Maps 0 to 1 onto -1 to 1, so random rounds both darken and brighten.
         return t.ChangeRelativeBrigtness(2 * x - 1, n(p), p.pixels.data(), out);
       }},
      {"ChangeBrigtness",
       [=](Lib& t, const TestPicture& p, int32_t* out) {
         // Converting NaN to an integer is undefined in C++, so it is replaced by 0 first.
         // Otherwise 0 to 1 gives -150 to 150, and 7 gives 1950.
         const int32_t delta = std::isnan(x) ? 0 : static_cast<int32_t>(x * 300) - 150;
         return t.ChangeBrigtness(delta, n(p), p.pixels.data(), out);
       }},
      {"ChangeBlackRGB",
       [=](Lib& t, const TestPicture& p, int32_t* out) {
         std::copy(p.pixels.begin(), p.pixels.end(), out);
         return t.ChangeBlackRGB(p.pixels[0], n(p), out);
       }},
      {"ChangeWhiteRGB",
       [=](Lib& t, const TestPicture& p, int32_t* out) {
         std::copy(p.pixels.begin(), p.pixels.end(), out);
         // The remainder keeps the index valid for a 1 x 1 picture, where 1 % 1 is 0; larger
         // pictures use their second pixel as the colour.
         return t.ChangeWhiteRGB(p.pixels[1 % p.pixels.size()], n(p), out);
       }},
      {"Smooth",
       [=](Lib& t, const TestPicture& p, int32_t* out) {
         // Weights from 1 to 11 for x from 0 to 1, and -29 for x = -3.
         return t.Smooth(mode, radius, 1 + x * 10, p.width, p.height, p.pixels.data(), out);
       }},
  };
}

TEST(TintrelOptimisation, ToneFiltersGiveTheBytesOfAnUnoptimisedBuild) {
#ifndef TINTREL_O0_LIBRARY
  GTEST_SKIP() << "no copy of the library built without optimisation";
#else
  // The macros hold full file paths, while the loader takes a file name and a folder separately.
  const auto folder = [](const char* file) { return std::filesystem::path(file).parent_path().string(); };
  platform::TintrelLibrary fast(platform::TintrelLibrary::kFileName, folder(TINTREL_BUILT_LIBRARY));
  platform::TintrelLibrary plain("libtintrel_O0.so", folder(TINTREL_O0_LIBRARY));
  ASSERT_FALSE(fast.IsMissing()) << fast.Problem();
  ASSERT_FALSE(plain.IsMissing()) << plain.Problem();
  std::mt19937 rng(40);
  // Random rounds, then the callers' extremes and values beyond them.
  std::vector<double> xs;
  // Dividing by 999 makes both 0 and 1 reachable.
  for (int round = 0; round < 24; ++round) xs.push_back((rng() % 1000) / 999.0);
  xs.insert(xs.end(), {0.0, 1.0, -3.0, 7.0, std::numeric_limits<double>::quiet_NaN()});
  for (size_t round = 0; round < xs.size(); ++round) {
    const int32_t width = 1 + static_cast<int32_t>(rng() % 70);
    const int32_t height = 1 + static_cast<int32_t>(rng() % 70);
    const TestPicture picture = RandomPicture(rng, width, height);
    // Gives -1, 0 or 1. The cast comes before the subtraction because the generator's type is
    // unsigned and 0 - 1 would wrap.
    const int32_t mode = static_cast<int32_t>(rng() % 3) - 1;
    // Rounds 6, 13, 20 and 27 use radius 25, above the limit of 20; the others draw 0 to 4.
    const int32_t radius = round % 7 == 6 ? 25 : static_cast<int32_t>(rng() % 5);
    for (const ToneCall& c : ToneCalls(xs[round], mode, radius)) {
      SCOPED_TRACE(::testing::Message() << c.name << ", round " << round << ", " << width << " x " << height
                                        << ", mode " << mode << ", radius " << radius);
      std::vector<int32_t> a(picture.pixels.size(), kUntouched);
      std::vector<int32_t> b(picture.pixels.size(), kUntouched);
      // The results are compared with each other and not with 1, so a call that both builds refuse
      // in the same way also passes.
      EXPECT_EQ(c.call(fast, picture, a.data()), c.call(plain, picture, b.data()));
      EXPECT_TRUE(a == b);
    }
  }
#endif
}

}  // namespace
