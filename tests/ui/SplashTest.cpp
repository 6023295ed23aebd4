// The splash window's sequence on a fake clock, and the window fades.
#include "ui/frmsplash1.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/modMainStartState.h"
#include "platform/Clock.h"
#include "platform/toolkit/EventLoop.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/Screen.h"
#include "support/EndRequest.h"
#include "ui/SplashHooks.h"
#include "ui/modTransparency.h"

namespace {

// A plain window standing for the main window.
class frmMainStandIn : public tk::Form {
 public:
  frmMainStandIn() : Form("frmMain") {}
};

// The splash's hooks over the stand-in, noting each call with the splash's tick at that moment.
class RecordingHooks : public ui::SplashHooks {
 public:
  void ShowMainWindow() override {
    Note("show");
    tk::FormOf<frmMainStandIn>().Show();
    if (onShow) onShow();
  }
  void SetMainWindowEnabled(bool enabled) override {
    Note(enabled ? "enable" : "disable");
    tk::FormOf<frmMainStandIn>().SetEnabled(enabled);
  }
  void FocusMainWindow() override { Note("focus"); }
  void menuSearch_Click() override { Note("comic manager"); }
  void AfterStartStep1() override { Note("step 1"); }
  void ShowNewVersionReminder() override { Note("reminder"); }
  void AfterStartStep2() override { Note("step 2"); }

  // Null once the splash has unloaded; RunSplash ends its loop on that, and Note then leaves out
  // the tick.
  static frmsplash1* LoadedSplash() {
    for (tk::Form* form : tk::Forms()) {
      if (auto* splash = dynamic_cast<frmsplash1*>(form)) return splash;
    }
    return nullptr;
  }

  std::vector<std::string> calls;
  std::function<void()> onShow;

 private:
  // Gives "show @20" while the splash is loaded and plain "step 1" afterwards, so the texts also
  // tell which calls come after the unload.
  void Note(const std::string& call) {
    const frmsplash1* splash = LoadedSplash();
    calls.push_back(call + (splash != nullptr ? " @" + std::to_string(splash->m_iTick) : ""));
  }
};

// What the splash and the main window look like right after a tick.
struct AfterTick {
  int64_t at;  // ms since the splash loaded
  // The interval is read after the tick was handled, so it is the wait before the next tick, not
  // the one that led to this.
  int opacity, interval;
  bool mainShown, mainEnabled;
};

class SplashTest : public testing::Test {
 protected:
  SplashTest() { modMainStart::ResetCoreState(); }
  ~SplashTest() override {
    // Forms are destroyed while the hooks, clock and screen still exist, and the screen service is
    // cleared before the screen member it points at goes.
    tk::DestroyAllForms();
    modMainStart::ResetCoreState();
    tk::SetScreenService(nullptr);
  }

  // Shows the splash and lets time pass until it is gone, noting every tick.
  std::vector<AfterTick> RunSplash() {
    std::vector<AfterTick> ticks;
    tk::FormOf<frmsplash1>().Show();
    int16_t seen = 0;
    // A tick that unloads the splash ends the loop before it can be noted, which is why tick 61 is
    // missing from the result.
    while (frmsplash1* splash = RecordingHooks::LoadedSplash()) {
      if (splash->m_iTick != seen) {
        seen = splash->m_iTick;
        const tk::Form& main = tk::FormOf<frmMainStandIn>();
        ticks.push_back({clock.Milliseconds(), splash->Opacity(), splash->Timer1.Interval(),
                         main.IsLoaded() && main.Visible(), main.Enabled()});
      }
      // Stops a splash that never unloads from hanging the test. The clock is not set back between
      // runs in one test, but a run takes about 1.23 s, so three in a row stay far below the
      // limit.
      if (clock.Milliseconds() > 10000) break;
      // Waits of 1 ms are shorter than the smallest interval, 8 ms, so two ticks do not fall into
      // one pass and get noted as one.
      tk::WaitForEvents(1);
    }
    return ticks;
  }

