// The sliding effects as arithmetic: what each frame copies, how many frames, and when the last.
#include "slideshow/SlidingFrames.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <random>
#include <set>
#include <tuple>
#include <vector>

#include "slideshow/SmallArea.h"

namespace slideshow {

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FrameCopy; in the unnamed namespace below, a failed comparison would no longer use it. The
// letters are those of the expected tables: a strip of the arriving picture prints as "B{5,6,31,7}
// -> {5,23,31,7}", and a copy from any other source starts with C.
void PrintTo(const FrameCopy& c, std::ostream* out) {
  *out << (c.from == FrameSource::Arriving ? "B" : "C") << "{" << c.source.x << "," << c.source.y << "," << c.source.w
       << "," << c.source.h << "} -> {" << c.target.x << "," << c.target.y << "," << c.target.w << "," << c.target.h
       << "}";
}

}  // namespace slideshow

namespace {

using slideshow::Block;
using slideshow::EffectArguments;
using slideshow::FrameCopy;
using slideshow::TransitionFrame;
using slideshowtest::SmallArea;
using Frames = std::vector<TransitionFrame>;

using slideshowtest::B, slideshowtest::C, slideshowtest::CopiesOf;

// Hides the State type of a frame function, so that effects which carry different state fit the
// one std::function field of the table below. No starting state is passed on to FramesOf, so an
// effect that needs a prepared one, as the checkerboard does, can't go through here.
template <class State>
std::function<Frames(const EffectArguments&)> Effect(slideshow::FrameFunction<State> f) {
  return [f](const EffectArguments& a) { return slideshow::FramesOf(a, f); };
}

// Each row gives the frame count and the exact copies of the first and last frame. Most counts
// come from adding the step until a distance is covered. Shift forward vertical with step 7 starts
// at 30 and puts its top at 23, 16, 9 and then, as 2 would be past the new top, at 6: four frames.
// With step 8 it goes 22, 14, 6 and needs three.
TEST(SlidingFrames, EachEffectDrawsItsTableForBothDirectionsAndAxes) {
  struct Case {
    const char* name;
    std::function<Frames(const EffectArguments&)> effect;
    bool forward, vertical;
    int32_t step;
    size_t frames;
    // Blocks are x, y, width, height. A last block may be larger than the distance left: shift's
    // ends at 6 + 28 = 34, below the 30 where its first one ended. These overhangs are expected
    // values, so clipping them in an effect breaks the table.
    std::vector<FrameCopy> first, last;
  };
  // Appear grows the width by the step and the height in proportion: 7 of 20 wide gives 6 of 18
  // high, centred at 16, 12. With step 10 the second frame already has the full 20, yet a third
  // follows, because only going past the width ends it. Rotation shrinks the old height of 22 to
  // 15, 8 and 1, shows one empty frame, then grows the new picture to 7, 14 and its full 18, which
  // makes seven.
  const auto shift = Effect(slideshow::ShiftFrame), totalShift = Effect(slideshow::TotalShiftFrame),
             push = Effect(slideshow::PushFrame), expansion = Effect(slideshow::ExpansionFrame),
             replace = Effect(slideshow::ReplaceFrame), centre = Effect(slideshow::ReplaceCenterFrame),
             appear = Effect(slideshow::AppearFrame), rotation = Effect(slideshow::TotalRotationFrame);
  // clang-format off
  const Case cases[] = {
      {"shift forward vertical", shift, true, true, 7, 4,
       {{B, {5, 6, 31, 7}, {5, 23, 31, 7}}}, {{B, {5, 6, 31, 28}, {5, 6, 31, 28}}}},
      {"shift forward vertical, reaching the new top exactly", shift, true, true, 8, 3,
       {{B, {5, 6, 31, 8}, {5, 22, 31, 8}}}, {{B, {5, 6, 31, 24}, {5, 6, 31, 24}}}},
      {"shift forward horizontal", shift, true, false, 7, 5,
       {{B, {10, 4, 7, 23}, {33, 4, 7, 23}}}, {{B, {10, 4, 35, 23}, {10, 4, 35, 23}}}},
      {"shift backward vertical, ending at the new bottom", shift, false, true, 7, 4,
       {{B, {5, 17, 31, 7}, {5, 0, 31, 7}}}, {{B, {5, 0, 31, 24}, {5, 0, 31, 24}}}},
      {"shift backward horizontal", shift, false, false, 7, 5,
       {{B, {23, 4, 7, 23}, {0, 4, 7, 23}}}, {{B, {0, 4, 30, 23}, {0, 4, 30, 23}}}},

      {"total shift forward vertical", totalShift, true, true, 7, 5,
       {{C, {5, 7, 31, 23}, {5, 0, 31, 23}}, {B, {5, 0, 31, 7}, {5, 23, 31, 7}}},
       {{B, {5, 0, 31, 35}, {5, 0, 31, 35}}}},
      {"total shift forward horizontal", totalShift, true, false, 7, 6,
       {{C, {7, 4, 33, 23}, {0, 4, 33, 23}}, {B, {0, 4, 7, 23}, {33, 4, 7, 23}}},
       {{B, {0, 4, 42, 23}, {0, 4, 42, 23}}}},
      {"total shift backward vertical", totalShift, false, true, 7, 5,
       {{C, {5, 0, 31, 23}, {5, 7, 31, 23}}, {B, {5, 23, 31, 7}, {5, 0, 31, 7}}},
       {{B, {5, 0, 31, 30}, {5, 0, 31, 30}}}},
      {"total shift backward horizontal", totalShift, false, false, 7, 6,
       {{C, {0, 4, 33, 23}, {7, 4, 33, 23}}, {B, {33, 4, 7, 23}, {0, 4, 7, 23}}},
       {{B, {0, 4, 40, 23}, {0, 4, 40, 23}}}},

      {"push forward vertical", push, true, true, 7, 5,
       {{C, {5, 0, 31, 30}, {5, 0, 31, 23}}, {B, {5, 0, 31, 30}, {5, 23, 31, 7}}},
       {{B, {5, 0, 31, 30}, {5, 0, 31, 30}}}},
      {"push forward horizontal", push, true, false, 7, 6,
       {{C, {0, 4, 40, 23}, {0, 4, 33, 23}}, {B, {0, 4, 40, 23}, {33, 4, 7, 23}}},
       {{B, {0, 4, 40, 23}, {0, 4, 40, 23}}}},
      {"push backward vertical", push, false, true, 7, 5,
       {{C, {5, 0, 31, 30}, {5, 7, 31, 23}}, {B, {5, 0, 31, 30}, {5, 0, 31, 7}}},
       {{B, {5, 0, 31, 30}, {5, 0, 31, 30}}}},
      {"push backward horizontal", push, false, false, 7, 6,
       {{C, {0, 4, 40, 23}, {7, 4, 33, 23}}, {B, {0, 4, 40, 23}, {0, 4, 7, 23}}},
       {{B, {0, 4, 40, 23}, {0, 4, 40, 23}}}},

      {"expansion forward vertical", expansion, true, true, 7, 3,
       {{B, {5, 6, 31, 21}, {5, 20, 31, 7}}}, {{B, {5, 6, 31, 21}, {5, 6, 31, 21}}}},
      {"expansion forward horizontal", expansion, true, false, 7, 4,
       {{B, {10, 4, 26, 23}, {29, 4, 7, 23}}}, {{B, {10, 4, 26, 23}, {10, 4, 26, 23}}}},
      {"expansion backward vertical, reaching its size exactly", expansion, false, true, 10, 2,
       {{B, {5, 4, 31, 20}, {5, 4, 31, 10}}}, {{B, {5, 4, 31, 20}, {5, 4, 31, 20}}}},
      {"expansion backward horizontal", expansion, false, false, 7, 4,
       {{B, {5, 4, 25, 23}, {5, 4, 7, 23}}}, {{B, {5, 4, 25, 23}, {5, 4, 25, 23}}}},

      {"replace forward vertical", replace, true, true, 7, 4,
       {{B, {5, 20, 31, 7}, {5, 20, 31, 7}}}, {{B, {5, 4, 31, 28}, {5, 4, 31, 28}}}},
      {"replace forward vertical, reaching the top exactly", replace, true, true, 23, 1,
       {{B, {5, 4, 31, 23}, {5, 4, 31, 23}}}, {{B, {5, 4, 31, 23}, {5, 4, 31, 23}}}},
      {"replace forward horizontal", replace, true, false, 7, 5,
       {{B, {29, 4, 7, 23}, {29, 4, 7, 23}}}, {{B, {5, 4, 35, 23}, {5, 4, 35, 23}}}},
      {"replace backward vertical, measured against the bottom", replace, false, true, 7, 4,
       {{B, {5, 4, 31, 7}, {5, 4, 31, 7}}}, {{B, {5, 4, 31, 27}, {5, 4, 31, 27}}}},
      {"replace backward horizontal, measured against the right", replace, false, false, 7, 6,
       {{B, {5, 4, 7, 23}, {5, 4, 7, 23}}}, {{B, {5, 4, 36, 23}, {5, 4, 36, 23}}}},

      {"replace from the centre, vertical", centre, true, true, 7, 4,
       {{B, {5, 12, 31, 7}, {5, 12, 31, 7}}}, {{B, {5, 4, 31, 28}, {5, 4, 31, 28}}}},
      {"replace from the centre, horizontal", centre, false, false, 7, 5,
       {{B, {17, 4, 7, 23}, {17, 4, 7, 23}}}, {{B, {5, 4, 35, 23}, {5, 4, 35, 23}}}},

      {"appear, wider than high", appear, true, false, 7, 3,
       {{B, {10, 6, 20, 18}, {16, 12, 7, 6}}}, {{B, {10, 6, 20, 18}, {10, 6, 20, 18}}}},
      {"appear, a frame at the full width is not the last", appear, true, false, 10, 3,
       {{B, {10, 6, 20, 18}, {15, 10, 10, 9}}}, {{B, {10, 6, 20, 18}, {10, 6, 20, 18}}}},

      {"rotation vertical: 3 frames shrinking, an empty one, 3 growing", rotation, true, true, 7, 7,
       {{C, {5, 4, 31, 22}, {5, 8, 31, 15}}}, {{B, {5, 6, 31, 18}, {5, 6, 31, 18}}}},
      {"rotation horizontal: 4 frames shrinking, an empty one, 3 growing", rotation, true, false, 7, 8,
       {{C, {5, 4, 30, 23}, {8, 4, 23, 23}}}, {{B, {10, 4, 20, 23}, {10, 4, 20, 23}}}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Frames frames = c.effect(SmallArea(c.forward, c.vertical, c.step));
    // Must be an ASSERT: front() and back() below are undefined on an empty vector. A wrong count
    // therefore also ends the test before the remaining rows run.
    ASSERT_EQ(frames.size(), c.frames);
    EXPECT_EQ(CopiesOf(frames.front()), c.first);
    EXPECT_EQ(CopiesOf(frames.back()), c.last);
    EXPECT_TRUE(frames.back().last);
    // A refresh is due exactly when the frame changed something, by a copy or by a clear;
    // rotation's empty frame does neither.
    for (const TransitionFrame& frame : frames) EXPECT_EQ(frame.refresh, frame.copyCount > 0 || frame.clear);
  }
}

// The three clears belong to the shrinking heights 15, 8 and 1, where each picture is smaller than
// the one before and would leave its edges standing. The growing frames cover their predecessors,
// so they need none.
TEST(SlidingFrames, TotalShiftSetsHalftoneAtEveryFrameAndRotationClearsOnlyWhileShrinking) {
  for (const TransitionFrame& frame : slideshow::FramesOf(SmallArea(true, true), slideshow::TotalShiftFrame))
    EXPECT_TRUE(frame.halftone);
  const Frames turn = slideshow::FramesOf(SmallArea(true, true), slideshow::TotalRotationFrame);
  std::vector<bool> clears;
  for (const TransitionFrame& frame : turn) clears.push_back(frame.clear);
  EXPECT_EQ(clears, (std::vector<bool>{true, true, true, false, false, false, false}));
  EXPECT_EQ(turn[3].copyCount, 0);  // the edge-on frame
  EXPECT_FALSE(turn[3].refresh);
}

// The rectangle is left, right, top, bottom, so the area spans 100 to 300 vertically. Forward
// covers its height of 200 in 200 / 50 = 4 frames. Backward is measured against the bottom edge
// itself, 300 / 50 = 6 frames.
TEST(SlidingFrames, ReplaceBackwardOnAnAreaAwayFromTheTopRunsLongerAndStillUncoversAll) {
  EffectArguments a = SmallArea(true, true, 50);
  a.height = 400;
  a.area = {0, 300, 100, 300};
  const Frames forward = slideshow::FramesOf(a, slideshow::ReplaceFrame);
  a.forward = false;
  const Frames backward = slideshow::FramesOf(a, slideshow::ReplaceFrame);
  EXPECT_EQ(forward.size(), 4u);
  EXPECT_EQ(backward.size(), 6u);
  for (const Frames* frames : {&forward, &backward}) {
    // Checked as bounds and not as an exact block, since a last band may overshoot the area: with
    // step 7 the table has 28 for a height of 23.
    const Block& band = frames->back().Copies()[0].target;
    EXPECT_LE(band.y, 100);
    EXPECT_GE(band.y + band.h, 300);
  }
}

// The first part takes the rounded half, whichever side it is on: forward vertical gives 5 to 21
// and 21 to 36, backward gives 20 to 36 and 5 to 20. The parts share their inner edge, so no
// column or row is left out. The first part runs forward and the second backward in all four
// cases; the caller's direction only picks which half comes first. Halving the frame time makes up
// for two wipes in a row.
TEST(SlidingFrames, Replace2WipesOneHalfAfterTheOtherAtHalfTheFrameTime) {
  struct Case {
    const char* name;
    bool forward, vertical;
    slideshow::TransitionRect first, second;
  };
  // The area is 31 wide and 23 high: halves of 16 and 12 (halfway to even).
  const Case cases[] = {
      {"forward vertical: left half up, then right half down", true, true, {5, 21, 4, 27}, {21, 36, 4, 27}},
      {"backward vertical: right half up, then left half down", false, true, {20, 36, 4, 27}, {5, 20, 4, 27}},
      {"forward horizontal: top half, then bottom half", true, false, {5, 36, 4, 16}, {5, 36, 16, 27}},
      {"backward horizontal: bottom half, then top half", false, false, {5, 36, 15, 27}, {5, 36, 4, 15}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EffectArguments a = SmallArea(c.forward, c.vertical);
    a.frameTime = 0.02;
    const auto parts = slideshow::Replace2Parts(a);
    EXPECT_EQ(parts[0].area, c.first);
    EXPECT_EQ(parts[1].area, c.second);
    EXPECT_TRUE(parts[0].forward);
    EXPECT_FALSE(parts[1].forward);
    for (const EffectArguments& part : parts) {
      EXPECT_EQ(part.frameTime, 0.01);
      EXPECT_EQ(part.vertical, c.vertical);
      EXPECT_EQ(part.step, a.step);
    }
  }
}

// The expected values equal 10 less half the speed, rounded down: speed 3 gives 10 - 1 = 9. Speeds
// outside 1 to 10 take the value of the nearest end.
TEST(SlidingFrames, CheckerboardCellsFollowTheSpeed) {
  const int32_t expected[] = {10, 9, 9, 8, 8, 7, 7, 6, 6, 5};
  for (int16_t speed = 1; speed <= 10; ++speed) {
    SCOPED_TRACE(speed);
    EXPECT_EQ(slideshow::CheckerboardCells(speed), expected[speed - 1]);
  }
  EXPECT_EQ(slideshow::CheckerboardCells(0), 10);
  EXPECT_EQ(slideshow::CheckerboardCells(400), 5);
}

// Speed 1 gives 10 x 10 = 100 frames and speed 10 gives 5 x 5 = 25. The order is drawn from the
// generator, so the test checks the set of cells and not their sequence.
TEST(SlidingFrames, CheckerboardTurnsEveryCellOnceInKSquaredFrames) {
  for (const int16_t speed : {1, 10}) {
    SCOPED_TRACE(speed);
    EffectArguments a = SmallArea(true, false);
    a.speed = speed;
    std::mt19937 generator(7);
    const int32_t k = slideshow::CheckerboardCells(speed);
    const Frames frames =
        slideshow::FramesOf(a, slideshow::CheckerboardFrame, slideshow::StartCheckerboard(a, generator));
    ASSERT_EQ(frames.size(), static_cast<size_t>(k * k));
    std::set<std::tuple<int32_t, int32_t>> corners;
    for (const TransitionFrame& frame : frames) {
      ASSERT_EQ(frame.copyCount, 1);
      EXPECT_TRUE(frame.refresh);
      const FrameCopy& cell = frame.Copies()[0];
      EXPECT_EQ(cell.source, cell.target);
      corners.insert({cell.target.x, cell.target.y});
    }
    // As many different corners as frames means that no cell came twice, and with k x k frames
    // none is missing either.
    EXPECT_EQ(corners.size(), frames.size());
    EXPECT_TRUE(frames.back().last);
  }
  // At speed 10 the area of 31 x 23 has cells of 6 x 5, each two pixels larger, from one pixel
  // up and left; the last row and column are cut at the area's edge.
  EffectArguments a = SmallArea(true, false);
  a.speed = 10;
  std::mt19937 generator(3);
  std::set<std::tuple<int32_t, int32_t, int32_t, int32_t>> cells;
  for (const TransitionFrame& frame :
       slideshow::FramesOf(a, slideshow::CheckerboardFrame, slideshow::StartCheckerboard(a, generator))) {
    const Block& b = frame.Copies()[0].target;
    cells.insert({b.x, b.y, b.w, b.h});
  }
  EXPECT_TRUE(cells.count({4, 3, 8, 7}));
  // The last cell starts at 4 + 4 x 6 = 28 and 3 + 4 x 5 = 23. Its width of 8 ends exactly at the
  // right edge, 36, and stays whole; its height of 7 would reach 30 and is cut at 27, which leaves
  // 4.
  EXPECT_TRUE(cells.count({28, 23, 8, 4}));
}

TEST(SlidingFrames, CheckerboardCellsComeInNoFixedOrder) {
  // Cells drawn close together in time are not neighbours in order, as a clock-seeded draw gives.
  EffectArguments a = SmallArea(true, false);
  a.speed = 1;
  std::mt19937 generator(11);
  // Counts the cells that lie one column to the right of the cell before, in whatever row. Drawing
  // row by row would give 9 in each of 10 rows, 90 in all, while a random order gives about 9, so
  // the limit of 30 lies well clear of both. The -100 keeps the first cell from counting.
  int32_t inOrder = 0, previous = -100;
  for (const TransitionFrame& frame :
       slideshow::FramesOf(a, slideshow::CheckerboardFrame, slideshow::StartCheckerboard(a, generator))) {
    const Block& b = frame.Copies()[0].target;
    if (b.x == previous + 3) ++inOrder;  // the next cell of a 31-wide area cut in 10
    previous = b.x;
  }
  EXPECT_LT(inOrder, 30);
}

// The old height of 22 less a step of 22 leaves nothing, so the empty frame comes first and no
// shrinking frame is drawn or cleared. The next size, 22, already exceeds the new height of 18, so
// that frame shows the whole picture.
TEST(SlidingFrames, RotationOfAnOldPictureNoTallerThanAStepTurnsToTheNewOneAfterOneEmptyFrame) {
  EffectArguments a = SmallArea(true, true, 22);
  const Frames frames = slideshow::FramesOf(a, slideshow::TotalRotationFrame);
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0].copyCount, 0);
  EXPECT_FALSE(frames[0].clear);
  EXPECT_FALSE(frames[0].last);
  EXPECT_EQ(CopiesOf(frames[1]), (std::vector<FrameCopy>{{B, {5, 6, 31, 18}, {5, 6, 31, 18}}}));
}

TEST(SlidingFrames, AnEmptyNewPictureEndsAtOnceWithoutDrawingIt) {
  EffectArguments a = SmallArea(true, true);
  // Left equals right and top equals bottom, so the arriving picture has no width and no height.
  a.arriving = {10, 10, 6, 6};
  const Frames appear = slideshow::FramesOf(a, slideshow::AppearFrame);
  ASSERT_EQ(appear.size(), 1u);
  EXPECT_EQ(appear[0].copyCount, 0);
  EXPECT_TRUE(slideshow::FramesOf(a, slideshow::TotalRotationFrame).back().Copies().empty());
}

// A step of 0 would leave each effect where it started and no frame would ever be the last.
// MovingArguments turns the 0 it is given into a step of 1, and the backward run of each effect
// has to reach its end with that, on both axes.
TEST(SlidingFrames, AStepOfNothingStillEnds) {
  const auto ends = [](const EffectArguments& a, auto effect) {
    // Looks at the flag of the final frame, because a list of frames that was merely cut short
    // would have one too, but without the flag.
    return slideshow::FramesOf(a, effect, {}, 1000).back().last;
  };
  for (const bool vertical : {true, false}) {
    SCOPED_TRACE(vertical ? "vertical" : "horizontal");
    EffectArguments a = slideshow::MovingArguments(false, vertical, 5, 35, 4, 26, 10, 30, 6, 24, 5, 36, 4, 27, 0, 0.02);
    // MovingArguments takes no overall width and height, so they are set by hand before an effect
    // runs.
    a.width = 40;
    a.height = 30;
    EXPECT_EQ(a.step, 1);
    EXPECT_TRUE(ends(a, slideshow::ShiftFrame));
    EXPECT_TRUE(ends(a, slideshow::TotalShiftFrame));
    EXPECT_TRUE(ends(a, slideshow::PushFrame));
    EXPECT_TRUE(ends(a, slideshow::ExpansionFrame));
    EXPECT_TRUE(ends(a, slideshow::ReplaceFrame));
    EXPECT_TRUE(ends(a, slideshow::ReplaceCenterFrame));
    EXPECT_TRUE(ends(a, slideshow::AppearFrame));
    EXPECT_TRUE(ends(a, slideshow::TotalRotationFrame));
  }
}

}  // namespace
