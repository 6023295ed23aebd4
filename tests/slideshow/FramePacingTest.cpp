// The frame loop on a fake clock: every frame lasts its frame time or its drawing time, whichever
// is longer, and nothing else runs until the effect ends.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/Clock.h"
#include "platform/toolkit/EventLoop.h"
#include "platform/toolkit/Form.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/TestHost.h"
#include "platform/toolkit/TimerControl.h"
#include "slideshow/TransitionFrames.h"
#include "slideshow/modTransitionEffects.h"
#include "viewer/TransitionGeometry.h"

namespace {

using slideshow::TransitionFrame;
using viewer::TransitionRoutine;

// Times the frame loop and whole effects on a fake clock, so that starts and lengths are exact
// milliseconds. PlayFive hands the loop a frame maker that notes the time of each call, and
// Lasting reads the clock around a complete routine. This form's timer and a posted call wait
// alongside to show that neither runs before the effect has ended.
class frmTicks : public tk::Form {
 public:
  frmTicks() : Form("frmTicks") {
    tmrTick.SetInterval(5);
    tmrTick.Timer = [this] { ++ticks; };
  }
  tk::TimerControl tmrTick{this, "tmrTick"};
  int ticks = 0;
};

class FramePacingTest : public testing::Test {
 protected:
  FramePacingTest() {
    surfaces.target.Allocate(40, 30);
    surfaces.arriving.Allocate(40, 30, 0xFFFFFF);
    surfaces.kept.Allocate(40, 30);
  }
  // Runs before the members go, so the forms and their timers are destroyed while the clock and
  // the host still exist.
  ~FramePacingTest() override { tk::DestroyAllForms(); }

  // Frames of one copy each, the fifth the last; when each began.
  std::vector<int64_t> PlayFive(double frameTime) {
    std::vector<int64_t> starts;
    slideshow::PlayFrames(surfaces, frameTime, [&](int32_t f) {
      starts.push_back(clock.Milliseconds());
      TransitionFrame frame;
      frame.Copy({slideshow::FrameSource::Arriving, {0, 0, 4, 4}, {0, 0, 4, 4}});
      // The loop numbers frames from 1, so this yields five frames, and the loop ends after the
      // one marked last.
      frame.last = f == 5;
      return frame;
    });
    return starts;
  }
  int64_t Lasting(TransitionRoutine routine, const slideshow::EffectArguments& a) {
    const int64_t start = clock.Milliseconds();
    slideshow::PlayEffectRoutine(routine, surfaces, a);
    return clock.Milliseconds() - start;
  }

  platform::FakeClock clock{1000};
  platform::ScopedClock useClock{clock};
  tk::TestHost host{[](const std::string& message) { ADD_FAILURE() << message; }};
  slideshow::BitmapSurfaces surfaces;
};

TEST_F(FramePacingTest, FramesStartAFrameTimeApartUnlessOneDrawsLonger) {
  EXPECT_EQ(PlayFive(0.02), (std::vector<int64_t>{1000, 1020, 1040, 1060, 1080}));
  EXPECT_EQ(clock.Milliseconds(), 1100);  // the last frame is waited for too

  int refreshes = 0;
  surfaces.refreshed = [&](const tk::Bitmap32&) {
    // The second frame starts at 1110 and draws for 35 ms, longer than its 10, so the third starts
    // at 1145 and not at 1155. After that the starts are 10 ms apart again.
    if (++refreshes == 2) clock.Advance(35);
  };
  EXPECT_EQ(PlayFive(0.01), (std::vector<int64_t>{1100, 1110, 1145, 1155, 1165}));
}

TEST_F(FramePacingTest, EffectsLastTheirFramesTimesTheirFrameTime) {
  slideshow::EffectArguments a;
  a.area = a.old = a.arriving = {0, 40, 0, 30};
  a.frameTime = 0.01;
  a.speed = 10;
  // At 10 ms a frame, 250 ms are 25 frames; the 1000 ms at speed 1 are 100.
  EXPECT_EQ(Lasting(TransitionRoutine::Checkerboard, a), 250);
  a.speed = 1;
  EXPECT_EQ(Lasting(TransitionRoutine::Checkerboard, a), 1000);
  // Replace 2 wipes each half of 40 in 4 frames of 10 ms at a step of 10.
  a.frameTime = 0.02;
  a.step = 10;
  a.vertical = false;
  EXPECT_EQ(Lasting(TransitionRoutine::Replace2, a), 80);
}

TEST_F(FramePacingTest, ATimerDueDuringAnEffectRunsOnlyAfterIt) {
  frmTicks& form = tk::FormOf<frmTicks>();
  tk::Load(form);
  int ticksWhileDrawing = 0;
  // Adds the tick count at every refresh, so a tick that ran before any of the frames was shown
  // would leave the sum above zero.
  surfaces.refreshed = [&](const tk::Bitmap32&) { ticksWhileDrawing += form.ticks; };
  bool posted = false;
  tk::PostDeferred([&] { posted = true; });
  slideshow::EffectArguments a;
  a.area = a.old = a.arriving = {0, 40, 0, 30};
  a.step = 3;
  // The effect has to outlast the timer's 5 ms interval; otherwise no tick would have been due and
  // the zeros below would prove nothing.
  EXPECT_GT(Lasting(TransitionRoutine::Replace, a), 5);
  EXPECT_EQ(ticksWhileDrawing, 0);
  EXPECT_FALSE(posted);
  // Once events are handled, the overdue timer fires a single time and the posted call runs.
  tk::DoEvents();
  EXPECT_EQ(form.ticks, 1);
  EXPECT_TRUE(posted);
}

}  // namespace
