// The page-turn transition's arithmetic: the effect a code plays and what it is called with, the
// region, the step and the direction, without a window.
#include "viewer/TransitionGeometry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <set>
#include <string>

#include "viewer/RecordingEffects.h"

namespace {

using viewer::TransitionRect;

// A surface of 600 x 450 pixels on a screen of the same size, at 15 twips per pixel.
constexpr viewer::TransitionScreen kScreen{9000, 6750, 9000, 6750, 15, 15};
// The leaving page scrolled 10 pixels off the left and reaching below the surface; the arriving one
// inside it.
constexpr viewer::TwipsRect kLeaving{-150, 300, 6000, 12000};
// Position comes first, then size, in twips: 1500 / 15 = 100 pixels from the left and 3000 / 15 =
// 200 pixels each way.
constexpr viewer::TwipsRect kArriving{1500, 0, 3000, 3000};
// The surface rectangles are in pixels, ordered left, right, top, bottom, and clipped to the
// surface. The leaving page spans -10 to 390 across and 20 to 820 down, which leaves 0 to 390 and
// 20 to 450.
constexpr TransitionRect kLeavingOnSurface{0, 390, 20, 450};
constexpr TransitionRect kArrivingOnSurface{100, 300, 0, 200};
// The union reaches one pixel beyond the larger right and bottom edges, 390 + 1 and 450 + 1, so it
// can pass the surface's own 450. The unroll's step below depends on this width of 391.
constexpr TransitionRect kUnion{0, 391, 0, 451};
constexpr TransitionRect kWhole{0, 600, 0, 450};

viewer::TransitionRequest Request(uint8_t code) {
  viewer::TransitionRequest r;
  r.code = code;
  r.speed = 5;
  // Double-page mode makes the page turn cover the whole surface when the background follows the
  // page. It does not by itself select the two-page turn, which depends on the pair flags left at
  // their defaults here.
  r.doublePageMode = true;
  return r;
}

// Runs the plan and its playback against a recorder, so a test sees the routine and its arguments
// without drawing anything. An empty result means that no effect was played.
std::vector<viewertest::EffectCall> Play(const viewer::TransitionRequest& request,
                                         const viewer::TransitionScreen& screen = kScreen) {
  viewertest::RecordingEffects effects;
  viewer::PlayTransitionEffect(effects, viewer::PlanTransition(request, kLeaving, kArriving, screen));
  return effects.calls;
}

// Code 9 is left out because it stands for a random draw and has no routine of its own. Codes
// outside the known ones, such as 19 and 255, must play nothing.
TEST(TransitionPlan, EachCodePlaysItsRoutineWithItsArguments) {
  struct Case {
    uint8_t code;
    const char* routine;  // "" : nothing plays
    double frameTime;
    // A routine receives either the requested speed, 5 from Request, or a step worked out in
    // pixels. The recorder shows -1 as the speed of a routine that takes a step.
    bool speedInsteadOfStep;
  };
  const Case cases[] = {
      {0, "", 0, false},
      {1, "TransTurningPages", 0.02, false},
      {2, "TransTotalRotation", 0.02, false},
      {3, "TransShift", 0.02, false},
      {4, "TransTotalShift", 0.02, false},
      {5, "TransExpansion", 0.02, false},
      {6, "TransPush", 0.02, false},
      {7, "TransReplace", 0.02, false},
      {8, "TransAppear", 0.02, false},
      {10, "TransReplace2", 0.02, false},
      {11, "TransReplaceCenter", 0.02, false},
      {12, "TransCheckerboard", 0.01, true},
      {13, "TransUnroll", 0.02, false},
      {14, "TransFade", 0.02, true},
      {15, "TransDipToBlack", 0.02, true},
      {16, "TransDipToWhite", 0.02, true},
      {17, "TransPixelate", 0.02, true},
      {18, "TransRoulette", 0.02, true},
      {19, "", 0, false},
      {255, "", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.code));
    const auto calls = Play(Request(c.code));
    if (c.routine[0] == '\0') {
      EXPECT_TRUE(calls.empty());
      // Nothing was recorded, so the checks below would index an empty vector.
      continue;
    }
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].routine, c.routine);
    EXPECT_EQ(calls[0].frameTime, c.frameTime);
    EXPECT_EQ(calls[0].speed, c.speedInsteadOfStep ? 5 : -1);
    EXPECT_EQ(calls[0].step > 0, !c.speedInsteadOfStep);
    EXPECT_FALSE(calls[0].toWhite);  // the dip goes through black
  }
}

// Both the leaving and the arriving side must be pairs; one single page on either side falls back
// to the ordinary page turn.
TEST(TransitionPlan, TheTwoPageTurnPlaysOnlyFromAPairToAPair) {
  struct Case {
    const char* name;
    bool wasPair, isPair;
    const char* routine;
  };
  const Case cases[] = {
      {"pair to pair", true, true, "TransTurningPagesDouble"},
      {"pair to single", true, false, "TransTurningPages"},
      {"single to pair", false, true, "TransTurningPages"},
      {"single to single", false, false, "TransTurningPages"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    viewer::TransitionRequest r = Request(1);
    r.wasPair = c.wasPair;
    r.isPair = c.isPair;
    const auto calls = Play(r);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].routine, c.routine);
  }
}

