/*
 * Checks the arithmetic behind the mouse handling by calling free functions with plain numbers,
 * with no window, clock or input queue. Most inputs sit on a threshold or one unit beside it, so a
 * comparison changed from "more than" to "at least" fails here. Tables hold one input struct and
 * the wanted result per row, and SCOPED_TRACE names the row that fails. The tests share no state
 * and can run in any order.
 */
#include "mainwindow/input/MouseRules.h"

#include <gtest/gtest.h>

using namespace mainwindow;

TEST(MouseRulesTest, SideWaitAndCentring) {
  EXPECT_EQ(SideOfPress(false, 900, 1000), 0);
  EXPECT_EQ(SideOfPress(true, 500, 1000), 0) << "the middle line is the left half";
  EXPECT_EQ(SideOfPress(true, 501, 1000), 1);
  // The flag selects the plain wait; without it the time is stretched by a tenth, 500 * 1.1 = 550.
  EXPECT_EQ(ClickWaitMs(500, false), 550);
  EXPECT_EQ(ClickWaitMs(500, true), 500);
  // Centring clamps to the bar's range at both ends.
  EXPECT_EQ(CentredValue(100, 4000, 10, 300), 0);
  // Half the view is taken off the point before dividing by the scale: (4000 - 2000) / 10 = 200. A
  // point at 100 would give -190 and becomes 0; one at 90000 would give 8800 and becomes 300.
  EXPECT_EQ(CentredValue(4000, 4000, 10, 300), 200);
  EXPECT_EQ(CentredValue(90000, 4000, 10, 300), 300);
}

TEST(MouseRulesTest, TurnDecision) {
  // The smaller of two limits wins: 60 % of 1000 is 600, below 16200 / 4 = 4050, while 60 % of
  // 30000 is 18000, above it.
  EXPECT_DOUBLE_EQ(TurnLimit(1000, 16200), 600) << "60 % of a small picture";
  EXPECT_DOUBLE_EQ(TurnLimit(30000, 16200), 4050) << "a quarter of the screen";
  struct Case {
    const char* name;
    // In order: distance dragged (down is positive), limit, at the top, at the bottom, previous
    // enabled, next enabled. A page that fits is at both ends at once, so it can turn either way.
    TurnAxis axis;
    DragTurn want;
  };
  const Case cases[] = {
      {"down past the limit at the top", {601, 600, true, false, true, true}, DragTurn::Previous},
      {"down to the limit only", {600, 600, true, false, true, true}, DragTurn::None},
      {"down but not at the top", {900, 600, false, true, true, true}, DragTurn::None},
      {"down at the top, previous disabled", {900, 600, true, true, false, true}, DragTurn::None},
      {"up past the limit at the bottom", {-601, 600, false, true, true, true}, DragTurn::Next},
      {"up on a page that fits", {-700, 600, true, true, true, true}, DragTurn::Next},
      {"up at the bottom, next disabled", {-900, 600, false, true, true, false}, DragTurn::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DecideTurn(c.axis), c.want);
  }
}

TEST(MouseRulesTest, PanKeepsTheGrabbedPointWithinTheBar) {
  struct Case {
    const char* name;
    // The first two values are the pointer's place on the picture now and when grabbed; their
    // difference is added to the top. In the first row -2000 + 4000 - 4500 = -2500, which is value
    // 250. In the rounding row the top becomes -1992 and the value 199.2; adding 0.4 makes 199.6,
    // which rounds to 200.
    PanAxis axis;
    PanResult want;
  };
  // Scale 10 twips a unit, bar 0..1000: the picture's top runs from 0 to -10000.
  const Case cases[] = {
      {"up: the value follows the top", {4000, 4500, -2000, 10, 0, 1000, 200}, {250, -2500}},
      {"down: the value follows the top", {4000, 3000, -2000, 10, 0, 1000, 200}, {100, -1000}},
      {"+0.4 keeps a value a rounding would drop", {4000, 3992, -2000, 10, 0, 1000, 200}, {200, -1992}},
      {"past the bottom clamps to Max", {0, 90000, -2000, 10, 0, 1000, 200}, {1000, -10000}},
      {"past the top clamps to Min", {9000, 0, -2000, 10, 0, 1000, 200}, {0, 0}},
      {"a bar that starts above 0", {4000, 4500, -2000, 10, 5, 1000, 200}, {255, -2500}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PanResult r = PanAlong(c.axis);
    EXPECT_EQ(r.value, c.want.value);
    EXPECT_EQ(r.offset, c.want.offset);
  }
}

TEST(MouseRulesTest, CursorWakeAndFullScreenBands) {
  EXPECT_FALSE(CursorWakes(1350, 1000, 1000, 1000)) << "350 twips is not enough";
  // One axis is enough, in either direction: 351 twips to the right wakes the cursor, and so does
  // 351 upward in the next check.
  EXPECT_TRUE(CursorWakes(1351, 1000, 1000, 1000));
  EXPECT_TRUE(CursorWakes(1000, 649, 1000, 1000));

  EXPECT_DOUBLE_EQ(MenuBandHeight(500, 900, 300), 1) << "over the toolbar's column";
  EXPECT_DOUBLE_EQ(MenuBandHeight(900, 900, 300), 300);
  // Screen 16200 high: 1 % is 162; menu bar 300 high: twice is 600.
  EXPECT_FALSE(BelowMenuBarBand(599, 16200, 300));
  EXPECT_TRUE(BelowMenuBarBand(600, 16200, 300));
  EXPECT_TRUE(BelowMenuBarBand(200, 16200, 50)) << "1 % of the screen when the bar is thin";

  // Viewport 20000 x 10000 on a 28800 x 16200 screen: 1 % is 288 / 162, 2 % 576 / 324.
  struct Case {
    const char* name;
    double x, y;
    EdgeBars want;
  };
  const Case cases[] = {
      {"well inside", 10000, 5000, EdgeBars::Hide},
      {"within 1 % of the right edge", 19800, 5000, EdgeBars::Show},
      {"within 1 % of the bottom", 10000, 9900, EdgeBars::Show},
      {"between the margins", 19600, 5000, EdgeBars::Keep},
      {"on the 2 % line", 19424, 9676, EdgeBars::Hide},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The margins come from the screen's size, not the viewport's. At x 19600 the edge is 400
    // twips away, between 288 and 576, so Keep leaves the bars as they are and they do not flicker
    // around a single line.
    EXPECT_EQ(ScrollBarsNearEdges(c.x, c.y, 20000, 10000, 28800, 16200), c.want);
  }
}

TEST(MouseRulesTest, MusicStripRulesDifferBetweenPictureAndBackground) {
  // Strip 3000 x 1000 at 9000; scroll bar 255 high.
  EXPECT_TRUE(MusicStripWantedOverPicture(4500, 9046, 3000, 1000, 9000, 255));
  EXPECT_FALSE(MusicStripWantedOverPicture(4500, 9045, 3000, 1000, 9000, 255));
  EXPECT_FALSE(MusicStripWantedOverPicture(4501, 9500, 3000, 1000, 9000, 255));
  // Sideways both rules accept up to 4500, one and a half strip widths. Over the background the
  // band starts just below 8700, which is 300 twips above the strip; over the picture it starts
  // just below 9045.
  EXPECT_TRUE(MusicStripWantedOverBackground(4500, 8701, 3000, 1000, 9000));
  EXPECT_FALSE(MusicStripWantedOverBackground(4500, 8700, 3000, 1000, 9000));
}
