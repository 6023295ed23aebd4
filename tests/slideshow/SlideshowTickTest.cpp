// The slideshow's tick on the resource window's timer and a fake clock, with the main window's
// slideshow state and commands and the desktop's idle inhibition faked.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/ResourceTimers.h"
#include "core/modMainStartState.h"
#include "platform/shell/IdleInhibitor.h"
#include "slideshow/SlideshowHooks.h"
#include "slideshow/SlideshowTick.h"
#include "ui/TimerTesting.h"
#include "viewer/modViewerState.h"

namespace {

constexpr int kTickMs = 100;

// The slideshow command's check mark, and the commands the tick runs, each logged with the tick
// it came at.
class FakeSlideshow : public slideshow::SlideshowHooks {
 public:
  explicit FakeSlideshow(const platform::Clock& clock) : clock_(clock) {}
  bool IsAutoShowChecked() override { return checked; }
  void MenuSiguiente_Click() override { Note("next"); }
  void SaltoDeLinea() override { Note("line"); }

  bool checked = true;
  std::vector<std::string> calls;
  // Runs inside the next command (a turn at the end of a comic, a transition taking time).
  std::function<void()> duringCommand;
  // When tick 0 was.
  int64_t start = 0;

 private:
  void Note(const std::string& command) {
    calls.push_back(command + " at " + std::to_string((clock_.Milliseconds() - start) / kTickMs));
    if (duringCommand) std::exchange(duringCommand, nullptr)();
  }
  const platform::Clock& clock_;
};

class SlideshowTick : public uitest::TimerTest {
 protected:
  SlideshowTick() {
    // TimerAutoShow ticks the slideshow as the program sets it.
    app::BindResourceTimers(resources);
    viewer::ResetViewerState();
    modMainStart::AppConfig.Slot(210) = "0";
    SwitchOn({0, 2}, 1);
  }
  ~SlideshowTick() override { viewer::ResetViewerState(); }

  // What the slideshow command does when it switches on, over these page times with `page`
  // shown; ticks are counted from here.
  void SwitchOn(const std::vector<double>& times, int16_t page) {
    modMainStart::PageShowTimes = times;
    modMainStart::CurrentPage = {page, -1};
    modMainStart::AutoShowTicks = 0;
    timer.SetInterval(kTickMs);
    Restart(timer);
    fake.calls.clear();
    fake.start = Now();
    idle.pokes = 0;
  }
  // Lets `count` ticks pass.
  void Ticks(int count) { Pass(int64_t{count} * kTickMs); }
  std::string Calls() const {
    std::string joined;
    for (const std::string& call : fake.calls) joined += (joined.empty() ? "" : ", ") + call;
    return joined;
  }

