// The toolbar's plain rules: when the pointer is near it, and how the big buttons change the page
// list's font and panel.
#include "mainwindow/display/ToolbarRules.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using mainwindow::FrameBox;

// The near zone ends one bar thickness from the bar's inner edge, and the limit itself is outside
// it: a left bar 520 wide is near up to, but not at, 520 + 520 = 1040. Below the left bar the zone
// ends at 8055 + 520 = 8575. The flag decides only within the top band of left and top bars. While
// it is false a pointer there does not count as near, and once it is true the band counts like the
// rest of the zone.
TEST(ToolbarRulesTest, ThePointerIsNearWithinTheBarsThicknessAndTheTopCornerWaitsForTheFlag) {
  const FrameBox left{0, 0, 520, 8055};        // 0.4 x 520 = 208
  const FrameBox top{0, 0, 12000, 520};        // 0.15 x 520 = 78
  const FrameBox right{11480, 0, 520, 8055};   // near from 10960
  const FrameBox bottom{0, 8000, 12000, 600};  // near from 7400
  struct Case {
    const char* name;
    int side;
    FrameBox frame;
    double x, y;
    bool shownByHover, near;
  };
  const Case cases[] = {
      {"beside a left bar, low enough", viewer::kSideLeft, left, 600, 3000, false, true},
      {"beside a left bar at y 150, bar away", viewer::kSideLeft, left, 600, 150, false, false},
      {"beside a left bar at y 150, bar out", viewer::kSideLeft, left, 600, 150, true, true},
      {"left: y 208 is not past 0.4 of the width", viewer::kSideLeft, left, 600, 208, false, false},
      {"left: y 209 is", viewer::kSideLeft, left, 600, 209, false, true},
      {"left: the outer edge of the margin is not near", viewer::kSideLeft, left, 1040, 3000, true, false},
      {"left: just inside it is", viewer::kSideLeft, left, 1039.5, 3000, true, true},
      {"left: below the margin", viewer::kSideLeft, left, 100, 8575, true, false},
      {"top: the band up to 78 does not bring it", viewer::kSideTop, top, 5000, 78, false, false},
      {"top: 79 does", viewer::kSideTop, top, 5000, 79, false, true},
      {"top: once out, the band keeps it", viewer::kSideTop, top, 5000, 10, true, true},
      {"top: the margin's edge below the bar", viewer::kSideTop, top, 5000, 1040, true, false},
      {"right: no corner rule", viewer::kSideRight, right, 11000, 10, false, true},
      {"right: the margin's edge", viewer::kSideRight, right, 10960, 3000, false, false},
      {"bottom: no corner rule", viewer::kSideBottom, bottom, 10, 7500, false, true},
      {"bottom: the margin's edge", viewer::kSideBottom, bottom, 5000, 7400, false, false},
  };
  // The trace puts the case's name into a failure message, since the expectations alone do not
  // tell which row failed.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(mainwindow::IsNearToolbar(c.side, c.frame, c.x, c.y, c.shownByHover), c.near);
  }
}

// Growing takes 10 to 16.5, which must round to 16; rounding halves upwards would give 17.
// Switching on and off does not restore the old size: 9.75 becomes 16 and then 10, because each
// step rounds to a whole number.
TEST(ToolbarRulesTest, BigButtonsGrowAndShrinkTheListFontHalvesToEven) {
  struct Case {
    const char* name;
    bool on;
    double size, expected;
  };
  const Case cases[] = {
      {"9.75 on", true, 9.75, 16},     {"and off again", false, 16, 10},           {"8.25 on", true, 8.25, 14},
      {"and off again", false, 14, 8}, {"10 on: 16.5 goes to even", true, 10, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(mainwindow::BigButtonsListFontSize(c.on, c.size), c.expected);
  }
}

// An empty result means that the panel keeps its width. Growing 5000 by half gives 7500, which is
// cut to 12000 / 2 = 6000. Shrinking 1001 gives about 667, which is raised to 13000 / 18, about
// 722. A panel of 1000 is exactly a 13th of 13000, and that limit itself already counts as too
// narrow to shrink.
TEST(ToolbarRulesTest, BigButtonsPanelWidthsKeepToTheirCaps) {
  struct Case {
    const char* name;
    bool on;
    double width, scaleWidth;
    std::optional<double> expected;
  };
  const Case cases[] = {
      {"on: half as wide again", true, 3000, 12000, 4500},
      {"on: at most half the client width", true, 5000, 12000, 6000},
      {"off: two thirds", false, 3000, 12000, 2000},
      {"off: never below an 18th", false, 1001, 13000, 13000.0f / 18},
      {"off: a panel at a 13th keeps its width", false, 1000, 13000, std::nullopt},
      {"off: a panel below a 13th keeps its width", false, 700, 13000, std::nullopt},
      // 10000 / 13 is 769.2307692 exactly, 769.2307739 in single precision.
      {"off: the 13th in single precision", false, 769.23076, 10000, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<double> width = mainwindow::BigButtonsPanelWidth(c.on, c.width, c.scaleWidth);
    // This has to stop the test on a mismatch, because the comparison below dereferences the
    // expected width whenever a width was returned.
    ASSERT_EQ(width.has_value(), c.expected.has_value());
    if (width) {
      EXPECT_DOUBLE_EQ(*width, *c.expected);
    }
  }
}

}  // namespace