// The draw is split into seventeen equal parts numbered from 1: 0.058 x 17 = 0.986 gives mode 1,
// 0.06 x 17 = 1.02 gives 2 and 0.99 x 17 = 16.83 gives 17. A draw outside 0 up to but not
// including 1 falls back to mode 1, also when it only reaches 1 by rounding to single precision.
TEST(TransitionPlan, TheRandomCodeDrawsOneOfTheSeventeenEffectsEachTurn) {
  struct Case {
    const char* name;
    double draw;
    int mode;
  };
  const Case cases[] = {
      {"draw 0", 0.0, 1},
      {"just below one seventeenth", 0.058, 1},
      {"past one seventeenth", 0.06, 2},
      {"the last effect", 0.99, 17},
      {"a draw single precision rounds to 1", 0.99999999, 1},
      {"draw 1", 1.0, 1},
      {"below 0", -0.5, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(viewer::TransitionMode(9, c.draw), c.mode);
  }
  // The fixed seed repeats the same sequence on every run. With 2000 turns each effect is expected
  // about 118 times, so a missing one points to the mapping and not to bad luck.
  std::mt19937 generator(2024);
  std::set<int> seen;
  for (int turn = 0; turn < 2000; ++turn) {
    const int mode = viewer::TransitionMode(9, viewer::DrawTransition(generator));
    ASSERT_GE(mode, 1);
    ASSERT_LE(mode, 17);
    seen.insert(mode);
  }
  // The modes were held to 1 to 17 above, so seventeen different ones means that each was drawn.
  // Modes run without a gap, unlike the codes, where 9 is the random choice and the last effect is
  // 18.
  EXPECT_EQ(seen.size(), 17u);
  // The same generator state draws the same effect.
  std::mt19937 a(7), b(7);
  EXPECT_EQ(viewer::TransitionMode(9, viewer::DrawTransition(a)), viewer::TransitionMode(9, viewer::DrawTransition(b)));
}

// The full step is scaled by the region's share of the screen, and halves round to even: half of
// 177 is 88.5 and gives 88, half of 27 is 13.5 and gives 14. The total rotation's 177 x 1.5 =
// 265.5 gives 266. The two shifts and the push skip the scaling.
TEST(TransitionPlan, TheStepIsAFixedDistanceScaledToTheRegionExceptForTheShifts) {
  struct Case {
    const char* name;
    uint8_t code;
    int16_t speed, direction;
    double surfaceWidth;  // twips; the screen stays 9000 x 6750
    double twipsPerPixelX;
    int32_t step;
  };
  const Case cases[] = {
      {"across, speed 1", 5, 1, 0, 9000, 15, 27},
      {"down, speed 1", 5, 1, 1, 9000, 15, 23},
      {"across, speed 10", 5, 10, 0, 9000, 15, 177},
      {"down, speed 10", 5, 10, 1, 9000, 15, 149},
      {"half as wide halves the step", 5, 10, 0, 4500, 15, 88},
      {"half as wide, speed 1", 7, 1, 0, 4500, 15, 14},
      {"half as wide leaves the vertical step", 5, 10, 1, 4500, 15, 149},
      {"shift keeps the full step", 3, 10, 0, 4500, 15, 177},
      {"total shift keeps the full step", 4, 10, 0, 4500, 15, 177},
      {"push keeps the full step", 6, 10, 0, 4500, 15, 177},
      {"total rotation takes one and a half", 2, 10, 0, 9000, 15, 266},
      {"appear", 8, 1, 0, 4500, 15, 14},
      // 12 twips across: 410 / 12 pixels, not 410 / 15.
      {"across on a screen of 12 by 15", 3, 1, 0, 9000, 12, 34},
      {"down on a screen of 12 by 15", 3, 1, 1, 9000, 12, 23},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    viewer::TransitionRequest r = Request(c.code);
    r.speed = c.speed;
    r.direction = c.direction;
    viewer::TransitionScreen screen = kScreen;
    screen.surfaceWidth = c.surfaceWidth;
    screen.twipsPerPixelX = c.twipsPerPixelX;
    // Keeps the screen 600 pixels wide when the twips per pixel change, 7200 twips at 12, so that
    // only the pixel size differs. The vertical step stays 23 because the vertical pixel size is
    // untouched.
    screen.screenWidth = 600 * c.twipsPerPixelX;
    const auto calls = Play(r, screen);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].step, c.step);
    EXPECT_EQ(calls[0].vertical, c.direction == 1);
  }
  // The unroll plays over the pages' union: 391 of 600 pixels, then divided by 1.7.
  viewer::TransitionRequest unroll = Request(13);
  unroll.speed = 10;
  EXPECT_EQ(Play(unroll)[0].step, 68);  // round(round(177 x 391 / 600) / 1.7) = round(115 / 1.7)
}

