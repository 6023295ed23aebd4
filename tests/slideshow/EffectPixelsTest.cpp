// The effects drawn on plain 40 x 30 surfaces: what T shows when each has finished, and how a copy
// that fails changes the stretching of the rest.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>

#include "platform/Clock.h"
#include "platform/gdi/Stretch.h"
#include "slideshow/SlidingFrames.h"
#include "slideshow/SmallArea.h"
#include "slideshow/modTransitionEffects.h"
#include "viewer/TransitionGeometry.h"
#include "viewer/modTransitions.h"

namespace {

using slideshow::EffectArguments;
using slideshow::TransitionRect;
using slideshowtest::SmallArea;
using viewer::TransitionRoutine;

// Draws the effects into small bitmaps and checks the pixels they leave on the target. The old
// view, the kept view and the back colour are one plain colour each, while the new view's pixels
// all differ, so a copy from the wrong source or to the wrong place shows up. The effect tests
// play whole routines and compare rectangles through Mismatch; the last test draws single frames
// and follows the stretch mode from one to the next.
constexpr int32_t kWidth = 40, kHeight = 30;
constexpr uint32_t kOldView = 0xC00000, kKeptView = 0x00C000, kBackColour = 0x202020;

// The new view: every pixel different.
tk::Bitmap32 NewView() {
  tk::Bitmap32 view;
  view.Allocate(kWidth, kHeight);
  // The column part is at most 0x10 + 39 = 0x37, so it does not reach the row's byte: x 3, y 2
  // gives 0x213. The largest value, 0x1D37, stays below the other three colours.
  for (int32_t y = 0; y < kHeight; ++y)
    for (int32_t x = 0; x < kWidth; ++x) view.Row(y)[x] = 0x000100u * static_cast<uint32_t>(y) + 0x10u + x;
  return view;
}

tk::Bitmap32 Solid(uint32_t colour) {
  tk::Bitmap32 view;
  view.Allocate(kWidth, kHeight, colour);
  return view;
}

slideshow::BitmapSurfaces Surfaces() {
  slideshow::BitmapSurfaces s;
  s.target = Solid(kOldView);
  s.arriving = NewView();
  s.kept = Solid(kKeptView);
  s.backColour = kBackColour;
  return s;
}

// "" when T matches `expected` (a colour, or B when none) over the rectangle, else the first pixel that
// does not.
std::string Mismatch(const slideshow::BitmapSurfaces& s, const TransitionRect& r, int64_t expected = -1) {
  for (int32_t y = r.top; y < r.bottom; ++y)
    for (int32_t x = r.left; x < r.right; ++x) {
      const uint32_t want = expected < 0 ? s.arriving.At(x, y) : static_cast<uint32_t>(expected);
      if (s.target.At(x, y) != want) {
        std::ostringstream out;
        out << "(" << x << ", " << y << ") is " << std::hex << s.target.At(x, y) << ", not " << want;
        return out.str();
      }
    }
  return "";
}

class EffectPixelsTest : public testing::Test {
 protected:
  platform::FakeClock clock{1000};
  platform::ScopedClock useClock{clock};
};

TEST_F(EffectPixelsTest, AtTheEndTheNewPictureShowsInItsPlace) {
  const struct {
    const char* name;
    TransitionRoutine routine;
  } effects[] = {
      {"shift", TransitionRoutine::Shift},
      {"expansion", TransitionRoutine::Expansion},
      {"replace", TransitionRoutine::Replace},
      {"replace 2", TransitionRoutine::Replace2},
      {"replace from the centre", TransitionRoutine::ReplaceCenter},
      {"appear", TransitionRoutine::Appear},
      {"rotation", TransitionRoutine::TotalRotation},
      {"page turn", TransitionRoutine::TurningPages},
      {"spread turn", TransitionRoutine::TurningPagesDouble},
  };
  for (const auto& effect : effects) {
    for (const bool forward : {true, false}) {
      for (const bool vertical : {true, false}) {
        SCOPED_TRACE(std::string(effect.name) + (forward ? " forward" : " backward") +
                     (vertical ? " vertical" : " horizontal"));
        slideshow::BitmapSurfaces s = Surfaces();
        const EffectArguments a = SmallArea(forward, vertical);
        ASSERT_TRUE(slideshow::PlayEffectRoutine(effect.routine, s, a));
        // Only the new picture's rectangle is compared, since what remains around it differs from
        // effect to effect.
        EXPECT_EQ(Mismatch(s, a.arriving), "");
      }
    }
  }
}

TEST_F(EffectPixelsTest, TotalShiftAndPushEndWithTheNewViewAcrossTheWholeAreaBand) {
  for (const TransitionRoutine routine : {TransitionRoutine::TotalShift, TransitionRoutine::Push}) {
    for (const bool forward : {true, false}) {
      for (const bool vertical : {true, false}) {
        SCOPED_TRACE(std::string(routine == TransitionRoutine::Push ? "push" : "total shift") +
                     (forward ? " forward" : " backward") + (vertical ? " vertical" : " horizontal"));
        slideshow::BitmapSurfaces s = Surfaces();
        const EffectArguments a = SmallArea(forward, vertical);
        slideshow::PlayEffectRoutine(routine, s, a);
        // The area's columns from top to bottom, or its rows from left to right.
        const TransitionRect band = vertical ? TransitionRect{5, 36, 0, kHeight} : TransitionRect{0, kWidth, 4, 27};
        // The band spans the surface along the movement and the area across it: columns 5 to 35
        // over the full height, or rows 4 to 26 over the full width.
        EXPECT_EQ(Mismatch(s, band), "");
        // Beside the band the old view stays.
        EXPECT_EQ(s.target.At(vertical ? 38 : 0, vertical ? 0 : 28), kOldView);
      }
    }
  }
}

TEST_F(EffectPixelsTest, RotationClearsTheSurfaceWhileTheOldViewShrinks) {
  slideshow::BitmapSurfaces s = Surfaces();
  slideshow::PlayEffectRoutine(TransitionRoutine::TotalRotation, s, SmallArea(true, true));
  // The rectangle lists left, right, top, bottom, so this is the top six rows. They held the old
  // view at the start; finding the back colour there shows that the surface was cleared beyond the
  // picture.
  EXPECT_EQ(Mismatch(s, {0, kWidth, 0, 6}, kBackColour), "");
  EXPECT_EQ(Mismatch(s, {0, 5, 0, kHeight}, kBackColour), "");
}

TEST_F(EffectPixelsTest, APageTurnLeavesOnlyTheNewPictureOnTheEmptiedSurface) {
  for (const bool forward : {true, false}) {
    SCOPED_TRACE(forward ? "forward" : "backward");
    slideshow::BitmapSurfaces s = Surfaces();
    slideshow::PlayEffectRoutine(TransitionRoutine::TurningPages, s, SmallArea(forward, true));
    // The new picture's rows (y 6-24) across the area (x 5-36); nothing of the old view around.
    EXPECT_EQ(Mismatch(s, {5, 36, 6, 24}), "");
    // These four strips, together with the picture's rectangle, cover the whole surface, so no
    // pixel of the old view can go unnoticed.
    EXPECT_EQ(Mismatch(s, {0, kWidth, 0, 6}, kBackColour), "");
    EXPECT_EQ(Mismatch(s, {0, kWidth, 24, kHeight}, kBackColour), "");
    EXPECT_EQ(Mismatch(s, {0, 5, 0, kHeight}, kBackColour), "");
    EXPECT_EQ(Mismatch(s, {36, kWidth, 0, kHeight}, kBackColour), "");
  }
}

TEST_F(EffectPixelsTest, CheckerboardCellsThatFallShortOfTheAreaLeaveAStripOfTheOldView) {
  // At speed 2 the 40 x 30 area has 9 x 9 cells of 4 x 3: they reach x 37 and y 28.
  slideshow::BitmapSurfaces s = Surfaces();
  EffectArguments a = SmallArea(true, false);
  // The area is widened to the whole surface, so the strips left at the right and bottom come from
  // the cells and not from a margin around the area.
  a.area = a.old = a.arriving = {0, kWidth, 0, kHeight};
  a.speed = 2;
  // The generator is shared by the transitions; a fixed seed makes the run repeatable.
  viewer::TransitionGenerator().seed(5);
  slideshow::PlayEffectRoutine(TransitionRoutine::Checkerboard, s, a);
  EXPECT_EQ(Mismatch(s, {0, 37, 0, 28}), "");
  EXPECT_EQ(Mismatch(s, {37, kWidth, 0, kHeight}, kOldView), "");
  EXPECT_EQ(Mismatch(s, {0, kWidth, 28, kHeight}, kOldView), "");
}

TEST_F(EffectPixelsTest, AFailedCopyLeavesTheRestOfTheEffectInColorOnColorUntilHalftoneIsSetAgain) {
  slideshow::BitmapSurfaces s = Surfaces();
  s.arriving.Row(0)[0] = 0x000000;
  s.arriving.Row(0)[1] = 0xFFFFFF;
  // Two pixels squeezed into one: a blend in HALFTONE, the second pixel in COLORONCOLOR.
  const slideshow::FrameCopy squeeze{slideshow::FrameSource::Arriving, {0, 0, 2, 1}, {0, 0, 1, 1}};
  // A source of no width cannot be stretched, so this copy fails and draws nothing at 5, 5.
  const slideshow::FrameCopy impossible{slideshow::FrameSource::Arriving, {0, 0, 0, 1}, {5, 5, 1, 1}};

  // DrawFrame takes the mode by reference and may change it, so one variable has to be carried
  // through all three frames.
  int mode = gdi::HALFTONE;
  slideshow::TransitionFrame frame;
  frame.Copy(squeeze);
  slideshow::DrawFrame(s, frame, mode);
  const uint32_t blended = s.target.At(0, 0);
  EXPECT_NE(blended, 0x000000u);
  EXPECT_NE(blended, 0xFFFFFFu);

  frame = {};
  frame.Copy(impossible);
  frame.Copy(squeeze);
  // The failed copy comes first and switches the mode, so the squeeze after it in the same frame
  // takes the white pixel instead of a mixture.
  slideshow::DrawFrame(s, frame, mode);
  EXPECT_EQ(mode, gdi::COLORONCOLOR);
  EXPECT_EQ(s.target.At(0, 0), 0xFFFFFFu);

  frame = {};
  // The flag sets the mode back before the frame's copies are made, so the squeeze gives the first
  // frame's blend again.
  frame.halftone = true;
  frame.Copy(squeeze);
  slideshow::DrawFrame(s, frame, mode);
  EXPECT_EQ(s.target.At(0, 0), blended);
}

}  // namespace
