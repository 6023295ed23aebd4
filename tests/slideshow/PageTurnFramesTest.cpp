// The paper effects as arithmetic: what each frame of a page turn, a spread's turn and the unroll
// copies, and when each ends.
#include "slideshow/PageTurnFrames.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "slideshow/SmallArea.h"
#include "slideshow/modTransitionEffects.h"

namespace slideshow {

void PrintTo(const FrameCopy& c, std::ostream* out);

}  // namespace slideshow

namespace {

using slideshow::EffectArguments;
using slideshow::FrameCopy;
using slideshow::TransitionFrame;
using Frames = std::vector<TransitionFrame>;
using Copies = std::vector<FrameCopy>;

using slideshowtest::B, slideshowtest::C, slideshowtest::CopiesOf;

EffectArguments Rectangles(bool forward, bool vertical, int32_t step, slideshow::TransitionRect old,
                           slideshow::TransitionRect arriving, slideshow::TransitionRect area, int32_t width = 40,
                           int32_t height = 30) {
  EffectArguments a;
  a.forward = forward;
  a.vertical = vertical;
  a.old = old;
  a.arriving = arriving;
  a.area = area;
  a.step = step;
  a.width = width;
  a.height = height;
  return a;
}

Frames Turn(const EffectArguments& a) {
  return slideshow::FramesOf(a, slideshow::TurningPagesFrame);
}
Frames SpreadTurn(const EffectArguments& a) {
  return slideshow::FramesOf(a, slideshow::TurningPagesDoubleFrame);
}
Frames Unroll(const EffectArguments& a) {
  return slideshow::FramesOf(a, slideshow::UnrollFrame);
}

// Every frame's copies, and that each drawn frame empties T first and only the last is the last.
void ExpectFrames(const Frames& frames, const std::vector<Copies>& expected) {
  ASSERT_EQ(frames.size(), expected.size());
  for (size_t f = 0; f < frames.size(); ++f) {
    SCOPED_TRACE("frame " + std::to_string(f + 1));
    EXPECT_EQ(CopiesOf(frames[f]), expected[f]);
    EXPECT_EQ(frames[f].clear, frames[f].copyCount > 0);
    EXPECT_EQ(frames[f].last, f + 1 == frames.size());
  }
}

TEST(PageTurnFrames, ForwardTheShorterOldPageIsUsedUpFirstThenOnlyTheNewPageShows) {
  // The edge rises 4 a frame from y 29; the old page (y 10-20) is squeezed under it, the taller new
  // one (y 2-28) uncovered below it.
  const EffectArguments a = Rectangles(true, true, 4, {5, 35, 10, 20}, {5, 35, 2, 28}, {5, 36, 2, 29});
  ExpectFrames(Turn(a), {
                            {{C, {5, 10, 31, 10}, {5, 10, 31, 10}}, {B, {5, 25, 31, 3}, {5, 25, 31, 3}}},
                            {{C, {5, 10, 31, 10}, {5, 10, 31, 10}}, {B, {5, 21, 31, 7}, {5, 21, 31, 7}}},
                            {{C, {5, 10, 31, 10}, {5, 10, 31, 7}}, {B, {5, 17, 31, 11}, {5, 17, 31, 11}}},
                            {{C, {5, 10, 31, 10}, {5, 10, 31, 3}}, {B, {5, 13, 31, 15}, {5, 13, 31, 15}}},
                            {{B, {5, 9, 31, 19}, {5, 9, 31, 19}}},
                            {{B, {5, 5, 31, 23}, {5, 5, 31, 23}}},
                            {{B, {5, 2, 31, 26}, {5, 2, 31, 26}}},
                        });
}

TEST(PageTurnFrames, BackwardTheOldPageLiesInPlaceUntilTheEdgeReachesIt) {
  // The edge moves right 4 a frame from x 5; the old page starts at x 15, the new one, squeezed,
  // widens from its left edge at x 5.
  const EffectArguments a = Rectangles(false, false, 4, {15, 35, 4, 26}, {5, 30, 6, 24}, {5, 36, 4, 27});
  const Frames frames = Turn(a);
  ASSERT_EQ(frames.size(), 8u);
  EXPECT_EQ(CopiesOf(frames[0]), (Copies{{C, {15, 4, 20, 23}, {15, 4, 20, 23}}, {B, {5, 4, 25, 23}, {5, 4, 4, 23}}}));
  EXPECT_EQ(CopiesOf(frames[1]), (Copies{{C, {15, 4, 20, 23}, {15, 4, 20, 23}}, {B, {5, 4, 25, 23}, {5, 4, 8, 23}}}));
  EXPECT_EQ(CopiesOf(frames[2]), (Copies{{C, {17, 4, 18, 23}, {17, 4, 18, 23}}, {B, {5, 4, 25, 23}, {5, 4, 12, 23}}}));
  // The new page is complete a frame before the old one is gone.
  EXPECT_EQ(CopiesOf(frames[6]), (Copies{{C, {33, 4, 2, 23}, {33, 4, 2, 23}}, {B, {5, 4, 25, 23}, {5, 4, 25, 23}}}));
  EXPECT_EQ(CopiesOf(frames[7]), (Copies{{B, {5, 4, 25, 23}, {5, 4, 25, 23}}}));
  for (const TransitionFrame& frame : frames) EXPECT_TRUE(frame.clear);
}

// Two spreads about the spine at x 20: the old one x 4-36, the new one x 2-38; the edge moves 5 a
// frame and runs on from the first phase into the second.
EffectArguments Spreads(bool forward) {
  return Rectangles(forward, false, 5, {4, 36, 5, 25}, {2, 38, 3, 27}, {2, 39, 3, 28});
}

TEST(PageTurnFrames, ASpreadTurnsForwardRightHalfFirstThenTheNewLeftHalfUnfolds) {
  const FrameCopy oldLeft{C, {2, 3, 20, 25}, {2, 3, 20, 25}}, newRight{B, {19, 3, 20, 25}, {19, 3, 20, 25}};
  ExpectFrames(SpreadTurn(Spreads(true)),
               {
                   // The old right half folds onto the spine, the new right half is uncovered.
                   {oldLeft, {C, {20, 3, 16, 25}, {20, 3, 14, 25}}, {B, {34, 3, 4, 25}, {34, 3, 4, 25}}},
                   {oldLeft, {C, {20, 3, 16, 25}, {20, 3, 9, 25}}, {B, {29, 3, 9, 25}, {29, 3, 9, 25}}},
                   {oldLeft, {C, {20, 3, 16, 25}, {20, 3, 4, 25}}, {B, {24, 3, 14, 25}, {24, 3, 14, 25}}},
                   {oldLeft, {B, {20, 3, 18, 25}, {20, 3, 18, 25}}},
                   // At x 14 the edge goes on: the new left half unfolds over the old left half.
                   {newRight, {C, {4, 3, 10, 25}, {4, 3, 10, 25}}, {B, {2, 3, 18, 25}, {14, 3, 6, 25}}},
                   {newRight, {C, {4, 3, 5, 25}, {4, 3, 5, 25}}, {B, {2, 3, 18, 25}, {9, 3, 11, 25}}},
                   {newRight, {B, {2, 3, 18, 25}, {4, 3, 16, 25}}},
                   {newRight, {B, {2, 3, 18, 25}, {2, 3, 18, 25}}},
               });
}

TEST(PageTurnFrames, ASpreadTurnsBackwardLeftHalfFirst) {
  const FrameCopy oldRight{C, {20, 3, 20, 25}, {20, 3, 20, 25}}, newLeft{B, {2, 3, 20, 25}, {2, 3, 20, 25}};
  ExpectFrames(SpreadTurn(Spreads(false)),
               {
                   {oldRight, {C, {4, 3, 16, 25}, {7, 3, 13, 25}}, {B, {2, 3, 5, 25}, {2, 3, 5, 25}}},
                   {oldRight, {C, {4, 3, 16, 25}, {12, 3, 8, 25}}, {B, {2, 3, 10, 25}, {2, 3, 10, 25}}},
                   {oldRight, {C, {4, 3, 16, 25}, {17, 3, 3, 25}}, {B, {2, 3, 15, 25}, {2, 3, 15, 25}}},
                   {oldRight, {B, {2, 3, 18, 25}, {2, 3, 18, 25}}},
                   {newLeft, {C, {27, 3, 9, 25}, {27, 3, 9, 25}}, {B, {20, 3, 18, 25}, {20, 3, 7, 25}}},
                   {newLeft, {C, {32, 3, 4, 25}, {32, 3, 4, 25}}, {B, {20, 3, 18, 25}, {20, 3, 12, 25}}},
                   {newLeft, {B, {20, 3, 18, 25}, {20, 3, 17, 25}}},
                   {newLeft, {B, {20, 3, 18, 25}, {20, 3, 18, 25}}},
               });
}

TEST(PageTurnFrames, TheUnrollStopsWhenItsBandWouldPassANarrowerNewPicture) {
  struct Case {
    const char* name;
    bool forward, vertical;
    slideshow::TransitionRect arriving;
    size_t frames;
    bool ends;  // with its last frame, not stopped
  };
  // The area is x 5-36, y 4-27; the band grows 7 a frame.
  const Case cases[] = {
      {"forward across: at x 8, past the new left edge 10", true, false, {10, 30, 6, 24}, 3, false},
      {"backward down: at y 25, past the new bottom 24", false, true, {10, 30, 6, 24}, 2, false},
      {"forward down, a new picture as tall as the area", true, true, {10, 30, 4, 26}, 4, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EffectArguments a = slideshowtest::SmallArea(c.forward, c.vertical);
    a.arriving = c.arriving;
    const Frames frames = Unroll(a);
    ASSERT_EQ(frames.size(), c.frames);
    EXPECT_EQ(frames.back().last, c.ends);

    // Played, the stop draws nothing more and waits for nothing.
    platform::FakeClock clock{1000};
    platform::ScopedClock useClock{clock};
    slideshow::BitmapSurfaces s;
    s.target.Allocate(40, 30);
    s.arriving.Allocate(40, 30);
    s.kept.Allocate(40, 30);
    int refreshes = 0;
    s.refreshed = [&](const tk::Bitmap32&) { ++refreshes; };
    slideshow::PlayEffectRoutine(viewer::TransitionRoutine::Unroll, s, a);
    EXPECT_EQ(refreshes, static_cast<int>(c.frames));
    EXPECT_EQ(clock.Milliseconds(), 1000 + 20 * static_cast<int64_t>(c.frames));
  }
}

TEST(PageTurnFrames, TheRollBandIsATenthOfTheNewPictureThenHalfWhatRemains) {
  // The new picture y 10-80 (a tenth: 7) in an area y 10-111; the band rises 10 a frame from 111.
  const EffectArguments a =
      Rectangles(true, true, 10, {0, 100, 10, 110}, {0, 100, 10, 80}, {0, 101, 10, 111}, 101, 120);
  const Frames frames = Unroll(a);
  ASSERT_EQ(frames.size(), 11u);
  for (const size_t f : {0, 1, 2}) EXPECT_EQ(frames[f].copyCount, 1) << "frame " << f + 1;  // band below y 80
  EXPECT_EQ(CopiesOf(frames[3]),
            (Copies{{B, {0, 71, 101, 40}, {0, 71, 101, 40}}, {C, {0, 26, 101, 7}, {0, 64, 101, 7}}}));
  EXPECT_EQ(CopiesOf(frames[4])[1], (FrameCopy{C, {0, 36, 101, 7}, {0, 54, 101, 7}}));
  // 5.5 left to the top: 6 (halfway to even), then 0.5: none.
  EXPECT_EQ(CopiesOf(frames[8])[1], (FrameCopy{C, {0, 75, 101, 6}, {0, 15, 101, 6}}));
  EXPECT_EQ(frames[9].copyCount, 1);
  EXPECT_EQ(CopiesOf(frames[10]), (Copies{{B, {0, 10, 101, 110}, {0, 10, 101, 110}}}));
  EXPECT_TRUE(frames[10].last);

  // Backward the band lies below the wipe and its source is moved up by twice its size.
  EffectArguments back = a;
  back.forward = false;
  const Frames down = Unroll(back);
  ASSERT_EQ(down.size(), 7u);  // at y 90 the wipe would pass the new bottom
  EXPECT_EQ(CopiesOf(down[0]),
            (Copies{{B, {0, 10, 101, 10}, {0, 10, 101, 10}}, {C, {0, 56, 101, 7}, {0, 20, 101, 7}}}));
  EXPECT_EQ(CopiesOf(down[5])[1], (FrameCopy{C, {0, 10, 101, 5}, {0, 70, 101, 5}}));
  EXPECT_EQ(down[6].copyCount, 1);
}

TEST(PageTurnFrames, AStepOfNothingStillEnds) {
  for (const bool forward : {true, false}) {
    for (const bool vertical : {true, false}) {
      SCOPED_TRACE(std::string(forward ? "forward" : "backward") + (vertical ? " vertical" : " horizontal"));
      EffectArguments a =
          slideshow::MovingArguments(forward, vertical, 5, 35, 4, 26, 10, 30, 6, 24, 5, 36, 4, 27, 0, 0.02);
      a.width = 40;
      a.height = 30;
      EXPECT_TRUE(slideshow::FramesOf(a, slideshow::TurningPagesFrame, {}, 1000).back().last);
      EXPECT_TRUE(slideshow::FramesOf(a, slideshow::TurningPagesDoubleFrame, {}, 1000).back().last);
      EXPECT_LT(slideshow::FramesOf(a, slideshow::UnrollFrame, {}, 1000).size(), 1000u);
    }
  }
}

}  // namespace
