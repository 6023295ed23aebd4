// Blurring and sharpening: the weight table, the window cut at the edges, the fast 3 x 3 kernels
// and their border, and the weight sums that could divide by zero or leave 32 bits.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <vector>

#include "libs/tintrel/tintrel.h"
#include "tintrel/Pictures.h"

namespace {

using namespace tintreltest;

constexpr int32_t kBlur = 1;
constexpr int32_t kSharpen = 0;

std::vector<int32_t> Smoothed(const TestPicture& picture, int32_t mode, int32_t radius, double weight) {
  std::vector<int32_t> out(picture.pixels.size(), kUntouched);
  EXPECT_EQ(tintrel_Smooth(TINTREL_GUARD, mode, radius, weight, picture.width, picture.height, picture.pixels.data(),
                           out.data()),
            1);
  return out;
}

// Grey noise, 0x00RRGGBB only, so a copy reads back as the same values.
TestPicture Noise(int32_t width, int32_t height, uint32_t seed) {
  std::mt19937 rng(seed);
  TestPicture picture = Filled(width, height, 0);
  for (int32_t& v : picture.pixels) v = static_cast<int32_t>(rng() & 0xFFFFFF);
  return picture;
}

int32_t At(const std::vector<int32_t>& pixels, int32_t width, int32_t x, int32_t y) {
  return pixels[static_cast<size_t>(y) * width + x];
}

TEST(TintrelSmooth, WeightTableFollowsTheManhattanDistance) {
  // Weight 1.3, radius 3: c = 4, 3, 2, 2, 1, 1, 1 for distances 0..6; an inner window sums to 80.
  TestPicture picture = Filled(15, 15, kBlack);
  picture.At(7, 7) = kWhite;
  const std::vector<int32_t> out = Smoothed(picture, kBlur, 3, 1.3);
  const int32_t table[] = {4, 3, 2, 2, 1, 1, 1};
  const int32_t offsets[][2] = {{0, 0}, {1, 0}, {0, 2}, {-3, 0}, {3, 1}, {-2, -3}, {3, 3}};
  for (const auto& offset : offsets) {
    const int32_t distance = std::abs(offset[0]) + std::abs(offset[1]);
    SCOPED_TRACE(::testing::Message() << "distance " << distance);
    EXPECT_EQ(At(out, 15, 7 + offset[0], 7 + offset[1]), Grey(255 * table[distance] / 80));
  }
  EXPECT_EQ(At(out, 15, 11, 10), kBlack);  // beyond the window
}

struct RadiusCase {
  const char* name;
  int32_t mode;
  int32_t radius;
  int32_t sameAsRadius;  // -1: the picture itself
};

TEST(TintrelSmooth, RadiusIsLimitedToZeroThroughTwenty) {
  const TestPicture picture = Noise(45, 43, 3);
  const RadiusCase cases[] = {
      {"blur radius 0 copies", kBlur, 0, -1},           {"sharpen radius 0 copies", kSharpen, 0, -1},
      {"negative mode radius 0 copies", -2, 0, -1},     {"negative radius copies", kBlur, -1, -1},
      {"radius 25 is radius 20 (blur)", kBlur, 25, 20}, {"radius 25 is radius 20 (sharpen)", kSharpen, 25, 20},
  };
  for (const RadiusCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<int32_t> expected =
        c.sameAsRadius < 0 ? picture.pixels : Smoothed(picture, c.mode, c.sameAsRadius, 1.3);
    EXPECT_TRUE(Smoothed(picture, c.mode, c.radius, 1.3) == expected);
  }
}

bool BorderKept(const TestPicture& picture, const std::vector<int32_t>& out) {
  for (int32_t y = 0; y < picture.height; ++y) {
    for (int32_t x = 0; x < picture.width; ++x) {
      const bool border = x == 0 || y == 0 || x == picture.width - 1 || y == picture.height - 1;
      if (border && At(out, picture.width, x, y) != picture.At(x, y)) return false;
    }
  }
  return true;
}

TEST(TintrelSmooth, FastKernelsOnlyAboveThirtyPixelsEachWay) {
  struct Case {
    const char* name;
    int32_t width, height, mode;
    bool borderKept;
  };
  const Case cases[] = {
      {"31 x 31 blur keeps its border", 31, 31, kBlur, true},
      {"31 x 31 sharpen keeps its border", 31, 31, kSharpen, true},
      {"30 x 100 blur smooths it", 30, 100, kBlur, false},
      {"100 x 30 sharpen smooths it", 100, 30, kSharpen, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TestPicture picture = Noise(c.width, c.height, 5);
    const std::vector<int32_t> out = Smoothed(picture, c.mode, 1, 1.0);
    EXPECT_EQ(BorderKept(picture, out), c.borderKept);
    EXPECT_NE(At(out, c.width, 10, 10), picture.At(10, 10));
  }
}

// The mean of the block from (x0, y0), w x h, truncated, in every channel.
int32_t BlockMean(const TestPicture& picture, int32_t x0, int32_t y0, int32_t w, int32_t h) {
  int32_t sums[3] = {0, 0, 0};
  for (int32_t y = y0; y < y0 + h; ++y) {
    for (int32_t x = x0; x < x0 + w; ++x) {
      const int32_t v = picture.At(x, y);
      sums[0] += (v >> 16) & 0xFF;
      sums[1] += (v >> 8) & 0xFF;
      sums[2] += v & 0xFF;
    }
  }
  const int32_t n = w * h;
  return ((sums[0] / n) << 16) | ((sums[1] / n) << 8) | (sums[2] / n);
}

TEST(TintrelSmooth, WeightOneBlurIsThePlainMean) {
  struct Case {
    const char* name;
    int32_t width, height, x, y;  // the pixel looked at
    int32_t x0, y0, w, h;         // the block it should average
  };
  const Case cases[] = {
      {"fast kernel inside", 40, 40, 17, 23, 16, 22, 3, 3},
      {"general kernel inside", 12, 9, 5, 4, 4, 3, 3, 3},
      {"corner of a small picture", 12, 9, 0, 0, 0, 0, 2, 2},
      {"far corner of a small picture", 12, 9, 11, 8, 10, 7, 2, 2},
      {"edge of a small picture", 12, 9, 6, 0, 5, 0, 3, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TestPicture picture = Noise(c.width, c.height, 7);
    const std::vector<int32_t> out = Smoothed(picture, kBlur, 1, 1.0);
    EXPECT_EQ(At(out, c.width, c.x, c.y), BlockMean(picture, c.x0, c.y0, c.w, c.h));
  }
}

TEST(TintrelSmooth, SharpeningFlatAreasAndALoneBrightPixel) {
  struct Case {
    const char* name;
    int32_t side;  // 40: the fast kernel; 9: the general one
    double weight;
    int32_t dark, bright, expected;  // the lone pixel's channel value after sharpening
  };
  const Case cases[] = {
      {"fast: 9v - 8d", 40, 1.0, 20, 30, 110},
      {"fast: clamped at 255", 40, 1.0, 20, 100, 255},
      {"fast: clamped at 0", 40, 1.0, 40, 10, 0},
      {"general: 9v - 8d", 9, 1.0, 20, 30, 110},
      {"general: clamped at 255", 9, 1.0, 20, 100, 255},
      {"fast, weight 2.5: (21v - 8d) / 13", 40, 2.5, 20, 30, 36},
      {"general, weight 1.7, flat stays flat", 9, 1.7, 90, 90, 90},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestPicture picture = Filled(c.side, c.side, Grey(c.dark));
    picture.At(4, 5) = Grey(c.bright);
    const std::vector<int32_t> out = Smoothed(picture, kSharpen, 1, c.weight);
    EXPECT_EQ(At(out, c.side, 4, 5), Grey(c.expected));
    // Far from the pixel the area is flat and stays as it was.
    EXPECT_EQ(At(out, c.side, 7, 1), Grey(c.dark));
  }
}

TEST(TintrelSmooth, GeneralKernelSharpensLikeTheFastOneInside) {
  const TestPicture large = Noise(40, 40, 11);
  const TestPicture cut{40, 30, Cut(large, 0, 0, 40, 30)};  // too low for the fast kernel
  // Below 2 every neighbour weighs 1 in both; at 2 the general kernel's edge neighbours weigh 2.
  for (double weight : {1.0, 1.25, 1.5, 1.7, 1.999}) {
    SCOPED_TRACE(::testing::Message() << "weight " << weight);
    const std::vector<int32_t> fast = Smoothed(large, kSharpen, 1, weight);
    const std::vector<int32_t> general = Smoothed(cut, kSharpen, 1, weight);
    for (int32_t y = 1; y < 29; ++y) {
      for (int32_t x = 1; x < 39; ++x) ASSERT_EQ(At(general, 40, x, y), At(fast, 40, x, y)) << x << ", " << y;
    }
  }
}

// Weights below 1 can make a weight sum 0: those pixels keep their own value.
TEST(TintrelSmooth, ZeroWeightSumsKeepThePixel) {
  struct Case {
    const char* name;
    int32_t width, height, mode;
    double weight;
    bool cornersChange;
  };
  const Case cases[] = {
      {"blur of a one-pixel-high picture, weight 0.5", 5, 1, kBlur, 0.5, false},
      {"fast blur with k + 8 = 0", 40, 40, kBlur, -8.5, false},
      {"fast sharpen with k - 8 = 0", 40, 40, kSharpen, 0.875, false},
      {"general sharpen with o + v = 0 but at the corners", 10, 10, kSharpen, 0.7, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TestPicture picture = Noise(c.width, c.height, 13);
    const std::vector<int32_t> out = Smoothed(picture, c.mode, 1, c.weight);
    for (int32_t y = 0; y < c.height; ++y) {
      for (int32_t x = 0; x < c.width; ++x) {
        const bool corner = (x == 0 || x == c.width - 1) && (y == 0 || y == c.height - 1);
        if (c.cornersChange && corner) continue;
        ASSERT_EQ(At(out, c.width, x, y), picture.At(x, y)) << x << ", " << y;
      }
    }
  }
}

// Weights and radii beyond the callers' ranges: sums too large for 32 bits are summed exactly, so a
// flat area still comes back flat; NaN, negative and huge weights give pixels, never a trap.
TEST(TintrelSmooth, LargeWeightsSumExactly) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* name;
    int32_t side, mode, radius;
    double weight;
  };
  const Case flat[] = {
      {"blur radius 20 weight 11", 45, kBlur, 20, 11},     {"sharpen radius 20 weight 11", 45, kSharpen, 20, 11},
      {"sharpen radius 3 weight 11", 20, kSharpen, 3, 11}, {"fast blur weight 1e9", 40, kBlur, 1, 1e9},
      {"fast sharpen weight 1e9", 40, kSharpen, 1, 1e9},   {"neighbour mean, negative mode", 20, -1, 2, 3},
  };
  for (const Case& c : flat) {
    SCOPED_TRACE(c.name);
    const TestPicture picture = Filled(c.side, c.side, 0x3C7AB4);
    EXPECT_TRUE(Smoothed(picture, c.mode, c.radius, c.weight) == picture.pixels);
  }
  const Case odd[] = {
      {"NaN weight, general", 20, kSharpen, 2, nan},        {"NaN weight, fast", 40, kSharpen, 1, nan},
      {"negative weight, general", 20, kBlur, 3, -3.0},     {"negative weight, fast", 40, kBlur, 1, -3.0},
      {"tiny weight, radius 20", 45, kSharpen, 20, 1e-300},
  };
  for (const Case& c : odd) {
    SCOPED_TRACE(c.name);
    for (int32_t v : Smoothed(Noise(c.side, c.side, 17), c.mode, c.radius, c.weight)) ASSERT_EQ(v & ~0xFFFFFF, 0);
  }
}

}  // namespace
