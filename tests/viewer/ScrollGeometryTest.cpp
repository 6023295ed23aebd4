// The scroll bars after a view change as plain arithmetic, on a 1920 x 1080 screen at 15 twips per
// pixel (28800 x 16200 twips).
#include <gtest/gtest.h>

#include <optional>

#include "viewer/ScrollGeometry.h"

namespace {

constexpr double kScreenWidth = 28800, kScreenHeight = 16200;

// The unit is the longer side over 100, here 28800 / 100 = 288 twips, and both bars use it, so
// 14400 twips make 50 units whichever way the screen is turned.
TEST(ScrollGeometryTest, OneUnitIsAHundredthOfTheLongerScreenSide) {
  struct Case {
    const char* name;
    double screenWidth, screenHeight, pictureWidth, pictureHeight;
    // The vertical maximum comes from the picture's height and the horizontal one from its width,
    // the reverse of the order of the sizes above. In the rounding case 720 / 288 = 2.5 and 432 /
    // 288 = 1.5 must both give 2, which neither truncation nor rounding halves up would do. A
    // picture of 10 twips would round to 0 and is raised to 1.
    int vertical, horizontal;
  };
  const Case cases[] = {
      {"288 twips a unit both ways", kScreenWidth, kScreenHeight, 14400, 14400, 50, 50},
      {"halves round to even", kScreenWidth, kScreenHeight, 720, 432, 2, 2},
      {"a turned screen", kScreenHeight, kScreenWidth, 14400, 14400, 50, 50},
      {"at most 30000 units", kScreenWidth, kScreenHeight, 288.0 * 30001, 288.0 * 40000, 30000, 30000},
      {"just below the cap", kScreenWidth, kScreenHeight, 288.0 * 29999, 288.0 * 29999, 29999, 29999},
      {"at least one unit", kScreenWidth, kScreenHeight, 10, 10, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const viewer::ScrollMaxima maxima =
        viewer::ScrollMaximaOf(c.screenWidth, c.screenHeight, c.pictureWidth, c.pictureHeight);
    EXPECT_EQ(maxima.vertical, c.vertical);
    EXPECT_EQ(maxima.horizontal, c.horizontal);
  }
}

// An old scale of zero or less marks a picture that fitted: its old value is ignored and the bar
// starts at half the new range or at 0. With a positive scale the old fraction is carried over, so
// 50 of 200 becomes 100 of 400, whatever the centring flag says.
TEST(ScrollGeometryTest, ABarStartsCentredAtTheStartOrInProportion) {
  struct Case {
    const char* name;
    int max, oldMax, value;
    double oldScale;
    bool centre;
    // Empty means that the bar is to keep its value, as when the old maximum is 0 and no fraction
    // can be formed, or when 150 of 100 would land past the end.
    std::optional<int> expected;
  };
  const Case cases[] = {
      {"a picture that fitted, with centring", 400, 1, 0, 0, true, 200},
      {"an odd range's middle rounds to even", 5, 1, 0, -3, true, 2},
      {"a picture that fitted, without centring", 400, 1, 1, -3, false, 0},
      {"the same fraction of a longer range", 400, 200, 50, 10, false, 100},
      {"centring does not move a scrolled picture", 400, 200, 50, 10, true, 100},
      {"a shorter range, from the value the bar kept", 100, 400, 100, 10, false, 25},
      {"the end of the range", 400, 200, 200, 10, false, 400},
      {"a fraction past the end keeps the value", 400, 100, 150, 10, false, std::nullopt},
      {"no old range keeps the value", 400, 0, 50, 10, false, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(viewer::ScrollValueAfterChange(c.max, c.oldMax, c.value, c.oldScale, c.centre), c.expected);
  }
}

TEST(ScrollGeometryTest, BarsScrollALargePictureAndCentreOneThatFits) {
  // A viewport of 12000 x 8000 twips with bars of 255.
  viewer::ScrollBarsInput base;
  base.max = {100, 100};
  base.oldMax = {100, 100};
  base.viewportWidth = 12000;
  base.viewportHeight = 8000;
  // The bars' thickness affects only the centring of a picture that fits one way while a fit flag
  // is set; the scrolling test compares against the full viewport.
  base.vscrollWidth = base.hscrollHeight = 255;
  base.leftButtonDrags = true;
  // Each case gets its own copy of the base, so no change leaks into the next one. The change runs
  // after the sizes are set, and its auto parameter lets every case pass a different lambda.
  const auto with = [&base](double width, double height, auto change) {
    viewer::ScrollBarsInput in = base;
    in.pictureWidth = width;
    in.pictureHeight = height;
    change(in);
    return in;
  };
  const auto same = [](viewer::ScrollBarsInput&) {};
  struct Case {
    const char* name;
    viewer::ScrollBarsInput in;
    bool verticalScrolls, horizontalScrolls, show;
    // Checked only for a direction that does not scroll; a 0 beside a scrolling direction is a
    // filler. In the same way show is compared only for a direction that scrolls.
    double top, left;  // where a picture that fits stands
    // The two are independent: a wide, low picture has both, since the drag cursor needs scrolling
    // in either direction while the default pointer goes with a picture that fits vertically. A
    // hidden cursor turns both off.
    bool dragCursor, defaultPointer;
  };
  const Case cases[] = {
      {"a tall picture scrolls vertically", with(6000, 20000, same), true, false, true, 0, 3000, true, false},
      {"a picture as tall as the viewport fits", with(6000, 8000, same), false, false, false, 0, 3000, false, true},
      {"one twip taller it scrolls", with(6000, 8001, same), true, false, true, 0, 3000, true, false},
      {"full screen keeps the bars hidden but scrolling", with(20000, 20000, [](auto& in) { in.fullScreen = true; }),
       true, true, false, 0, 0, true, false},
      {"a picture that fits both ways is centred without a drag cursor", with(6000, 4000, same), false, false, false,
       2000, 3000, false, true},
      {"a fitting picture leaves the horizontal bar's room its fit kept",
       with(20000, 4000,
            [](auto& in) {
              // With the first flag set, the picture is centred in the height left above the
              // horizontal bar: (8000 - 255 - 4000) / 2 = 1872.5 twips instead of 2000.
              in.viewFlags = {true, false};
            }),
       false, true, true, (8000 - 255 - 4000) / 2.0, 0, true, true},
      {"... unless the bar lies on a docked bottom toolbar",
       with(20000, 4000,
            [](auto& in) {
              in.viewFlags = {true, false};
              in.toolbarSide = 3;
            }),
       false, true, true, 2000, 0, true, true},
      {"a fitting picture leaves the vertical bar's room its fit kept",
       with(6000, 20000,
            [](auto& in) {
              // The second flag does the same for the width beside the vertical bar: (12000 - 255
              // - 6000) / 2 = 2872.5 twips instead of 3000.
              in.viewFlags = {false, true};
            }),
       true, false, true, 0, (12000 - 255 - 6000) / 2.0, true, false},
      {"no drag cursor unless the left button drags", with(6000, 20000, [](auto& in) { in.leftButtonDrags = false; }),
       true, false, true, 0, 3000, false, false},
      {"nor over a hidden cursor", with(6000, 20000, [](auto& in) { in.hiddenCursor = true; }), true, false, true, 0,
       3000, false, false},
      {"a hidden cursor keeps its pointer over a fitting picture",
       with(6000, 4000, [](auto& in) { in.hiddenCursor = true; }), false, false, false, 2000, 3000, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const viewer::ScrollPlan plan = viewer::PlanScrollBars(c.in);
    // Index 0 is the vertical direction. The scale is the overhang per bar unit and goes negative
    // when the picture fits: a height of 4000 gives (4000 - 8000) / 100 = -40.
    EXPECT_DOUBLE_EQ(plan.scale[0], (c.in.pictureHeight - 8000) / 100);
    EXPECT_DOUBLE_EQ(plan.scale[1], (c.in.pictureWidth - 12000) / 100);
    EXPECT_EQ(plan.vertical.scrolls, c.verticalScrolls);
    EXPECT_EQ(plan.horizontal.scrolls, c.horizontalScrolls);
    if (c.verticalScrolls) {
      EXPECT_EQ(plan.vertical.show, c.show);
    } else {
      EXPECT_DOUBLE_EQ(plan.vertical.centredAt, c.top);
    }
    if (c.horizontalScrolls) {
      EXPECT_EQ(plan.horizontal.show, c.show);
    } else {
      EXPECT_DOUBLE_EQ(plan.horizontal.centredAt, c.left);
    }
    EXPECT_EQ(plan.dragCursor, c.dragCursor);
    EXPECT_EQ(plan.defaultPointer, c.defaultPointer);
  }
}

TEST(ScrollGeometryTest, ThePositionFollowsTheZoom) {
  viewer::ScrollBarsInput in;
  in.viewportWidth = 12000;
  in.viewportHeight = 8000;
  in.pictureWidth = 14400;
  in.pictureHeight = 24000;
  in.max = {400, 50};
  in.oldMax = {200, 50};
  in.value = {50, 7};
  in.centreItem = {true, true};
  // Taller than before: in proportion. Wider but fitting before: centred.
  in.oldScale = {20, 0};
  viewer::ScrollPlan plan = viewer::PlanScrollBars(in);
  EXPECT_EQ(plan.vertical.value, 100);
  EXPECT_EQ(plan.horizontal.value, 25);
  // Without the centring items a picture that fitted starts at the top and the left edge.
  in.centreItem = {false, false};
  // Zero and a negative scale both count as having fitted, so the old values 50 and 7 are dropped
  // in favour of 0.
  in.oldScale = {0, -2};
  plan = viewer::PlanScrollBars(in);
  EXPECT_EQ(plan.vertical.value, 0);
  EXPECT_EQ(plan.horizontal.value, 0);
}

}  // namespace
