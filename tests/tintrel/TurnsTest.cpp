// Quarter and half turns, and the flipped, lightened copy.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "imaging/PageRotation.h"
#include "libs/tintrel/tintrel.h"
#include "tintrel/Pictures.h"

namespace {

using namespace tintreltest;

// The 3 x 2 picture with rows (0 1 2) and (3 4 5).
const std::vector<int32_t> kThreeByTwo = {0, 1, 2, 3, 4, 5};

// One row of the turn table. Both the returned value and the whole output buffer are compared, so
// a rejected type must return 0 and also leave the buffer alone.
struct RotateCase {
  const char* name;
  int32_t type;
  int32_t result;
  std::vector<int32_t> expected;  // empty: nothing written
};

TEST(TintrelRotate, TurnsThreeByTwo) {
  // A quarter turn of this picture is 2 wide and 3 high, so the flat list reads as three rows of
  // two. Clockwise gives (3 0) (4 1) (5 2): the source's left column, read from the bottom up,
  // becomes the top row.
  const RotateCase cases[] = {
      {"quarter anticlockwise", TINTREL_ROTATE_QUARTER_ANTICLOCKWISE, 1, {2, 5, 1, 4, 0, 3}},
      {"quarter clockwise", TINTREL_ROTATE_QUARTER_CLOCKWISE, 1, {3, 0, 4, 1, 5, 2}},
      {"half", TINTREL_ROTATE_HALF, 1, {5, 4, 3, 2, 1, 0}},
      {"type 0", 0, 0, {}},
      {"type 4", 4, 0, {}},
  };
  for (const RotateCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Filling the buffer beforehand makes a missing write visible as a leftover kUntouched value.
    std::vector<int32_t> out(6, kUntouched);
    EXPECT_EQ(tintrel_Rotate(TINTREL_GUARD, c.type, 3, 2, kThreeByTwo.data(), out.data()), c.result);
    EXPECT_EQ(out, c.expected.empty() ? std::vector<int32_t>(6, kUntouched) : c.expected);
  }
}

TEST(TintrelRotate, QuarterTurnsCrossTiles) {
  // Larger than one working tile in both directions, with sizes that do not divide evenly.
  const int32_t w = 70;
  const int32_t h = 45;
  std::vector<int32_t> source(static_cast<size_t>(w) * h);
  // Each pixel holds its own index, y * w + x, so a misplaced value tells which source position it
  // came from.
  for (size_t i = 0; i < source.size(); ++i) source[i] = static_cast<int32_t>(i);
  std::vector<int32_t> turned(source.size());
  std::vector<int32_t> back(source.size());
  ASSERT_EQ(tintrel_Rotate(TINTREL_GUARD, TINTREL_ROTATE_QUARTER_CLOCKWISE, w, h, source.data(), turned.data()), 1);
  // The top left of the turned picture is the source's bottom left.
  EXPECT_EQ(turned[0], (h - 1) * w);
  // The turned picture is 45 wide and 70 high, so the sizes change places for the way back.
  ASSERT_EQ(tintrel_Rotate(TINTREL_GUARD, TINTREL_ROTATE_QUARTER_ANTICLOCKWISE, h, w, turned.data(), back.data()), 1);
  EXPECT_EQ(back, source);
}

TEST(TintrelRotate, PageRotationStatesMapToLibraryTurns) {
  struct Case {
    const char* name;
    PageRotation state;
    std::vector<int32_t> expected;
  };
  const Case cases[] = {
      {"clockwise state", PageRotation::QuarterClockwise, {3, 0, 4, 1, 5, 2}},
      {"half state", PageRotation::Half, {5, 4, 3, 2, 1, 0}},
      {"anticlockwise state", PageRotation::QuarterAnticlockwise, {2, 5, 1, 4, 0, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<int32_t> out(6, kUntouched);
    // A page state converts to an optional turn type. It is asserted before being dereferenced,
    // because ASSERT leaves the test at once where EXPECT would run on.
    const auto type = TintrelRotateType(c.state);
    ASSERT_TRUE(type.has_value());
    ASSERT_EQ(tintrel_Rotate(TINTREL_GUARD, *type, 3, 2, kThreeByTwo.data(), out.data()), 1);
    EXPECT_EQ(out, c.expected);
  }
  EXPECT_FALSE(TintrelRotateType(PageRotation::None).has_value());
}

// Pixels of this colour are exempt from lightening. Adding 20 would otherwise turn 0x102030 into
// 0x243444.
constexpr int32_t kKey = 0x102030;

struct FlipCase {
  const char* name;
  int32_t direction;
  int32_t amount;
  std::vector<int32_t> source;  // 2 x 2
  std::vector<int32_t> expected;
};

TEST(TintrelFlipMoreBrightness, FlipsAndLightens) {
  // The amount is added to each channel separately, after which the pixel sits at its flipped
  // place. With 20 (0x14), blue 0xFE overflows and stops at 0xFF, giving 0x1414FF at the top
  // right. With -30 (0x1E), 0x0AC8FF becomes 0x00AAE1, because red 0x0A would fall below 0.
  const FlipCase cases[] = {
      {"upside down", TINTREL_FLIP_UPSIDE_DOWN, 0, {1, 2, 3, 4}, {3, 4, 1, 2}},
      {"mirror", TINTREL_FLIP_MIRROR, 0, {1, 2, 3, 4}, {2, 1, 4, 3}},
      {"lighter, blue near the top clamps to 255",
       TINTREL_FLIP_MIRROR,
       20,
       {0x0000FE, 0, 0, 0},
       {0x141414, 0x1414FF, 0x141414, 0x141414}},
      {"key colour copied as it is", TINTREL_FLIP_MIRROR, 20, {kKey, 0, 0, 0}, {0x141414, kKey, 0x141414, 0x141414}},
      {"negative amount stops at 0", TINTREL_FLIP_MIRROR, -30, {0x0AC8FF, 0, 0, 0}, {0, 0x00AAE1, 0, 0}},
      {"amount above 255 gives white", TINTREL_FLIP_MIRROR, 300, {0, 0, 0, 0}, {kWhite, kWhite, kWhite, kWhite}},
  };
  for (const FlipCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<int32_t> out(4, kUntouched);
    EXPECT_EQ(tintrel_FlipMoreBrightness(TINTREL_GUARD, kKey, c.direction, c.amount, 2, 2, c.source.data(), out.data()),
              1);
    EXPECT_EQ(out, c.expected);
  }
}

TEST(TintrelFlipMoreBrightness, UnknownDirectionWritesNothing) {
  std::vector<int32_t> out(6, kUntouched);
  // Unlike tintrel_Rotate with an unknown type, this call still returns 1, so the unchanged buffer
  // is the sign that nothing was done.
  EXPECT_EQ(tintrel_FlipMoreBrightness(TINTREL_GUARD, kKey, 2, 20, 3, 2, kThreeByTwo.data(), out.data()), 1);
  EXPECT_EQ(out, std::vector<int32_t>(6, kUntouched));
}

}  // namespace
