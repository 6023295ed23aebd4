// The library's frame: the answers without state, the size arithmetic, and unloading.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "glyphor/ProgramLevels.h"
#include "libs/glyphor/State.h"
#include "libs/glyphor/glyphor.h"

// Defined in HeaderFromC.c, which is compiled as C, so the name needs C linkage here. It returns
// -1 when the rescale call fails.
extern "C" int32_t GlyphorColumnsFromC(void);

namespace {

using namespace glyphortest;

// The expected outputs below are zero or positive, so an output still holding this value was not
// written.
constexpr int32_t kUntouched = -7;

// Looks at the state through Inspect, which passes a null pointer while the library holds no
// calibration.
bool IsEmpty() {
  return glyphor::TheState().Inspect([](const glyphor::Calibration* c) { return c == nullptr; });
}

TEST(GlyphorFrame, LibraryAnswersWithoutState) {
  // Other tests of this program leave the library calibrated.
  ASSERT_EQ(glyphor_Unload(), 1);
  EXPECT_EQ(glyphor_TestLibrary(), 1);
  EXPECT_EQ(glyphor_GetVersion(), 101);
  EXPECT_TRUE(IsEmpty());
}

TEST(GlyphorFrame, CallableFromC) {
  // The sizes are those of the first rescale case below: 640 / 8 = 80 columns.
  EXPECT_EQ(GlyphorColumnsFromC(), 80);
}

// In each case the sampling size is 3 pixels per column and 5 per row, for example 240 = 80 x 3
// and 300 = 60 x 5.
struct RescaleCase {
  const char* name;
  int32_t width, height, firstLimit, secondLimit, cellWidth, cellHeight;
  int32_t samplingWidth, samplingHeight, columns, rows;
};

// An empty size is not an error: the call still returns 1 and writes zeros to all four outputs. A
// null output pointer makes it return 0, as the next test shows.
TEST(GlyphorFrame, RescaleKeepsProportionsAndGivesZerosForEmptySizes) {
  const RescaleCase cases[] = {
      // h0 = 240 / 800 x 1200 = 360, t = (5/3 / 2) x 360 = 300.
      {"page above the limit", 800, 1200, 640, 480, 8, 16, 240, 300, 80, 60},
      {"the larger limit counts", 800, 1200, 480, 640, 8, 16, 240, 300, 80, 60},
      // 300 / 7 = 42; h0 = 126 / 300 x 400 = 168, t = (5/3 / 2) x 168 = 140.
      {"limit above the width", 300, 400, 1000, 500, 7, 14, 126, 140, 42, 28},
      // ch / cw is a double division: 10 / 4 = 2.5, not 2. h0 = 300, t = (5/3 / 2.5) x 300 = 200.
      {"cell ratio is not rounded", 400, 400, 400, 0, 4, 10, 300, 200, 100, 40},
      {"zero width", 0, 1200, 640, 480, 8, 16, 0, 0, 0, 0},
      {"negative width", -800, 1200, 640, 480, 8, 16, 0, 0, 0, 0},
      {"zero height", 800, 0, 640, 480, 8, 16, 0, 0, 0, 0},
      {"negative height", 800, -1, 640, 480, 8, 16, 0, 0, 0, 0},
      {"zero cell width", 800, 1200, 640, 480, 0, 16, 0, 0, 0, 0},
      {"negative cell width", 800, 1200, 640, 480, -8, 16, 0, 0, 0, 0},
      {"zero cell height", 800, 1200, 640, 480, 8, 0, 0, 0, 0, 0},
      {"negative cell height", 800, 1200, 640, 480, 8, -16, 0, 0, 0, 0},
      {"no positive limit", 800, 1200, 0, -5, 8, 16, 0, 0, 0, 0},
      {"cell wider than the limit", 800, 1200, 5, 0, 8, 16, 0, 0, 0, 0},
      // Sizes far beyond any picture stay 32-bit values.
      {"huge picture", 2147483647, 2147483647, 2147483647, 0, 1, 1, 2147483646, 2147483645, 715827882, 429496729},
  };
  for (const RescaleCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::array<int32_t, 4> out;
    // Filled afresh for each case, so that a written zero can be told from an output the call
    // skipped.
    out.fill(kUntouched);
    EXPECT_EQ(glyphor_ComputeRescaleAndConvertSize(c.width, c.height, c.firstLimit, c.secondLimit, c.cellWidth,
                                                   c.cellHeight, &out[0], &out[1], &out[2], &out[3]),
              1);
    EXPECT_EQ(out, (std::array<int32_t, 4>{c.samplingWidth, c.samplingHeight, c.columns, c.rows}));
  }
}

TEST(GlyphorFrame, RescaleWithANullOutputWritesNothing) {
  // Each of the four pointers is null in turn. The other three outputs must keep their fill, so
  // the call has to check all pointers before it writes through one.
  for (int32_t missing = 0; missing < 4; ++missing) {
    SCOPED_TRACE(missing);
    std::array<int32_t, 4> out;
    out.fill(kUntouched);
    std::array<int32_t*, 4> pointers = {&out[0], &out[1], &out[2], &out[3]};
    pointers[missing] = nullptr;
    EXPECT_EQ(glyphor_ComputeRescaleAndConvertSize(800, 1200, 640, 480, 8, 16, pointers[0], pointers[1], pointers[2],
                                                   pointers[3]),
              0);
    EXPECT_EQ(out, (std::array<int32_t, 4>{kUntouched, kUntouched, kUntouched, kUntouched}));
  }
}

TEST(GlyphorFreshFrame, UnloadInAnyStateAnyNumberOfTimes) {
  // A suite of its own, so a process of its own: this is right after loading.
  EXPECT_EQ(glyphor_Unload(), 1);
  // Unloading an empty state succeeds as well, so callers need not track whether a calibration
  // exists.
  EXPECT_EQ(glyphor_Unload(), 1);
  EXPECT_TRUE(IsEmpty());

  const Levels levels = ProgramLevels();
  const std::vector<int32_t> palette = ProgramPalette();
  // 13 is the number of colours in ProgramPalette. The test stops here on failure, because the
  // unload that follows would otherwise have nothing to clear.
  ASSERT_EQ(glyphor_CalibrateDefaultChars(levels.numDiv, levels.offsetDiv, 13, palette.data(), 1), 1);
  EXPECT_FALSE(IsEmpty());
  EXPECT_EQ(glyphor_Unload(), 1);
  EXPECT_TRUE(IsEmpty());
  EXPECT_EQ(glyphor_Unload(), 1);
  EXPECT_TRUE(IsEmpty());
}

}  // namespace