  tk::FixedScreen screen;
  platform::FakeClock clock{0};
  platform::ScopedClock useClock{clock};
  RecordingHooks hooks;
  ui::ScopedSplashHooks installed{hooks};
  // The comma expression installs the screen while the members are being initialised, and
  // declaring it after the screen makes sure that one is already built.
  bool screenSet_ = (tk::SetScreenService(&screen), true);
};

TEST_F(SplashTest, LoadsCentredOnTopTransparentWithTheVersionAndTheAddress) {
  frmsplash1& splash = tk::FormOf<frmsplash1>();
  tk::Load(splash);
  EXPECT_EQ(splash.Width(), 5685);
  EXPECT_EQ(splash.Height(), 3615);
  // With these sizes Left comes to 11557.5 and Top to 6292.5; dividing by 2.0 keeps the halves
  // that an integer division would drop.
  EXPECT_EQ(splash.Left(), (28800 - 5685) / 2.0);
  EXPECT_EQ(splash.Top(), (16200 - 3615) / 2.0);
  EXPECT_EQ(splash.BorderStyle(), tk::vbBSNone);
  EXPECT_FALSE(splash.ShowInTaskbar());
  EXPECT_TRUE(splash.Topmost());
  EXPECT_EQ(splash.Opacity(), 0);
  EXPECT_EQ(splash.Label3.Caption(), "v2.82 r00  ");
  EXPECT_EQ(splash.Label3.Top(), 3615 - 700);
  EXPECT_EQ(splash.Label2.Caption(), "https://www.pelmorad.org");
  EXPECT_EQ(splash.Label2.Top(), 3615 - 400);
  EXPECT_EQ(splash.Timer1.Interval(), 8);
}

TEST_F(SplashTest, FadesInHoldsShowsTheMainWindowBehindFadesOutAndHandsOver) {
  const std::vector<AfterTick> ticks = RunSplash();
  // Fatal on purpose, as the loop below indexes 60 entries.
  ASSERT_EQ(ticks.size(), 60u);  // tick 61 unloads the splash
  // Ticks 41 to 59 show 255 * (60 - n) / 20 with halves rounded to the even number: tick 42 gives
  // 229.5 and so 230, while tick 46 gives 178.5 and so 178.
  const int fadeOut[] = {242, 230, 217, 204, 191, 178, 166, 153, 140, 128, 115, 102, 89, 76, 64, 51, 38, 26, 13};
  int64_t at = 0;
  for (int n = 1; n <= 60; ++n) {
    SCOPED_TRACE("tick " + std::to_string(n));
    const AfterTick& tick = ticks[n - 1];
    // The fade-in adds 17 a tick and reaches 255 at tick 15; tick 60 leaves the opacity alone, so
    // the 13 of tick 59 is still there.
    const int opacity = n < 15 ? 17 * n : n <= 40 ? 255 : n < 60 ? fadeOut[n - 41] : 13;
    EXPECT_EQ(tick.opacity, opacity);
    // 8 ms up to tick 15, 45 ms from there to tick 35, then 8 ms again.
    at += n <= 15 ? 8 : n <= 35 ? 45 : 8;
    EXPECT_EQ(tick.at, at);
    // Tick 15 itself comes after 8 ms but already sets 45, so the interval changes one tick before
    // the spacing does; tick 35 sets 8 again in the same way.
    EXPECT_EQ(tick.interval, n >= 15 && n < 35 ? 45 : 8);
    EXPECT_EQ(tick.mainShown, n >= 20);
    EXPECT_EQ(tick.mainShown && !tick.mainEnabled, n >= 20);
  }
  // The main window is enabled before it gets the focus, since a disabled window cannot take it.
  // The steps carry no tick because they run after the splash has unloaded.
  EXPECT_EQ(hooks.calls, (std::vector<std::string>{"show @20", "disable @20", "enable @61", "focus @61", "step 1",
                                                   "reminder", "step 2"}));
  EXPECT_TRUE(tk::FormOf<frmMainStandIn>().Enabled());
  EXPECT_EQ(RecordingHooks::LoadedSplash(), nullptr);
}

TEST_F(SplashTest, TheComicManagerOpensAfterTheStepsWhenAskedAndNothingIsOpen) {
  struct Case {
    const char* name;
    const char* entry214;
    modMainStart::OpenModes openMode;
    bool opens;
  };
  const Case cases[] = {
      {"asked, nothing open", "1", modMainStart::OpenModes::Nothing, true},
      {"asked, a comic open", "1", modMainStart::OpenModes::Archive, false},
      {"not asked", "0", modMainStart::OpenModes::Nothing, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    hooks.calls.clear();
    modMainStart::AppConfig.Slot(214) = c.entry214;
    modMainStart::OpenMode = c.openMode;
    RunSplash();
    ASSERT_FALSE(hooks.calls.empty());
    // The last call is enough: the comic manager has to come after step 2, and without it step 2
    // ends the list.
    EXPECT_EQ(hooks.calls.back(), c.opens ? "comic manager" : "step 2");
    tk::DestroyAllForms();
  }
}

TEST(SplashTick, EachTickOfTheSequence) {
  struct Case {
    int16_t tick;
    SplashTickAction action;
  };
  // The action holds the opacity (-1 leaves it), the timer interval (0 leaves it), whether to show
  // the main window and whether to finish. Tick 15 thus sets full opacity and 45 ms, and tick 200
  // finishes just as 61 does, so a missed tick would not keep the splash open.
  const Case cases[] = {
      {1, {17, 0, false, false}},   {14, {238, 0, false, false}}, {15, {255, 45, false, false}},
      {16, {-1, 0, false, false}},  {20, {-1, 0, true, false}},   {35, {-1, 8, false, false}},
      {36, {255, 0, false, false}}, {41, {242, 0, false, false}}, {42, {230, 0, false, false}},
      {59, {13, 0, false, false}},  {60, {-1, 0, false, false}},  {61, {-1, 0, false, true}},
      {200, {-1, 0, false, true}},  {0, {-1, 0, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tick);
    EXPECT_EQ(SplashTick(c.tick, 60), c.action);
  }
}

// A window that notes each opacity it shows while a fade waits.
class frmFaded : public tk::Form {
 public:
  frmFaded() : Form("frmFaded") {
    tmrWatch.SetInterval(1);
    // Notes changes only, so an opacity held over many 1 ms ticks gives a single entry.
    tmrWatch.Timer = [this] {
      if (seen.empty() || seen.back() != Opacity()) seen.push_back(Opacity());
    };
  }
  tk::TimerControl tmrWatch{this, "tmrWatch"};
  std::vector<int> seen;
};

TEST(WindowFades, OpacitiesOfAFadeAndTheirClamp) {
  struct Case {
    const char* name;
    int32_t speed;
    bool fadeOut;
    std::vector<int32_t> opacities;
  };
  // A step is five times the speed, so speed 9 moves by 45: out goes 255, 210 and on to 30, where
  // the next step would be -15 and is held at 0. Speed 0 would never reach the end, so it gives
  // the start value once.
  const Case cases[] = {
      {"speed 9 out", 9, true, {210, 165, 120, 75, 30, 0}},    {"speed 9 in", 9, false, {45, 90, 135, 180, 225, 255}},
      {"speed 0 out: the start once", 0, true, {255}},         {"speed 0 in: the start once", 0, false, {0}},
      {"a speed past the end in one step", 100000, true, {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(modTransparency::FadeOpacities(c.speed, c.fadeOut), c.opacities);
  }

  platform::FakeClock clock{5000};
  platform::ScopedClock useClock{clock};
  frmFaded& window = tk::FormOf<frmFaded>();
  tk::Load(window);
  // Values outside 0 to 255 are held at the nearer end and still count as success, which is 0.
  EXPECT_EQ(modTransparency::SetWindowTransparency(window.hWnd(), -5), 0);
  EXPECT_EQ(window.Opacity(), 0);
  EXPECT_EQ(modTransparency::SetWindowTransparency(window.hWnd(), 300), 0);
  EXPECT_EQ(window.Opacity(), 255);
  // No window has this handle: the call returns 2 and the real window keeps its 255.
  EXPECT_EQ(modTransparency::SetWindowTransparency(window.hWnd() + 1000, 100), 2);
  EXPECT_EQ(window.Opacity(), 255);
  // Each step is shown for its wait before the next comes.
  window.seen.clear();
  // Should show the same steps as the "speed 9 out" case; the watch timer sees them because the
  // fade lets events through while it waits.
  modTransparency::FadeWindow(window.hWnd(), 9, 0.03f, true);
  EXPECT_EQ(window.seen, (std::vector<int>{210, 165, 120, 75, 30, 0}));
  // This test has no fixture to clean up, and the form has to go while the fake clock is still
  // installed.
  tk::DestroyAllForms();
}

// The end asked for while the splash shows (a termination signal): the main window still takes
// over, as its unload ends the program, but no closing step runs, the first-run settings, the
// reminder and the comic manager among them.
TEST_F(SplashTest, OnceTheEndIsAskedForTheSplashHandsOverButTakesNoClosingStep) {
  const pmtest::EndRequestCleared cleared;
  // The request comes at tick 20, so the fade-out and the handover still lie ahead of it.
  hooks.onShow = [] { platform::RequestEnd(); };
  RunSplash();
  // The list of a full run without its last three entries: enabling and focusing still happen, as
  // the window would otherwise stay disabled.
  EXPECT_EQ(hooks.calls, (std::vector<std::string>{"show @20", "disable @20", "enable @61", "focus @61"}));
}

}  // namespace
