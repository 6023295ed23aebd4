/*
 * Checks how long the viewer's waits last, which timers they let run, and how the primary monitor
 * gives the screen size in twips. The wait tests put a fake clock in place of the real one, so
 * they can compare exact milliseconds. They read the time passed since the fixture's start and the
 * ticks counted by a hidden form's timer. The screen test uses neither and installs a screen
 * service of its own for each case.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "platform/Clock.h"
#include "platform/toolkit/EventLoop.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/Screen.h"
#include "platform/toolkit/TimerControl.h"
#include "ui/modViewerWaits.h"

namespace {

// A hidden window with a 200-ms timer, like the resource window's.
class frmTicker : public tk::Form {
 public:
  frmTicker() : Form("frmTicker") {
    tmrTick.SetInterval(200);
    tmrTick.Timer = [this] {
      ++ticks;
      if (onTick) onTick();
    };
  }
  tk::TimerControl tmrTick{this, "tmrTick"};
  int ticks = 0;
  std::function<void()> onTick;
};

// The fake clock moves on only while a wait sleeps, so every wait ends exactly on its time.
class WaitsTest : public testing::Test {
 protected:
  WaitsTest() { tk::Load(ticker); }
  ~WaitsTest() override { tk::DestroyAllForms(); }
  int64_t Elapsed() const { return clock.Milliseconds() - kStart; }

  static constexpr int64_t kStart = 5000;
  // Members are built in this order, so the fake clock is already in use when the form is fetched
  // and loaded. The destructor's body destroys the forms while that clock is still in place.
  platform::FakeClock clock{kStart};
  platform::ScopedClock useClock{clock};
  frmTicker& ticker = tk::FormOf<frmTicker>();
};

TEST_F(WaitsTest, ASecondsWaitLetsTimersRunUntilItsEnd) {
  ui::WaitSeconds(1);
  // Ticks fall at 200, 400, 600, 800 and 1000 ms, so the one due exactly at the end still runs.
  EXPECT_EQ(ticker.ticks, 5);
  EXPECT_EQ(Elapsed(), 1000);
}

TEST_F(WaitsTest, EmptyWaitsReturnAfterOneRoundOfEvents) {
  struct Case {
    const char* name;
    float seconds;
  };
  const Case cases[] = {
      {"zero", 0.0f},
      {"negative", -1.0f},
      {"NaN", std::numeric_limits<float>::quiet_NaN()},
      {"minus infinity", -std::numeric_limits<float>::infinity()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clock.Advance(200);  // the timer is due: one round runs it once
    int before = ticker.ticks;
    int64_t start = clock.Milliseconds();
    ui::WaitSeconds(c.seconds);
    EXPECT_EQ(ticker.ticks, before + 1);
    EXPECT_EQ(clock.Milliseconds(), start);
  }
}

TEST_F(WaitsTest, NestedWaitsEachEndAtTheirOwnTime) {
  std::vector<int64_t> ends;
  ticker.onTick = [&] {
    // Only the first tick opens an inner wait, which ends at 200 + 500 = 700 ms, before the outer
    // one.
    if (ticker.ticks != 1) return;
    ui::WaitSeconds(0.5f);  // started at 200 ms inside the outer wait
    ends.push_back(Elapsed());
  };
  ui::WaitSeconds(1);
  ends.push_back(Elapsed());
  EXPECT_EQ(ends, (std::vector<int64_t>{700, 1000}));
}

TEST_F(WaitsTest, AWaitWithoutEventsRunsNoTimer) {
  ui::WaitSecondsNoEvents(1);
  EXPECT_EQ(ticker.ticks, 0);
  EXPECT_EQ(Elapsed(), 1000);
  tk::DoEvents();  // what fell due meanwhile runs afterwards, once
  EXPECT_EQ(ticker.ticks, 1);
}

TEST(ScreenTwips, ThePrimaryMonitorTimesTheTwipsPerPixel) {
  struct Case {
    const char* name;
    std::vector<tk::MonitorInfo> monitors;
    double twipsPerPixel;
    double width;
    int32_t height;
  };
  // The height is a whole number: 767 * 7.5 = 5752.5 becomes 5752.
  const Case cases[] = {
      {"full HD at 96 dpi", {{0, 0, 1920, 1080, true}}, 15, 28800, 16200},
      {"primary listed second", {{0, 0, 800, 600, false}, {800, 0, 2560, 1440, true}}, 15, 38400, 21600},
      {"no primary known: the toolkit's screen", {{0, 0, 1280, 1024, false}}, 12, 15360, 12288},
      {"half twips round to even", {{0, 0, 1366, 767, true}}, 7.5, 10245, 5752},
      {"no monitor at all", {}, 15, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tk::FixedScreen screen(c.monitors, c.twipsPerPixel);
    tk::SetScreenService(&screen);
    EXPECT_EQ(ui::ScreenWidthTwips(), c.width);
    EXPECT_EQ(ui::ScreenHeightTwips(), c.height);
    // The screen lives for one pass of the loop, so its pointer is withdrawn before it goes.
    tk::SetScreenService(nullptr);
  }
}

}  // namespace
