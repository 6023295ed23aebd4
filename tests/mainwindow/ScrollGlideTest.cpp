// The scroll bars' arithmetic without a window: where a bar's value puts the page, the glide's
// speed and its steps on a fake clock, and the size and targets of line jumps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "mainwindow/display/LineJumpRules.h"
#include "mainwindow/display/ScrollGlide.h"
#include "platform/Clock.h"
#include "platform/toolkit/Control.h"

namespace {

using mainwindow::GlideMove;

TEST(ScrollGlideTest, ABarValuePlacesThePictureAtWholeTwips) {
  struct Case {
    const char* name;
    int value;
    double twipsPerUnit;
    int32_t target;
  };
  // A picture of 90,000 twips in a view of 12,000, over a bar of 3,000 units: 26 twips a unit.
  const Case cases[] = {
      {"the start shows the top edge", 0, 26, 0}, {"the end puts the bottom edge on the view's", 3000, 26, -78000},
      {"halves go to the even twip", 1, 2.5, -2}, {"and upwards to the even twip too", 3, 2.5, -8},
      {"a page that fits stays put", 700, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(mainwindow::ScrollTarget(c.value, c.twipsPerUnit), c.target);
  }
}

TEST(ScrollGlideTest, TheSpeedGrowsWithTheOverflowAboveAFloor) {
  struct Case {
    const char* name;
    int max;
    double twipsPerUnit;
    double base;
  };
  const Case cases[] = {
      {"0.5 % of a large overflow", 30000, 0.3, 45},
      {"the floor for a small one", 10, 0.3, 25},
      {"half a unit where units are long", 48, 100, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_DOUBLE_EQ(mainwindow::GlideSpeedBase(c.max, c.twipsPerUnit), c.base);
  }
}

// A glide on the fake clock, each frame drawn in `drawMs` and then waited out as the window does.
class GlideRun : public testing::Test {
 protected:
  struct Step {
    float at;
    int64_t ms;
  };
  int Run(const GlideMove& move, int64_t drawMs = 0) {
    return mainwindow::RunGlide(
        move, clock,
        [this](float at) {
          steps.push_back({at, clock.Milliseconds()});
        },
        [this, drawMs](int64_t stepStart) {
          clock.Advance(drawMs);
          mainwindow::WaitOutFrame(stepStart);
        });
  }
  static GlideMove Move(float from, int32_t target, double base, double divisor = 2.9) {
    GlideMove move;
    move.from = from;
    move.target = target;
    move.base = base;
    move.divisor = divisor;
    move.firstStepMs = 1;
    return move;
  }

  platform::FakeClock clock{1000};
  platform::ScopedClock clockInstalled{clock};
  std::vector<Step> steps;
};

TEST_F(GlideRun, StepsGoTowardsTheTargetFrameByFrameAndStopShortOfIt) {
  struct Case {
    const char* name;
    float from;
    int32_t target;
  };
  const Case cases[] = {
      {"down the page", 0, -30000},
      {"back up the page", -30000, -1200},
      {"across to the right edge", -250, -9000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    steps.clear();
    const int64_t start = clock.Milliseconds();
    const int made = Run(Move(c.from, c.target, 150));
    ASSERT_GT(made, 2);
    ASSERT_EQ(made, static_cast<int>(steps.size()));
    const bool down = c.target > c.from;
    float before = c.from;
    EXPECT_EQ(steps.front().ms, start);
    for (size_t i = 0; i < steps.size(); ++i) {
      const Step& step = steps[i];
      EXPECT_TRUE(down ? step.at > before : step.at < before) << step.at;
      EXPECT_TRUE(down ? step.at < c.target : step.at > c.target) << step.at;
      if (i > 0) {
        EXPECT_GE(step.ms - steps[i - 1].ms, tk::kFrameIntervalMs);
      }
      before = step.at;
    }
    // The last step leaves less than one more step's length: the exact placement follows.
    const double lastStep = 8 * 150 / 2.9;
    EXPECT_LE(down ? c.target - before : before - c.target, lastStep + 1);
  }
}

TEST_F(GlideRun, AFullOverflowTakesTwoHundredTimesTheDivisorInMilliseconds) {
  // Max 30000 at 1 twip a unit: the overflow term gives the speed.
  const double base = mainwindow::GlideSpeedBase(30000, 1);
  for (const double divisor : {2.9, 1.2}) {
    SCOPED_TRACE(divisor);
    for (const int64_t drawMs : {0, 3, 20}) {
      SCOPED_TRACE(drawMs);
      steps.clear();
      const int64_t start = clock.Milliseconds();
      Run(Move(0, -30000, base, divisor), drawMs);
      EXPECT_NEAR(static_cast<double>(clock.Milliseconds() - start), 200 * divisor,
                  static_cast<double>(std::max<int64_t>(drawMs, tk::kFrameIntervalMs)));
    }
  }
  // Slow drawing makes fewer, longer steps rather than a slower glide.
  steps.clear();
  const int fast = Run(Move(0, -30000, base));
  const int slow = Run(Move(0, -30000, base), 20);
  EXPECT_LT(slow, fast / 2);
}

TEST_F(GlideRun, NoStepForATargetNearerThanOneStep) {
  // The first step is one clock step at the floor speed: 25 / 2.9, about 8.6 twips.
  EXPECT_EQ(Run(Move(-100, -108, 25)), 0);
  EXPECT_EQ(Run(Move(-100, -92, 25)), 0);
  EXPECT_EQ(Run(Move(-100, -100, 25)), 0);
  EXPECT_EQ(Run(Move(-100, -110, 25)), 1);
  EXPECT_EQ(clock.Milliseconds(), 1000 + tk::kFrameIntervalMs);
}

TEST_F(GlideRun, AStepIsAtLeastOneTwip) {
  EXPECT_DOUBLE_EQ(mainwindow::GlideStepLength(0, 25, 2.9), 1);
  EXPECT_DOUBLE_EQ(mainwindow::GlideStepLength(8, 45, 2.9), 8 * 45 / 2.9);
  // A divisor that is no number or not above 0 still moves a twip a step, never backwards.
  EXPECT_DOUBLE_EQ(mainwindow::GlideStepLength(8, 25, -1), 1);
}

TEST(LineJumpTest, TheJumpIsAPartOfThePictureOrOfTheWindow) {
  struct Case {
    const char* name;
    const char* size;
    const char* partOf;
    bool fullScreen;
    int units;
  };
  // A picture of 60,000 twips, a window of 9,000, 24 twips a unit.
  const Case cases[] = {
      // 60,000 x 30 / (24 x 100) x 1.001 = 750.75
      {"30 % of the picture", "130", "1", false, 751},
      {"the picture's part ignores full screen", "130", "1", true, 751},
      // 50 x 9,000 / (24 x 1.09 x 100) = 172.02
      {"50 % of the window", "150", "0", false, 172},
      // 50 x 9,000 / (24 x 1.01 x 100) = 185.64
      {"50 % of the screen in full screen", "150", "0", true, 186},
      // 60,000 x 1 / 2,400 x 1.001 = 25.03
      {"a size below 101 counts as 1 %", "2", "1", false, 25},
      {"a size that is no number is 50 %", "half", "1", false, 1251},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mainwindow::LineJumpInput in;
    in.size = c.size;
    in.partOf = c.partOf;
    in.pictureHeight = 60000;
    in.windowHeight = 9000;
    in.twipsPerUnit = 24;
    in.fullScreen = c.fullScreen;
    EXPECT_EQ(mainwindow::LineJumpUnits(in), c.units);
  }
}

TEST(LineJumpTest, AJumpThatRoundsToNothingStillMovesOneUnit) {
  mainwindow::LineJumpInput in;
  in.partOf = "1";
  in.pictureHeight = 9000;
  in.windowHeight = 9000;
  in.twipsPerUnit = 300;
  for (const char* size : {"100", "101", "0"}) {
    SCOPED_TRACE(size);
    in.size = size;
    EXPECT_EQ(mainwindow::LineJumpUnits(in), 1);
  }
  // 50 % of an extreme picture stops at the longest bar.
  in.size = "150";
  in.pictureHeight = 1e12;
  EXPECT_EQ(mainwindow::LineJumpUnits(in), 30000);
}

TEST(LineJumpTest, LessThanAQuarterJumpLeftGoesStraightToTheBottom) {
  struct Case {
    const char* name;
    int value, jump, max, down, up;
  };
  const Case cases[] = {
      {"a whole jump", 100, 40, 200, 140, 60},
      {"a quarter and more left", 100, 40, 150, 140, 60},
      {"less than a quarter left", 100, 40, 149, 149, 60},
      {"near the top", 30, 40, 149, 70, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(mainwindow::JumpDownValue(c.value, c.jump, c.max), c.down);
    EXPECT_EQ(mainwindow::JumpUpValue(c.value, c.jump), c.up);
  }
}

}  // namespace