// Any one of three conditions limits the change to the pages: a background that stays, the unroll,
// or the page turn outside double-page mode. Otherwise the whole surface takes part.
TEST(TransitionPlan, OnlyThePagesUnionChangesWhenTheBackgroundStaysOrForTheUnrollAndSinglePageTurn) {
  struct Case {
    const char* name;
    bool backgroundFollows;
    uint8_t code;
    bool doublePages;
    bool pagesOnly;
  };
  const Case cases[] = {
      {"background stays", false, 3, true, true},
      {"background stays, single pages", false, 5, false, true},
      {"background follows", true, 3, true, false},
      {"background follows, unroll", true, 13, true, true},
      {"background follows, page turn in single pages", true, 1, false, true},
      {"background follows, page turn in double pages", true, 1, true, false},
      {"background follows, rotation in single pages", true, 2, false, false},
      {"background follows, checkerboard", true, 12, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    viewer::TransitionRequest r = Request(c.code);
    r.backgroundFollowsPage = c.backgroundFollows;
    r.doublePageMode = c.doublePages;
    const auto calls = Play(r);
    ASSERT_EQ(calls.size(), 1u);
    // When the whole surface changes, all three rectangles become the surface, so the pages' own
    // positions no longer count.
    const viewer::TransitionArea expected = c.pagesOnly
                                                ? viewer::TransitionArea{kLeavingOnSurface, kArrivingOnSurface, kUnion}
                                                : viewer::TransitionArea{kWhole, kWhole, kWhole};
    EXPECT_EQ(calls[0].area, expected);
  }
}

// A preview counts as forward whatever the turn was, and right-to-left reading then reverses the
// result. A previewed backward turn thus plays forward, but backward when reading right to left.
TEST(TransitionPlan, ReadingRightToLeftTurnsTheEffectRoundAndAPreviewPlaysForward) {
  struct Case {
    const char* name;
    bool forward, previewing, rightToLeft;
    bool played;
  };
  const Case cases[] = {
      {"forward", true, false, false, true},
      {"backward", false, false, false, false},
      {"forward right to left", true, false, true, false},
      {"backward right to left", false, false, true, true},
      {"preview of a backward turn", false, true, false, true},
      {"preview right to left", false, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One effect that takes a step and one that takes the speed, so the direction is checked for
    // both kinds of call.
    for (const uint8_t code : {uint8_t{3}, uint8_t{18}}) {
      viewer::TransitionRequest r = Request(code);
      r.forward = c.forward;
      r.previewing = c.previewing;
      r.rightToLeft = c.rightToLeft;
      EXPECT_EQ(Play(r).at(0).forward, c.played);
    }
  }
}

TEST(TransitionPlan, OnlyTheEffectsThatShowTheLeavingFrameKeepACopyOfIt) {
  // These are modes, not codes, which is why the lookup below uses plan.mode; a 9 here is an
  // effect and not the random choice.
  const std::set<int> drawnOver = {3, 5, 7, 9, 10, 11, 12};
  for (int code = 0; code <= 19; ++code) {
    // The random code's mode depends on the draw, so nothing fixed can be expected of it.
    if (code == 9) continue;
    SCOPED_TRACE(code);
    const viewer::TransitionPlan plan =
        viewer::PlanTransition(Request(static_cast<uint8_t>(code)), kLeaving, kArriving, kScreen);
    EXPECT_EQ(plan.keepsLeavingFrame, drawnOver.count(plan.mode) == 0);
    // The unroll alone asks for the back of the page.
    EXPECT_EQ(plan.needsPageBack, code == 13);
  }
}

TEST(TransitionPlan, TheVisiblePartOfAPictureLiesWhereTheViewportShowsIt) {
  struct Case {
    const char* name;
    double position, extent;
    // The source is the first visible pixel within the picture, the target its place in the
    // viewport, and the length is cut at both ends. At -1500 twips the first 100 pixels are
    // hidden, so a picture 400 pixels long shows 300, while one 800 long is cut to the viewport's
    // 600.
    viewer::SurfaceSpan span;
  };
  // A viewport of 600 pixels.
  const Case cases[] = {
      {"inside", 1500, 3000, {0, 100, 200}},
      {"scrolled off the start", -1500, 12000, {100, 0, 600}},
      {"scrolled off, ending inside", -1500, 6000, {100, 0, 300}},
      {"running past the end", 3000, 12000, {0, 200, 400}},
      {"between pixels", 1507, 3000, {0, 100, 200}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const viewer::SurfaceSpan s = viewer::VisibleSpanOf(c.position, c.extent, 9000, 15);
    EXPECT_EQ(s.source, c.span.source);
    EXPECT_EQ(s.target, c.span.target);
    EXPECT_EQ(s.length, c.span.length);
  }
}

}  // namespace
