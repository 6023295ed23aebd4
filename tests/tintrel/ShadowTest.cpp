// The spine shadow.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "libs/tintrel/tintrel.h"
#include "tintrel/Pictures.h"

namespace {

using namespace tintreltest;

// Spine at 4 of 9, strength 100, full extent: reach 4, darkening 100, 50, 29, 13 from the spine
// out (trunc((1 - sqrt(i / 4)) * 100)), once on the spine and on both sides of it.
const std::vector<int32_t> kShadedLevels = {255, 242, 226, 205, 155, 205, 226, 242, 255};

// Runs the same nine levels along x for a vertical spine and along y for a horizontal one. The
// picture is two pixels wide across that direction, so both lines must be shaded alike.
TEST(TintrelAddShadow, DarkensAcrossTheSpine) {
  struct Case {
    const char* name;
    bool horizontal;
    int32_t width, height;
  };
  const Case cases[] = {{"vertical spine", false, 9, 2}, {"horizontal spine", true, 2, 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestPicture page = Filled(c.width, c.height, kWhite);
    ASSERT_EQ(
        tintrel_AddShadow(TINTREL_GUARD, c.width, c.height, 4, c.horizontal ? 1 : 0, 100, 1.0, page.pixels.data()), 1);
    for (int32_t i = 0; i < 9; ++i) {
      for (int32_t across = 0; across < 2; ++across) {
        // i counts positions away from the first edge, so it is the row for a horizontal spine and
        // the column for a vertical one.
        const int32_t v = c.horizontal ? page.At(across, i) : page.At(i, across);
        EXPECT_EQ(v, Grey(kShadedLevels[static_cast<size_t>(i)])) << "at " << i;
      }
    }
  }
}

// On the spine the full strength of 60 is subtracted from each channel: red 60 becomes 0, green
// 255 becomes 195 (0xC3), and blue 5 would be -55 and stops at 0 without borrowing from green.
TEST(TintrelAddShadow, ChannelsStopAtZero) {
  TestPicture page = Filled(3, 1, 0x3CFF05);
  ASSERT_EQ(tintrel_AddShadow(TINTREL_GUARD, 3, 1, 1, 0, 60, 1.0, page.pixels.data()), 1);
  EXPECT_EQ(page.At(1, 0), 0x00C300);
}

// Arguments that leave nothing to darken still count as success: the call returns 1 and the pixels
// stay equal to a fresh fill. A spine at position 0 has no room before it, so its reach is 0;
// position 9 is one past the last index, 8.
TEST(TintrelAddShadow, LeavesPictureAsItIs) {
  struct Case {
    const char* name;
    int32_t position;
    int32_t horizontal;
    int32_t strength;
    double extent;
  };
  const Case cases[] = {
      {"extent 0", 4, 0, 100, 0.0},
      {"spine on the first column", 0, 0, 100, 1.0},
      {"spine on the first row", 0, 1, 100, 1.0},
      {"spine past the last column", 9, 0, 100, 1.0},
      {"spine far outside", 1000, 1, 100, 1.0},
      {"spine before the picture", -3, 0, 100, 1.0},
      {"negative extent", 4, 0, 100, -2.0},
      {"negative strength", 4, 0, -50, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestPicture page = Filled(9, 9, 0x808080);
    ASSERT_EQ(
        tintrel_AddShadow(TINTREL_GUARD, 9, 9, c.position, c.horizontal, c.strength, c.extent, page.pixels.data()), 1);
    EXPECT_EQ(page.pixels, Filled(9, 9, 0x808080).pixels);
  }
}

TEST(TintrelAddShadow, ExtentAboveOneReachesOnlyTheNearerEdge) {
  // Unclamped, an extent of 5 would darken rows far outside a 9-row buffer.
  TestPicture clamped = Filled(2, 9, kWhite);
  // The yardstick: with the spine at row 4 of 9 there are four rows on either side, and extent 1.0
  // already uses them.
  TestPicture full = Filled(2, 9, kWhite);
  ASSERT_EQ(tintrel_AddShadow(TINTREL_GUARD, 2, 9, 4, 1, 100, 5.0, clamped.pixels.data()), 1);
  ASSERT_EQ(tintrel_AddShadow(TINTREL_GUARD, 2, 9, 4, 1, 100, 1.0, full.pixels.data()), 1);
  EXPECT_EQ(clamped.pixels, full.pixels);
}

}  // namespace
