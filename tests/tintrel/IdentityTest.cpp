// The library is built with -O3; a copy built with -O0 must give the same bytes from every
// export, on pictures of random sizes and contents (margins, noise, odd top bytes).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/libraries/TintrelLibrary.h"
#include "support/TestFolders.h"
#include "tintrel/Pictures.h"

namespace {

using namespace tintreltest;

// A page with margins of one colour around noise; now and then any 32-bit value at all.
TestPicture RandomPage(std::mt19937& rng) {
  // Gives 0 to n - 1, and n must be at least 1 because of the modulo. The generator is captured by
  // reference, so each draw moves the caller's sequence on.
  auto below = [&rng](int32_t n) { return static_cast<int32_t>(rng() % static_cast<uint32_t>(n)); };
  const int32_t width = 1 + below(400), height = 1 + below(400);
  TestPicture page = Filled(width, height, below(2) ? kWhite : below(0x1000000));
  // The + 1 keeps the argument above zero for pictures narrower or lower than three pixels. For a
  // width of 400 the left margin is 0 to 133.
  const int32_t left = below(width / 3 + 1), top = below(height / 3 + 1);
  const bool anyValue = below(5) == 0;
  // The end is drawn anew at each test of the condition, here and in the inner loop, so rows end
  // at uneven places and the number of draws varies from page to page.
  for (int32_t y = top; y < height - below(height / 3 + 1); ++y) {
    for (int32_t x = left; x < width - below(4); ++x)
      page.At(x, y) = static_cast<int32_t>(anyValue ? rng() : rng() & 0xFFFFFF);
  }
  return page;
}

TEST(TintrelOptimisation, EveryExportGivesTheBytesOfAnUnoptimisedBuild) {
  platform::TintrelLibrary fast(platform::TintrelLibrary::kFileName, pmtest::FolderOf(TINTREL_BUILT_LIBRARY));
  platform::TintrelLibrary plain("libtintrel_O0.so", pmtest::FolderOf(TINTREL_O0_LIBRARY));
  ASSERT_FALSE(fast.IsMissing()) << fast.Problem();
  ASSERT_FALSE(plain.IsMissing()) << plain.Problem();
  // If both names led to the same file, the comparison would hold without showing anything.
  ASSERT_NE(fast.LoadedPath(), plain.LoadedPath());
  EXPECT_EQ(fast.TestLibrary(), plain.TestLibrary());
  EXPECT_EQ(fast.GetVersion(), plain.GetVersion());

  // The fixed seed repeats the same sequence of pages and arguments in each run, so a failing
  // round can be reproduced.
  std::mt19937 rng(17);
  for (int round = 0; round < 60; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const TestPicture page = RandomPage(rng);
    const int32_t w = page.width, h = page.height;
    const size_t n = page.pixels.size();
    const int32_t* source = page.pixels.data();
    // Taken from the page itself, so at least one pixel equals the key. The page has at least one
    // pixel, which keeps the modulo valid.
    const int32_t key = page.pixels[rng() % n];
    const double extent = (rng() % 1200) / 1000.0;
    const int32_t strength = static_cast<int32_t>(rng() % 256);
    // The range follows the longer side, so the position can lie beyond the shorter one.
    const int32_t spine = static_cast<int32_t>(rng() % static_cast<uint32_t>(std::max(w, h)));
    const int32_t amount = static_cast<int32_t>(rng() % 511) - 255;

    // Fields that an export does not set keep their starting values in both runs and so compare
    // equal.
    struct Run {
      std::optional<int32_t> result;
      std::vector<int32_t> out;
      int32_t outWidth = -1, outHeight = -1;
    };
    // One export on one copy; every run starts from the same untouched buffer.
    auto run = [&](platform::TintrelLibrary& lib, int which) {
      Run r{std::nullopt, std::vector<int32_t>(n, kUntouched)};
      switch (which) {
        case 0:
        case 1:
        case 2:
          r.result = lib.Rotate(static_cast<tintrel_rotate_type>(which + 1), w, h, source, r.out.data());
          break;
        case 3:
          r.result = lib.CropMarg(w, h, source, 0.003, 0.1, 10, 4, 2, 0.02, 0.06, 1500, 3, &r.outWidth, &r.outHeight,
                                  r.out.data());
          break;
        case 4:
          // There is no pixel output here; the colour is in the result and `out` stays at its
          // fill.
          r.result = lib.AverageBackColour(0.01 + (rng() % 100) / 1000.0, 0.0, 1.1, w, h, source);
          break;
        case 5:
        case 6:
          r.result = lib.FlipMoreBrightness(key, which == 5 ? TINTREL_FLIP_UPSIDE_DOWN : TINTREL_FLIP_MIRROR, amount, w,
                                            h, source, r.out.data());
          break;
        case 9: {
          const std::vector<int32_t> reversed(page.pixels.rbegin(), page.pixels.rend());
          // Dividing by 999 lets the fraction reach both 0 and exactly 1.
          r.result =
              lib.Swapping((rng() % 1000) / 999.0, static_cast<int32_t>(n), source, reversed.data(), r.out.data());
          break;
        }
        case 10:
          r.result = lib.FadeToColour((rng() % 1000) / 999.0, static_cast<int32_t>(n), source, key, r.out.data());
          break;
        case 11:
          r.result = lib.Pixelate(static_cast<int32_t>(rng() % 40), w, h, source, r.out.data());
          break;
        case 12: {
          std::vector<double> radius(n), angle(n);
          std::vector<int32_t> mask(n);
          // The tables must be filled before Desaguelate reads them. Each copy uses its own
          // tables, so a difference in them can also carry into the pixels.
          r.result = lib.ComputeModuleAndAngle(w, h, radius.data(), angle.data());
          const auto result = lib.Desaguelate((rng() % 1000) / 999.0, 2, rng() % 2 ? 1 : -1, w, h, key, radius.data(),
                                              angle.data(), source, r.out.data(), mask.data());
          // One field has to stand for two calls: equal results are kept, differing ones become
          // nullopt.
          if (result != r.result) r.result = std::nullopt;
          // The mask and the tables' bits must match as well.
          r.out.insert(r.out.end(), mask.begin(), mask.end());
          for (const std::vector<double>* table : {&radius, &angle}) {
            const size_t at = r.out.size();
            // A double takes two 32-bit slots, so each table adds 2 * n values and `out` ends with
            // 6 * n. Copying the bytes compares exact bits, where 0.0 and -0.0 differ.
            r.out.resize(at + 2 * n);
            std::memcpy(r.out.data() + at, table->data(), n * sizeof(double));
          }
          break;
        }
        default:
          // Exports 7 and 8 end up here. AddShadow works in place, so the buffer must start as the
          // page and not as the fill.
          r.out = page.pixels;
          r.result = lib.AddShadow(w, h, spine, which == 7, strength, extent, r.out.data());
          break;
      }
      return r;
    };
    for (int which = 0; which <= 12; ++which) {
      SCOPED_TRACE("export " + std::to_string(which));
      // Several cases draw arguments inside `run`. Restoring the saved state gives the second copy
      // the same draws, and afterwards the generator stands where the first run left it.
      const std::mt19937 before = rng;
      const Run a = run(fast, which);
      rng = before;  // the same arguments for the second copy
      const Run b = run(plain, which);
      EXPECT_EQ(a.result, b.result);
      EXPECT_EQ(a.outWidth, b.outWidth);
      EXPECT_EQ(a.outHeight, b.outHeight);
      EXPECT_TRUE(a.out == b.out);
    }
  }
}

}  // namespace
