// The magnifier's plain rules: its zoom, its window, when it moves and where it goes.
#include "mainwindow/display/MagnifierRules.h"

#include <gtest/gtest.h>

namespace {

using mainwindow::MagnifierSize;
using mainwindow::MagnifierZoom;

// The magnification is what matters to the reader: the magnifier's zoom over the shown one.
TEST(MagnifierRulesTest, TheZoomOfEachChoiceAndTheMagnificationOnBothAxes) {
  // Here zh and zv are the zooms the page is shown at, across and down, and fx and fy the expected
  // zooms of the magnifier, all relative to natural size. Medium at 0.8 expects 0.8 * 1.7 = 1.36.
  struct Case {
    const char* name;
    MagnifierZoom zoom;
    double zh, zv;
    double fx, fy;
  };
  const Case cases[] = {
      {"automatic at 50 %: natural size", MagnifierZoom::Automatic, 0.5, 0.5, 1, 1},
      {"automatic at 70 %: natural size too", MagnifierZoom::Automatic, 0.7, 0.7, 1, 1},
      {"automatic at 140 %: 200 %", MagnifierZoom::Automatic, 1.4, 1.4, 2, 2},
      {"automatic at 50 % across, 60 % down: both twice", MagnifierZoom::Automatic, 0.5, 0.6, 1, 1.2},
      {"automatic at 60 % across, 140 % down: the larger factor's magnification", MagnifierZoom::Automatic, 0.6, 1.4,
       0.6 * 2 / 1.4, 2},
      {"medium at 80 %: 136 %", MagnifierZoom::Medium, 0.8, 0.8, 1.36, 1.36},
      {"high at 80 %: 200 %", MagnifierZoom::High, 0.8, 0.8, 2, 2},
      {"high on a stretched page", MagnifierZoom::High, 0.4, 0.6, 1, 1.5},
      {"no zoom: nothing", MagnifierZoom::High, 0, 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // With a zero zoom on one axis both factors must come back as 0, even though the other axis is
    // at 1.
    const mainwindow::MagnifierFactors f = mainwindow::MagnifierZoomFactors(c.zoom, c.zh, c.zv);
    EXPECT_NEAR(f.fx, c.fx, 1e-12);
    EXPECT_NEAR(f.fy, c.fy, 1e-12);
    // Equal quotients mean the page keeps its shown proportions under the magnifier. At 0.6 by 1.4
    // the down axis gives 2 / 1.4, about 1.43, and across follows with 0.6 * 1.43, about 0.86. The
    // check on zh keeps a zero out of the division.
    if (c.zh > 0 && c.zoom == MagnifierZoom::Automatic) {
      EXPECT_NEAR(f.fx / c.zh, f.fy / c.zv, 1e-12);
    }
  }
}

TEST(MagnifierRulesTest, TheWindowIsAHalfAThirdOrAQuarterOfTheScreen) {
  struct Case {
    MagnifierSize size;
    double width, height;
  };
  const Case cases[] = {
      {MagnifierSize::Big, 14400, 8100}, {MagnifierSize::Medium, 9600, 5400}, {MagnifierSize::Little, 7200, 4050}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    // The screen is in twips: 1920 x 1080 pixels at 15 twips each. A third of it is 28800 / 3 =
    // 9600 by 16200 / 3 = 5400.
    const mainwindow::MagnifierWindow window = mainwindow::MagnifierWindowSize(c.size, 28800, 16200);
    EXPECT_EQ(window.width, c.width);
    EXPECT_EQ(window.height, c.height);
  }
}

TEST(MagnifierRulesTest, ItMovesAfterFiftyTwipsOfHorizontalAndVerticalDistanceTogether) {
  struct Case {
    const char* name;
    double lastX, lastY, x, y;
    bool moves;
  };
  // The two distances are added without their signs and the limit itself counts: 30 + 15 = 45
  // stays, 30 + 20 = 50 moves. 49.5 is not rounded up to the limit.
  const Case cases[] = {
      {"30 right and 15 down", 1000, 1000, 1030, 1015, false},
      {"30 right and 20 down", 1000, 1000, 1030, 1020, true},
      {"30 left and 20 up", 1000, 1000, 970, 980, true},
      {"49.5 across", 1000, 1000, 1049.5, 1000, false},
      {"the same point after a reset", -1000, -1000, 1, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(mainwindow::MagnifierMoves(c.lastX, c.lastY, c.x, c.y), c.moves);
  }
}

TEST(MagnifierRulesTest, TheWindowCentresOnThePointAndThePagePointUnderItOnTheCentre) {
  mainwindow::MagnifierView view;
  view.windowWidth = 7200;
  view.windowHeight = 4050;
  view.pageLeft = -2000;
  view.pageTop = 300.5;
  view.ratio = 2.5;
  view.pageShown = true;
  // The page point: 3000 - (-2000) = 5000 across, 1000 - 300.5 = 699.5 down, to 700 (half to even).
  const mainwindow::MagnifierPlace place = mainwindow::PlaceMagnifier(3000, 1000, view);
  EXPECT_TRUE(place.shown);
  // The window is not held inside the main window: its left edge lands at -600 and its top at
  // -1025.
  EXPECT_EQ(place.windowLeft, 3000 - 3600);
  EXPECT_EQ(place.windowTop, 1000 - 2025);
  EXPECT_EQ(place.pictureLeft, 3600 - 5000 * 2.5);
  // The rounded page point shows here: 2025 - 1750 = 275, where 699.5 unrounded would give 276.25.
  EXPECT_EQ(place.pictureTop, 2025 - 700 * 2.5);

  struct Case {
    const char* name;
    double x, y;
    bool pageShown;
  };
  // Each case breaks one condition alone. The last uses the very point that was shown above, so
  // only the page flag can hide it.
  const Case hidden[] = {
      {"x at 0", 0, 1000, true},
      {"y below 0", 3000, -15, true},
      {"no page shown", 3000, 1000, false},
  };
  for (const Case& c : hidden) {
    SCOPED_TRACE(c.name);
    view.pageShown = c.pageShown;
    EXPECT_FALSE(mainwindow::PlaceMagnifier(c.x, c.y, view).shown);
  }
}

}  // namespace
