// The border colour of a page, without outliers.
#include <gtest/gtest.h>

#include <cstdint>

#include "libs/tintrel/tintrel.h"
#include "tintrel/Pictures.h"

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

}  // namespace
