// The border colour of a page, without outliers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "libs/tintrel/tintrel.h"
#include "tintrel/Pictures.h"
#include "tintrel/Reference.h"

namespace {

using namespace tintreltest;

int32_t BackColour(const TestPicture& page, double band, double inset, double factor) {
  return tintrel_AverageBackColour(TINTREL_GUARD, band, inset, factor, page.width, page.height, page.pixels.data());
}

// Band 0.01 and inset 0.0001 of a 100 x 100 page: the one-pixel ring just inside a one-pixel
// inset, 388 pixels. Paints that ring with `ring` and everything else with `rest`.
TestPicture RingPage(int32_t ring, int32_t rest) {
  TestPicture page = Filled(100, 100, rest);
  for (int32_t i = 1; i <= 98; ++i) {
    page.At(i, 1) = ring;
    page.At(i, 98) = ring;
    page.At(1, i) = ring;
    page.At(98, i) = ring;
  }
  return page;
}

TEST(TintrelAverageBackColour, UsesExactlyTheRing) {
  // Any pixel outside the ring, or one missing from it, would pull the mean below 200.
  EXPECT_EQ(BackColour(RingPage(Grey(200), kBlack), 0.01, 0.0001, 1.1), Grey(200));
}

TEST(TintrelAverageBackColour, DarkSpecksLeaveWhiteBorderWhite) {
  TestPicture page = RingPage(kWhite, kWhite);
  page.At(10, 1) = kBlack;
  page.At(1, 50) = kBlack;
  page.At(98, 98) = kBlack;
  EXPECT_EQ(BackColour(page, 0.01, 0.0001, 1.1), kWhite);
}

TEST(TintrelAverageBackColour, ReadsRingOfTopByteFFLikeZero) {
  EXPECT_EQ(BackColour(RingPage(static_cast<int32_t>(0xFF406080u), kBlack), 0.01, 0.0001, 1.1), 0x406080);
}

TEST(TintrelAverageBackColour, ReturnsZeroWhenRingDoesNotFit) {
  struct Case {
    const char* name;
    int32_t size;
    double band, inset;
  };
  const Case cases[] = {
      {"band and inset above half", 100, 0.3, 0.3},
      {"both raised to one pixel on 3 x 3", 3, 0.1, 0.1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(BackColour(Filled(c.size, c.size, kWhite), c.band, c.inset, 1.1), 0);
  }
}

TEST(TintrelAverageBackColour, FactorKeepingNothingGivesRingMean) {
  // A checkered ring: every pixel lies exactly at the mean distance, so a factor below 1 keeps
  // none of them; the mean of the whole ring (127.5, truncated) is the answer.
  TestPicture page = RingPage(kWhite, kWhite);
  for (int32_t y = 0; y < 100; ++y) {
    for (int32_t x = 0; x < 100; ++x) {
      if ((x + y) % 2 == 0) page.At(x, y) = kBlack;
    }
  }
  EXPECT_EQ(BackColour(page, 0.01, 0.0001, 0.5), Grey(127));
}

TEST(TintrelAverageBackColour, NegativeInsetStaysInsidePicture) {
  EXPECT_EQ(BackColour(Filled(20, 20, 0x336699), 0.1, -0.3, 1.1), 0x336699);
}

// The border colour from its description, for rings that fit: the ring's pixels in reading
// order, the channel means, the squared distances from them added one by one, and the mean of
// the pixels within `factor` times their mean (the whole ring's when none is).
class DescribedRing {
 public:
  DescribedRing(const TestPicture& page, double band, double inset) : page_(page) {
    const int32_t shorter = std::min(page.width, page.height);
    inset_ = static_cast<int32_t>(shorter * inset);
    if (inset_ <= 0) inset_ = inset > 0 ? 1 : 0;
    band_ = std::max(1, static_cast<int32_t>(shorter * band));
    Mean all;
    ForEach([&](const RefRgb& c) { all.Add(c); });
    mean_ = all.Divided();
    ForEach([&](const RefRgb& c) { total_ += Distance(c); });
  }

  int32_t Colour(double factor) const {
    const double limit = factor * (total_ * (1.0 / mean_.n));
    Mean kept;
    ForEach([&](const RefRgb& c) {
      if (Distance(c) <= limit) kept.Add(c);
    });
    const Mean answer = kept.n > 0 ? kept.Divided() : mean_;
    return RefPack(static_cast<int32_t>(answer.r), static_cast<int32_t>(answer.g), static_cast<int32_t>(answer.b));
  }

  // Factors within `steps` roundings of the one that puts `colour` exactly at the limit, where
  // the roundings of the distances' sum decide which side it falls on.
  std::vector<double> FactorsAroundLimitOf(int32_t colour, int32_t steps) const {
    const double exact = Distance(RefSplit(colour)) / (total_ * (1.0 / mean_.n));
    std::vector<double> factors;
    for (int32_t k = -steps; k <= steps; ++k) factors.push_back(exact * (1 + k * 0x1p-52));
    return factors;
  }

 private:
  struct Mean {
    double r = 0, g = 0, b = 0, n = 0;
    void Add(const RefRgb& c) { r += c.r, g += c.g, b += c.b, n += 1; }
    Mean Divided() const {
      const double scale = 1.0 / n;
      return {r * scale, g * scale, b * scale, n};
    }
  };

  template <typename Visit>
  void ForEach(Visit visit) const {
    const int32_t a = inset_, l = band_, w = page_.width, h = page_.height;
    for (int32_t y = a; y < h - a; ++y) {
      for (int32_t x = a; x < w - a; ++x) {
        const bool inside = x >= a + l && x < w - a - l && y >= a + l && y < h - a - l;
        if (!inside) visit(RefSplit(page_.At(x, y)));
      }
    }
  }

  double Distance(const RefRgb& c) const {
    const double dr = c.r - mean_.r, dg = c.g - mean_.g, db = c.b - mean_.b;
    return dr * dr + dg * dg + db * db;
  }

  const TestPicture& page_;
  int32_t inset_ = 0, band_ = 0;
  Mean mean_;
  double total_ = 0;
};

// A white page of scanner noise (every channel 240 to 255) with dark specks, and a dark middle
// when asked.
TestPicture NoisyWhitePage(std::mt19937& rng, int32_t width, int32_t height, bool darkMiddle) {
  TestPicture page = Filled(width, height, 0);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      const uint32_t roll = rng();
      const bool middle = darkMiddle && x > width / 4 && x < width * 3 / 4 && y > height / 4 && y < height * 3 / 4;
      page.At(x, y) = (roll & 0xFF000000u) < 0x01000000u || middle ? static_cast<int32_t>(roll & 0x3F3F3F)
                                                                   : static_cast<int32_t>(0xF0F0F0 | (roll & 0x0F0F0F));
    }
  }
  return page;
}

