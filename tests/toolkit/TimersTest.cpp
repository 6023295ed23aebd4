#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <vector>

#include "ToolkitFixture.h"
#include "platform/WorkPool.h"

namespace tktest {
namespace {

class frmTimers : public tk::Form {
 public:
  frmTimers() : Form("frmTimers") {
    tmrFast.SetInterval(200);
    tmrFast.Timer = [this] { ++fastTicks; };
    tmrOnce.SetInterval(50);
    tmrOnce.SetEnabled(false);
    tmrOnce.Timer = [this] {
      ++onceTicks;
      tmrOnce.SetEnabled(false);  // one-shot timers switch themselves off
    };
  }
  tk::TimerControl tmrFast{this, "tmrFast"};
  tk::TimerControl tmrOnce{this, "tmrOnce"};
  int fastTicks = 0;
  int onceTicks = 0;
};

class TimersTest : public ToolkitTest {
 protected:
  // A wait of the kind the program does: let events run until the time has passed.
  void WaitWithEvents(int64_t ms, int64_t step = 10) {
    for (int64_t waited = 0; waited < ms; waited += step) {
      clock.Advance(step);
      tk::DoEvents();
    }
  }
};

TEST_F(TimersTest, TimersTickOnlyWhileEventsAreDispatched) {
  frmTimers& form = tk::FormOf<frmTimers>();
  tk::Load(form);
  clock.Advance(1000);
  EXPECT_EQ(form.fastTicks, 0);
  tk::DoEvents();
  EXPECT_EQ(form.fastTicks, 1);  // a late timer ticks once, not once per interval missed
  WaitWithEvents(1000);
  EXPECT_EQ(form.fastTicks, 6);  // a second of waiting lets a 200 ms timer run five times
}

TEST_F(TimersTest, TimersOfAFormThatIsNotLoadedDoNotTick) {
  frmTimers& form = tk::FormOf<frmTimers>();
  WaitWithEvents(500);
  EXPECT_EQ(form.fastTicks, 0);
  tk::Load(form);  // counting starts at loading
  WaitWithEvents(190);
  EXPECT_EQ(form.fastTicks, 0);
  WaitWithEvents(10);
  EXPECT_EQ(form.fastTicks, 1);
}

TEST_F(TimersTest, SwitchingOnOrChangingTheIntervalRestartsTheCountdown) {
  frmTimers& form = tk::FormOf<frmTimers>();
  tk::Load(form);
  struct Case {
    const char* name;
    std::function<void()> restart;
    int64_t firstTickAfter;
  };
  const Case cases[] = {
      {"off and on",
       [&] {
         form.tmrFast.SetEnabled(false);
         form.tmrFast.SetEnabled(true);
       },
       200},
      {"new interval", [&] { form.tmrFast.SetInterval(300); }, 300},
      {"same interval", [&] { form.tmrFast.SetInterval(300); }, 150},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WaitWithEvents(150);
    int before = form.fastTicks;
    c.restart();
    WaitWithEvents(c.firstTickAfter - 10);
    EXPECT_EQ(form.fastTicks, before);
    WaitWithEvents(10);
    EXPECT_EQ(form.fastTicks, before + 1);
  }
}

TEST_F(TimersTest, IntervalZeroIsOffAndOneShotsStopThemselves) {
  frmTimers& form = tk::FormOf<frmTimers>();
  tk::Load(form);
  form.tmrFast.SetInterval(0);
  form.tmrOnce.SetEnabled(true);
  WaitWithEvents(1000);
  EXPECT_EQ(form.fastTicks, 0);
  EXPECT_EQ(form.onceTicks, 1);
  EXPECT_FALSE(form.tmrOnce.Running());
}

TEST_F(TimersTest, ATimerIsNotReenteredWhileItsHandlerRuns) {
  frmTimers& form = tk::FormOf<frmTimers>();
  int depth = 0, deepest = 0;
  form.tmrFast.Timer = [&] {
    ++form.fastTicks;
    deepest = std::max(deepest, ++depth);
    WaitWithEvents(1000);  // a handler that waits with events
    --depth;
  };
  tk::Load(form);
  WaitWithEvents(200);
  EXPECT_EQ(deepest, 1);
  EXPECT_EQ(form.fastTicks, 1);
}

TEST_F(TimersTest, TimersKeepTickingWhileAModalWindowIsOpen) {
  frmTimers& form = tk::FormOf<frmTimers>();
  tk::Load(form);  // hidden, like the program's resource window
  host.OnModal<frmAsk>([this](frmAsk& dialog) {
    WaitWithEvents(400);
    dialog.cmdCancelar.SetValue(true);
  });
  tk::FormOf<frmAsk>().Show(tk::vbModal);
  EXPECT_EQ(form.fastTicks, 2);
}

TEST_F(TimersTest, UnloadingTheFormStopsItsTimers) {
  frmTimers& form = tk::FormOf<frmTimers>();
  tk::Load(form);
  form.tmrFast.Timer = [&form] { tk::Unload(form); };
  WaitWithEvents(1000);  // the form goes at the first tick, its timers with it
  EXPECT_EQ(tk::Forms().size(), 0u);
}

// Work split into deferred calls lets the events between the pieces run.
TEST_F(TimersTest, DeferredCallsRunAtTheNextTurnOnePostingAtATime) {
  std::vector<int> ran;
  PostDeferredChain(ran, 1, 3);
  EXPECT_TRUE(ran.empty());
  tk::DoEvents();
  EXPECT_EQ(ran, std::vector<int>{1});
  const int64_t before = clock.Milliseconds();
  tk::WaitForEvents(60000);  // a waiting call ends the wait at once
  EXPECT_EQ(clock.Milliseconds(), before);
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
  tk::DoEvents();
  tk::DoEvents();
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

// Without a display, the results of finished background jobs are installed when events run.
TEST_F(TimersTest, DoEventsInstallsWhatFinishedBackgroundJobsGaveBack) {
  platform::BackgroundJobs().Post(
      [](std::stop_token) -> platform::Completion { return [] { Log().push_back("installed"); }; });
  platform::BackgroundJobs().WaitIdle();
  EXPECT_EQ(Joined(), "");
  tk::DoEvents();
  EXPECT_EQ(Joined(), "installed");
}

TEST_F(TimersTest, TimerCountsSecondsSinceLocalMidnight) {
  std::tm local{};
  local.tm_year = 2024 - 1900;
  local.tm_mon = 2;
  local.tm_mday = 5;
  local.tm_hour = 13;
  local.tm_min = 2;
  local.tm_sec = 3;
  local.tm_isdst = -1;
  auto wall = std::chrono::system_clock::from_time_t(std::mktime(&local)) + std::chrono::milliseconds(250);
  clock.SetWallTime(wall);
  EXPECT_FLOAT_EQ(tk::Timer(), 13 * 3600 + 2 * 60 + 3.25f);
  clock.Advance(11 * 3600 * 1000);  // past midnight it starts from zero again
  EXPECT_FLOAT_EQ(tk::Timer(), 2 * 60 + 3.25f);
}

}  // namespace
}  // namespace tktest
