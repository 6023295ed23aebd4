// The arithmetic of turning pages: states, the way to a target, and when a turned page may be written.
#include "mainwindow/display/PageTurning.h"

#include "support/OpenModes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using mainwindow::CachedPictureIsClean;
using mainwindow::SaveRotatedAvailable;
using mainwindow::TurnedState;
using mainwindow::TurnStillUnsaved;
using mainwindow::TurnsToReach;
using R = PageRotation;
// Checks the page-turning functions as plain arithmetic, with no window or file. A state counts
// quarter turns clockwise modulo 4: None is 0, QuarterClockwise 1, Half 2 and QuarterAnticlockwise
// 3. TurnedState takes one step, TurnsToReach lists the steps between two states, and the
// remaining functions decide whether a turn can be saved and which turn is still to be written. A
// step is a bool, true for clockwise, and these two names keep the tables readable.
constexpr bool cw = true, ccw = false;

TEST(PageTurningTest, FourTurnsEitherWayComeBackUprightAndOppositeTurnsCancel) {
  struct Case {
    const char* name;
    std::vector<bool> turns;
    std::vector<R> states;
  };
  const Case cases[] = {
      {"four clockwise", {cw, cw, cw, cw}, {R::QuarterClockwise, R::Half, R::QuarterAnticlockwise, R::None}},
      {"four counter-clockwise",
       {ccw, ccw, ccw, ccw},
       {R::QuarterAnticlockwise, R::Half, R::QuarterClockwise, R::None}},
      {"one each way", {cw, ccw}, {R::QuarterClockwise, R::None}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    R state = R::None;
    std::vector<R> states;
    // Each turn starts from the state the last one left, and every state on the way is kept, so a
    // wrong step shows even if the end is right.
    for (bool turn : c.turns) states.push_back(state = TurnedState(state, turn));
    EXPECT_EQ(states, c.states);
  }
}

TEST(PageTurningTest, ATargetIsReachedByTheDesignedTurns) {
  struct Case {
    const char* name;
    R from, to;
    std::vector<bool> turns;
  };
  // A clockwise step adds 1 and wraps, so 3 to 0 is one step. A half turn could go either way
  // round; the table fixes the direction, clockwise for 3 to 1 (3, 0, 1) and for 1 to 3,
  // counter-clockwise for 2 to 0.
  const Case cases[] = {
      {"0 to 1", R::None, R::QuarterClockwise, {cw}},
      {"0 to 3", R::None, R::QuarterAnticlockwise, {ccw}},
      {"3 to 0", R::QuarterAnticlockwise, R::None, {cw}},
      {"3 to 1", R::QuarterAnticlockwise, R::QuarterClockwise, {cw, cw}},
      {"1 to 3", R::QuarterClockwise, R::QuarterAnticlockwise, {cw, cw}},
      {"2 to 0", R::Half, R::None, {ccw, ccw}},
      {"1 to 0", R::QuarterClockwise, R::None, {ccw}},
      {"2 to 3", R::Half, R::QuarterAnticlockwise, {cw}},
      {"already there", R::QuarterAnticlockwise, R::QuarterAnticlockwise, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TurnsToReach(c.from, c.to), c.turns);
  }
}

TEST(PageTurningTest, SavingNeedsATurnedShownPageOfImageFilesWithNoRotateAllOn) {
  constexpr modMainStart::OpenModes kModes[] = {pmtest::kNothing, pmtest::kImages, pmtest::kArchive, pmtest::kPdf,
                                                pmtest::kVideoFrames};
  struct Case {
    const char* name;
    R first, second;
    bool secondShown;
    bool turnAll;
    bool available[5];  // as kModes
  };
  // Either page's turn is enough, but the second counts only while it is shown. Archives, PDFs and
  // video frames are refused in every row, and rotate-all refuses even the modes that otherwise
  // allow saving.
  const Case cases[] = {
      {"first turned", R::Half, R::None, false, false, {true, true, false, false, false}},
      {"nothing turned", R::None, R::None, false, false, {false, false, false, false, false}},
      {"second of a pair turned", R::None, R::QuarterClockwise, true, false, {true, true, false, false, false}},
      {"second turned but not shown", R::None, R::QuarterClockwise, false, false, {false, false, false, false, false}},
      {"turned under rotate-all",
       R::QuarterClockwise,
       R::QuarterClockwise,
       true,
       true,
       {false, false, false, false, false}},
  };
  for (const Case& c : cases) {
    for (size_t k = 0; k < std::size(kModes); ++k) {
      SCOPED_TRACE(std::string(c.name) + ", open mode " + pmtest::ModeText(kModes[k]));
      EXPECT_EQ(SaveRotatedAvailable(c.first, c.second, c.secondShown, kModes[k], c.turnAll), c.available[k]);
    }
  }
}

TEST(PageTurningTest, TheFileIsWrittenFromTheCacheOnlyWhenTheCachedPictureIsThePageAsDecoded) {
  EXPECT_TRUE(CachedPictureIsClean(false, false, false));
  // Each flag alone is enough to rule the cached picture out.
  EXPECT_FALSE(CachedPictureIsClean(true, false, false));
  EXPECT_FALSE(CachedPictureIsClean(false, true, false));
  EXPECT_FALSE(CachedPictureIsClean(false, false, true));
  // What the file lacks is the shown turn less the turn already written, wrapping.
  EXPECT_EQ(TurnStillUnsaved(R::QuarterClockwise, R::None), R::QuarterClockwise);
  // 1 less 2 is -1, which wraps to 3, a quarter turn anticlockwise.
  EXPECT_EQ(TurnStillUnsaved(R::QuarterClockwise, R::Half), R::QuarterAnticlockwise);
  EXPECT_EQ(TurnStillUnsaved(R::Half, R::Half), R::None);
}

}  // namespace