// Pixels near the outlier limit fall on the side the described order of additions puts them,
// whatever the picture's size and the ring's shape.
TEST(TintrelAverageBackColour, MatchesItsDescriptionBitForBit) {
  std::mt19937 rng(20261212);
  TestPicture checkered = Filled(64, 48, kWhite);
  for (int32_t y = 0; y < 48; ++y) {
    for (int32_t x = (y % 2); x < 64; x += 2) checkered.At(x, y) = 0x102030;
  }
  TestPicture twoColours = Filled(301, 211, 0x808080);
  for (int32_t y = 0; y < 211; y += 7) {
    for (int32_t x = 0; x < 301; ++x) twoColours.At(x, y) = 0x818283;
  }
  const TestPicture brown = Filled(37, 23, 0x7F3A11);
  // A one-pixel ring of 98 pixels: 255 * 98 times 1 / 98 is not 255 in doubles.
  const TestPicture white = Filled(26, 25, kWhite);
  const TestPicture noise = RandomPicture(rng, 257, 131);
  const TestPicture smallNoise = RandomPicture(rng, 56, 8);
  TestPicture mostlyOne = Filled(61, 28, 0x3A7C19);
  for (int32_t& v : mostlyOne.pixels) {
    if (rng() % 3 == 0) v = 0xC0F0E0;
  }
  const TestPicture scan = NoisyWhitePage(rng, 997, 1409, true);
  // The whole page as the ring: 18 million bright pixels, whose count times their sum of
  // squares passes 2^64.
  const TestPicture big = NoisyWhitePage(rng, 5000, 3600, false);
  const double inf = std::numeric_limits<double>::infinity();
  const std::vector<double> aroundTheFirstColour = DescribedRing(mostlyOne, 0.5, 0).FactorsAroundLimitOf(0x3A7C19, 40);
  const std::vector<double> aroundANoisePixel =
      DescribedRing(smallNoise, 0.5, 0).FactorsAroundLimitOf(smallNoise.At(10, 3), 40);
  const std::vector<double> aroundAScanPixel =
      DescribedRing(scan, 0.01, 0.008).FactorsAroundLimitOf(scan.At(20, 20), 40);
  struct Case {
    const char* name;
    const TestPicture& page;
    double band, inset;
    std::vector<double> factors;
  };
  const Case cases[] = {
      {"one colour, every pixel at the limit", brown, 0.1, 0.05, {1.0, 1.1, 0.5}},
      {"white, its mean one rounding off", white, 0.01, 0.0, {1.0, 1.1, 0.5}},
      {"checkered ring, every pixel at the mean distance", checkered, 0.06, 0.03, {1.0, 0.999999, 1.000001}},
      {"rows of a near colour", twoColours, 0.013, 0.007, {1.0, 1.1, 7.0, 7.1, 6.9}},
      {"noise with odd top bytes, odd ring", noise, 0.037, 0.013, {0.5, 1.0, 1.1, 2.0}},
      {"noise, widest ring", noise, 0.5, 0.0, {1.1}},
      {"scan, the composer's ring", scan, 0.01, 0.008, {1.1}},
      {"scan, one pixel at the edge", scan, 0.0, 0.0001, {1.1, 1.0}},
      {"scan, odd ring", scan, 0.123, 0.0456, {1.1, 1.3}},
      {"two colours, factors around the first's limit", mostlyOne, 0.5, 0.0, aroundTheFirstColour},
      {"noise, factors around a pixel's limit", smallNoise, 0.5, 0.0, aroundANoisePixel},
      {"scan, factors around a border pixel's limit", scan, 0.01, 0.008, aroundAScanPixel},
      {"factors that are not plain", noise, 0.05, 0.0, {0.0, -1.0, inf, -inf, std::nan("")}},
      {"big page, whole picture", big, 0.5, 0.0, {1.1}},
  };
  for (const Case& c : cases) {
    for (const double factor : c.factors) {
      SCOPED_TRACE(::testing::Message() << c.name << ", factor " << factor);
      EXPECT_EQ(BackColour(c.page, c.band, c.inset, factor), DescribedRing(c.page, c.band, c.inset).Colour(factor));
    }
  }
}

}  // namespace