  tk::TimerControl& timer = resources.TimerAutoShow;
  FakeSlideshow fake{clock};
  slideshow::ScopedSlideshowHooks fakeInstalled{fake};
  platform::FakeIdleInhibitor idle;
  platform::ScopedIdleInhibitor idleInstalled{idle};
};

TEST(SlideshowElapsed, TheWholeProductIsDividedLast) {
  EXPECT_EQ(slideshow::ElapsedSeconds(100, 3), 0.3);
  EXPECT_EQ(slideshow::ElapsedSeconds(100, 7), 0.7);
  EXPECT_EQ(slideshow::ElapsedSeconds(100, 0), 0.0);
  // Weeks of ticks do not overflow.
  EXPECT_EQ(slideshow::ElapsedSeconds(100, 30000000), 3000000.0);
}

TEST_F(SlideshowTick, APageOfTSecondsTurnsAtTick10TPlus1AndTheCountStartsAgain) {
  struct Case {
    const char* name;
    std::vector<double> times;
    int16_t shown;
    const char* calls;
  } cases[] = {
      {"0 s: at the first tick", {0, 0}, 1, "next at 1, next at 2"},
      {"0.3 s: at the 4th", {0, 0.3}, 1, "next at 4, next at 8"},
      {"2 s: at the 21st", {0, 2}, 1, "next at 21, next at 42"},
      {"the first page shown has its own time", {0, 2, 0.3}, 2, "next at 4, next at 8"},
      {"a page past the table's end takes page 1's", {0, 0.3}, 5, "next at 4, next at 8"},
      {"nothing shown yet: page 1's", {0, 0.3}, -1, "next at 4, next at 8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SwitchOn(c.times, c.shown);
    while (fake.calls.size() < 2 && Now() - fake.start < 60000) Ticks(1);
    EXPECT_EQ(Calls(), c.calls);
    // Every tick keeps the desktop awake.
    EXPECT_EQ(idle.pokes, (Now() - fake.start) / kTickMs);
    EXPECT_EQ(modMainStart::AutoShowTicks, 0);
    EXPECT_TRUE(timer.Enabled());
  }
}

TEST_F(SlideshowTick, TicksWhileAPageIsBeingShownLeaveCountAndTimerAlone) {
  Ticks(5);
  viewer::ShowingPage = true;
  Ticks(30);
  EXPECT_EQ(modMainStart::AutoShowTicks, 5);
  EXPECT_TRUE(timer.Enabled());
  EXPECT_EQ(idle.pokes, 5);
  EXPECT_EQ(Calls(), "");
  viewer::ShowingPage = false;
  Ticks(1);
  EXPECT_EQ(modMainStart::AutoShowTicks, 6);
}

TEST_F(SlideshowTick, WithTheSlideshowOffATickStopsTheTimerWithoutPokeOrTurn) {
  SwitchOn({0, 0}, 1);
  fake.checked = false;
  Ticks(1);
  EXPECT_FALSE(timer.Enabled());
  Ticks(20);
  EXPECT_EQ(idle.pokes, 0);
  EXPECT_EQ(Calls(), "");
}

TEST_F(SlideshowTick, LineModeRunsTheLineJumpOnlyForExactlyOne) {
  struct Case {
    const char* setting;
    const char* calls;
  } cases[] = {{"1", "line at 1"}, {"01", "next at 1"}, {"0", "next at 1"}, {"1 ", "next at 1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    modMainStart::AppConfig.Slot(210) = c.setting;
    SwitchOn({0, 0}, 1);
    Ticks(1);
    EXPECT_EQ(Calls(), c.calls);
  }
}

TEST_F(SlideshowTick, AtTheEndOfAComicTheTurningTickRunsTheTimerAgainAndTheNextStopsIt) {
  SwitchOn({0, 0.3}, 1);
  // The next-page command switches the slideshow off, as on a comic's last page.
  fake.duringCommand = [this] {
    fake.checked = false;
    timer.SetEnabled(false);
  };
  Ticks(4);
  EXPECT_EQ(Calls(), "next at 4");
  EXPECT_TRUE(timer.Enabled());
  Ticks(1);
  EXPECT_FALSE(timer.Enabled());
  Ticks(50);
  EXPECT_EQ(Calls(), "next at 4");
  EXPECT_EQ(idle.pokes, 4);
}

TEST_F(SlideshowTick, TimeSpentInsideATurnIsNotCounted) {
  SwitchOn({0, 0}, 1);
  // A transition that takes a quarter of a second: the next tick comes a full interval after it.
  fake.duringCommand = [this] { clock.Advance(250); };
  Pass(kTickMs);
  EXPECT_EQ(Now() - fake.start, 350);
  Pass(kTickMs - 1);
  EXPECT_EQ(fake.calls.size(), 1u);
  Pass(1);
  EXPECT_EQ(Calls(), "next at 1, next at 4");
}

TEST_F(SlideshowTick, AShorterTimeSetMidPageTurnsAtTheNextTickWithTheCountKept) {
  SwitchOn({0, 2, 2}, 1);
  Ticks(10);
  EXPECT_EQ(modMainStart::AutoShowTicks, 10);
  modMainStart::PageShowTimes = {0, 0.5, 0.5};
  Ticks(1);
  EXPECT_EQ(Calls(), "next at 11");
  // A longer one set mid-page counts on from where the page was.
  modMainStart::PageShowTimes = {0, 0.3, 0.3};
  Ticks(2);
  modMainStart::PageShowTimes = {0, 0.4, 0.4};
  Ticks(3);
  EXPECT_EQ(Calls(), "next at 11, next at 16");
}

TEST_F(SlideshowTick, ACommandThatFailsLeavesTheSlideshowRunning) {
  SwitchOn({0, 0}, 1);
  fake.duringCommand = [] { throw std::runtime_error("the page cannot be read"); };
  Ticks(2);
  EXPECT_EQ(Calls(), "next at 1, next at 2");
  EXPECT_TRUE(timer.Enabled());
  EXPECT_EQ(modMainStart::AutoShowTicks, 0);
}

}  // namespace
