// The music strip on the hidden main window, with players held in memory and the fake clock: its
// placement, display modes, width, showing and hiding, the full-screen lift and the magnifier.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ResourceTimers.h"
#include "core/modMainStartState.h"
#include "mainwindow/MainWindowFixture.h"
#include "platform/Clock.h"
#include "platform/players/MusicPlayers.h"
#include "platform/toolkit/EventLoop.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/TestHost.h"
#include "ui/frmResources.h"
#include "viewer/modViewerState.h"

namespace {

constexpr const char* kVlcPlayer = "org.mpris.MediaPlayer2.vlc";
constexpr const char* kSpotifyPlayer = "org.mpris.MediaPlayer2.spotify";

// Records the magnifier's two steps over the strip.
class StripMain : public frmMain {
 public:
  std::vector<std::string> log;
  void DesactivarLupa() override {
    log.push_back("off");
    frmMain::DesactivarLupa();
  }
  void ResetLupa() override {
    log.push_back("reset");
    frmMain::ResetLupa();
  }
};

class MusicStripTest : public MainWindowTest {
 protected:
  // The loaded window at 12000 x 9000 twips, the toolbar frame's top at 7000 and both the toolbar
  // and the horizontal bar visible, the resource window's timers as the program sets them; a
  // player playing "A" / "One".
  StripMain& Window() {
    // Tests call this again for each case of a loop, so the windows of the case before go first.
    // The viewer globals and the configuration slots are not reset here; a case that depends on
    // them has to set them itself.
    DestroyWindows();
    StripMain& form = tk::FormOf<StripMain>();
    tk::Load(form);
    app::BindResourceTimers(tk::FormOf<frmResources>());
    form.SetWindowState(tk::vbNormal);
    form.SetWidth(12000);
    form.SetHeight(9000);
    form.frmControles.SetTop(7000);
    form.frmControles.SetVisible(true);
    form.HScroll1.SetVisible(true);
    // The list is put back whole on each call, which undoes titles or states that an earlier case
    // changed. Artist and title together make the caption "A-One".
    players.players = {{kVlcPlayer, "Playing", {"A"}, "One", "", 0.5}};
    return form;
  }
  static double AboveToolbar(frmMain& f) { return f.frmControles.Top() - f.pctWinamp.Height(); }
  static double AboveBar(frmMain& f) { return f.ScaleHeight() - f.pctWinamp.Height() - f.HScroll1.Height(); }
  static double AtBottom(frmMain& f) { return f.ScaleHeight() - f.pctWinamp.Height(); }
  static tk::TimerControl& Hider() { return tk::FormOf<frmResources>().tmrShowTitle; }
  static tk::TimerControl& Poll() { return tk::FormOf<frmResources>().tmrWinampCaption; }
  void Wait(int ms) {
    clock.Advance(ms);
    tk::DoEvents();
  }

  // Each fake stands before the scoped object that installs it, so it is built earlier and
  // outlives the installation: members are destroyed in reverse order.
  platform::FakeMusicPlayers players;
  platform::ScopedMusicPlayers playersInstalled{players};
  platform::FakeClock clock{1000};
  platform::ScopedClock clockInstalled{clock};
  tk::TestHost host{[](const std::string& message) { ADD_FAILURE() << message; }};
};

TEST_F(MusicStripTest, EachRuleSitsTheStripAboveTheToolbarTheBarOrTheBottom) {
  enum Rule { Shown, VisibleMode, FullScreenLift };
  // The values index expected[] below, so the two must keep the same order.
  enum Place { Toolbar, Bar, Bottom, Unmoved };
  struct Case {
    const char* name;
    Rule rule;
    const char* side;  // Config(108)
    bool toolbar, bar;
    Place place;
  };
  // The rules part when the side is "3", the toolbar hidden and the bar visible: re-placing a
  // shown strip puts it above the bar, while choosing the visible mode still puts it above the
  // toolbar's top.
  const Case cases[] = {
      {"shown, bottom toolbar visible", Shown, "3", true, true, Toolbar},
      {"shown, bottom toolbar hidden", Shown, "3", false, true, Bar},
      {"shown, bottom toolbar and bar hidden", Shown, "3", false, false, Bottom},
      {"shown, toolbar on the left", Shown, "0", true, true, Bar},
      {"shown, toolbar on the left, no bar", Shown, "0", true, false, Bottom},
      {"visible mode, bottom toolbar hidden", VisibleMode, "3", false, true, Toolbar},
      {"visible mode, toolbar on the left", VisibleMode, "0", true, true, Bar},
      {"visible mode, no bar", VisibleMode, "0", true, false, Bottom},
      {"lift, bottom toolbar", FullScreenLift, "3", false, false, Toolbar},
      {"lift, toolbar on the left", FullScreenLift, "0", true, false, Bar},
      {"lift, bar already shown", FullScreenLift, "0", true, true, Unmoved},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StripMain& form = Window();
    SetSlot(108, c.side);
    form.frmControles.SetVisible(c.toolbar);
    form.HScroll1.SetVisible(c.bar);
    // A top that no rule gives, so a strip left alone can be told from a placed one.
    form.pctWinamp.SetTop(1);
    switch (c.rule) {
      case Shown:
        // AjustarPosicionPctWinamp leaves a hidden strip alone, so the auto-hide mode is chosen
        // first to show it. The click may place the strip too, so the top goes back to 1 before
        // the call under test.
        form.mnuWinampAutohideEvents_Click();
        form.pctWinamp.SetTop(1);
        form.AjustarPosicionPctWinamp();
        break;
      case VisibleMode:
        form.mnuWinampVisible_Click();
        break;
      case FullScreenLift:
        // In full screen with a horizontal scale above zero, a pointer move over a strip button
        // brings up the horizontal bar and lifts the strip. If the bar is already up, the top
        // stays 1.
        form.m_bFullScreen = true;
        viewer::ScrollScale[1] = 2;
        form.CmdWinampFw.MouseMove(0, 0, 10, 10);
        EXPECT_TRUE(form.HScroll1.Visible());
        break;
    }
    const double expected[] = {AboveToolbar(form), AboveBar(form), AtBottom(form), 1};
    EXPECT_EQ(form.pctWinamp.Top(), expected[c.place]);
  }
}

// Each case breaks one condition and keeps the other: a scale of 2 without full screen, then full
// screen with a scale of 0. In both the bar stays hidden and the top stays 1.
TEST_F(MusicStripTest, TheLiftNeedsFullScreenAndAPageWiderThanTheView) {
  struct Case {
    const char* name;
    bool fullScreen;
    double horizontalScale;
  };
  for (const Case& c : {Case{"not in full screen", false, 2}, Case{"a page that fits", true, 0}}) {
    SCOPED_TRACE(c.name);
    StripMain& form = Window();
    // Window() shows the bar, and a bar already shown rules out the lift by itself, so it is
    // hidden to leave the case's own condition to decide.
    form.HScroll1.SetVisible(false);
    form.m_bFullScreen = c.fullScreen;
    viewer::ScrollScale[1] = c.horizontalScale;
    form.pctWinamp.SetTop(1);
    form.LblWinamptitulo.MouseMove(0, 0, 1, 1);
    EXPECT_FALSE(form.HScroll1.Visible());
    EXPECT_EQ(form.pctWinamp.Top(), 1);
  }
  // Hidden, the strip is not re-placed.
  StripMain& form = Window();
  form.pctWinamp.SetTop(1);
  form.AjustarPosicionPctWinamp();
  EXPECT_EQ(form.pctWinamp.Top(), 1);
}

TEST_F(MusicStripTest, TheModesSetTheirMarksThePollAndTheStoredSetting) {
  struct Case {
    const char* name;
    void (frmMain::*click)();
    bool none, autoHide, visible, polling, shown;
    const char* stored;
  };
  const Case cases[] = {
      {"none", &frmMain::mnuWinampNone_Click, true, false, false, false, false, "0"},
      {"auto-hide", &frmMain::mnuWinampAutohideEvents_Click, false, true, false, true, true, "2"},
      {"always", &frmMain::mnuWinampVisible_Click, false, false, true, true, true, "3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StripMain& form = Window();
    // Another mode is set first, so that the click under test has something to change. ClearDirty
    // then drops the marks these clicks made, and a mark on slot 62 can only come from the tested
    // click.
    form.mnuWinampVisible_Click();
    if (c.click == &frmMain::mnuWinampVisible_Click) form.mnuWinampNone_Click();
    ClearDirty();
    form.LblWinamptitulo.SetCaption("-");
    (form.*c.click)();
    EXPECT_EQ(form.mnuWinampNone.Checked(), c.none);
    EXPECT_EQ(form.mnuWinampAutohideEvents.Checked(), c.autoHide);
    EXPECT_EQ(form.mnuWinampVisible.Checked(), c.visible);
    EXPECT_EQ(Poll().Enabled(), c.polling);
    EXPECT_EQ(form.pctWinamp.Visible(), c.shown);
    EXPECT_EQ(Slot(62), c.stored);
    EXPECT_TRUE(modMainStart::AppConfig.ConfigDirty[62]);
    // The two showing modes read the player at once.
    EXPECT_EQ(form.LblWinamptitulo.Caption(), c.polling ? "A-One" : "-");
  }
}

TEST_F(MusicStripTest, TheStartRunsTheStoredModeAndStoresAnOldAutoHideAsTwo) {
  struct Case {
    const char* stored;
    tk::Menu frmMain::*checked;
    const char* after;
    bool marked;
  };
  const Case cases[] = {
      {"1", &frmMain::mnuWinampAutohideEvents, "2", true},
      {"2", &frmMain::mnuWinampAutohideEvents, "2", false},
      {"3", &frmMain::mnuWinampVisible, "3", false},
      {"0", &frmMain::mnuWinampNone, "0", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    SetSlot(62, c.stored);
    // Cleared after the slot is set and before the load, so a mark can only come from the load: a
    // stored "1" is rewritten as "2" and marked, while the other values stay as they are,
    // unmarked.
    ClearDirty();
    frmMain& form = LoadMain();
    EXPECT_TRUE((form.*c.checked).Checked());
    EXPECT_EQ(Slot(62), c.after);
    EXPECT_EQ(modMainStart::AppConfig.ConfigDirty[62], c.marked);
  }
}

// Setting the caption alone must move the mark and resize the strip. For a label at 100 that is
// 500 wide, the mark sits at 620, and a mark 200 wide ends the strip at 910.
TEST_F(MusicStripTest, TheMarkFollowsTheTitleAndTheStripEndsAfterIt) {
  StripMain& form = Window();
  for (const char* title : {"A-One", "A much longer title of a song, to be measured"}) {
    SCOPED_TRACE(title);
    form.LblWinamptitulo.SetCaption(title);
    EXPECT_EQ(form.imgWinamp.Left(), form.LblWinamptitulo.Left() + form.LblWinamptitulo.Width() + 20);
    EXPECT_EQ(form.pctWinamp.Width(), form.imgWinamp.Left() + form.imgWinamp.Width() + 90);
  }
  // The sums above would also hold for a label of fixed width, so this checks that a longer
  // caption really widens the strip.
  form.LblWinamptitulo.SetCaption("short");
  const double narrow = form.pctWinamp.Width();
  form.LblWinamptitulo.SetCaption("a far longer caption than that");
  EXPECT_GT(form.pctWinamp.Width(), narrow);
}

TEST_F(MusicStripTest, InAutoHideANewTitleShowsTheStripForThreePointTwoSeconds) {
  StripMain& form = Window();
  form.mnuWinampAutohideEvents_Click();
  form.PctWinampFollowsPointer(9000, 100);  // far from the corner: hidden at once
  EXPECT_FALSE(form.pctWinamp.Visible());

  // The poll reads the new title at 700 ms, shows the strip and starts the hider. After 3100 ms
  // more it is still up, and after 3300 the 3200 ms have run out. Polls in between find the same
  // title and must not start the count again.
  players.players[0].title = "Two";
  Wait(700);
  EXPECT_EQ(form.LblWinamptitulo.Caption(), "A-Two");
  EXPECT_TRUE(form.pctWinamp.Visible());
  EXPECT_TRUE(Hider().Enabled());
  Wait(3100);
  EXPECT_TRUE(form.pctWinamp.Visible());
  Wait(200);
  EXPECT_FALSE(form.pctWinamp.Visible());

  // A new play state counts as a change too.
  players.players[0].playbackStatus = "Paused";
  Wait(700);
  EXPECT_TRUE(form.pctWinamp.Visible());
  EXPECT_EQ(form.CmdWinampPlay.BackColor(), form.CmdWinampFw.BackColor());
  EXPECT_NE(form.CmdWinampPause.BackColor(), form.CmdWinampFw.BackColor());

  // A change while it shows starts its 3.2 s again.
  Wait(700);
  // This change is read 1400 ms after the strip came up. Without a new start the hider would run
  // out 1800 ms into the long wait; with one, the strip lasts 3200 ms from the reading.
  players.players[0].title = "Four";
  Wait(700);
  Wait(3199);
  EXPECT_TRUE(form.pctWinamp.Visible());
  Wait(1);
  EXPECT_FALSE(form.pctWinamp.Visible());
}

// The first player that answers gives the title and lights its state's button, Spotify before any
// other; while one answers the poll asks every 0.7 s, else every 1.5 s.
TEST_F(MusicStripTest, ThePollLightsTheButtonsOfTheFirstPlayerThatAnswers) {
  StripMain& form = Window();
  const uint32_t plain = form.CmdWinampFw.BackColor(), lit = frmResources::GetColorActivado(plain);
  struct Case {
    const char* name;
    std::vector<platform::MusicPlayerStatus> players;
    const char* title;
    int interval;
    uint32_t play, pause;
  };
  const Case cases[] = {
      {"no player", {}, "", 1500, plain, plain},
      {"a paused player", {{kVlcPlayer, "Paused", {"A"}, "Song"}}, "A-Song", 700, plain, lit},
      {"Spotify playing, after another player",
       {{kVlcPlayer, "Paused", {"B"}, "Other"}, {kSpotifyPlayer, "Playing", {"A"}, "Tune"}},
       "A-Tune",
       700,
       lit,
       plain},
      {"a stopped player", {{kVlcPlayer, "Stopped", {"A"}, "Track"}}, "A-Track", 700, plain, plain},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    players.players = c.players;
    // Starting from a colour that is not expected at the end, even a plain button must have been
    // painted by the poll.
    form.CmdWinampPlay.SetBackColor(0x123456);
    form.CmdWinampPause.SetBackColor(0x123456);
    // The case before may have left the interval at 1500 ms. Switched off, set to 700 and switched
    // on again, the timer counts afresh, so its first answer falls inside the next wait.
    Poll().SetEnabled(false);
    Poll().SetInterval(700);
    Poll().SetEnabled(true);
    Wait(700);
    EXPECT_EQ(form.LblWinamptitulo.Caption(), c.title);
    EXPECT_EQ(form.CmdWinampPlay.BackColor(), c.play);
    EXPECT_EQ(form.CmdWinampPause.BackColor(), c.pause);
    ASSERT_EQ(Poll().Interval(), c.interval);
    // From now on it asks at its new interval.
    const int rounds = players.rounds;
    Wait(c.interval - 1);
    EXPECT_EQ(players.rounds, rounds);
    Wait(1);
    EXPECT_GT(players.rounds, rounds);
  }
}

TEST_F(MusicStripTest, TheCornerShowsTheStripUntilThePointerLeavesIt) {
  StripMain& form = Window();
  form.mnuWinampAutohideEvents_Click();
  form.PctWinampFollowsPointer(9000, 100);
  players.players[0].title = "Two";
  Wait(700);
  ASSERT_TRUE(Hider().Enabled());

  // Into the corner: the hider stops, so the strip outlasts its 3.2 s.
  const double corner = form.pctWinamp.Top() - 0.3 * form.pctWinamp.Height() + 1;
  // The corner reaches right to 1.5 strip widths and up to 0.3 strip heights above the strip's
  // top. With the top at 6000, a width of 4000 and a height of 400, x = 6000 with y = 5881 is
  // inside, while x = 6001 or y = 5880 is outside.
  form.PctWinampFollowsPointer(1.5 * form.pctWinamp.Width(), corner);
  EXPECT_FALSE(Hider().Enabled());
  Wait(5000);
  EXPECT_TRUE(form.pctWinamp.Visible());
  // Just outside it, right or above: hidden at once.
  form.PctWinampFollowsPointer(1.5 * form.pctWinamp.Width() + 1, corner);
  EXPECT_FALSE(form.pctWinamp.Visible());
  form.PctWinampFollowsPointer(10, corner);
  EXPECT_TRUE(form.pctWinamp.Visible());
  form.PctWinampFollowsPointer(10, corner - 1);
  EXPECT_FALSE(form.pctWinamp.Visible());

  // Without a player the corner shows nothing.
  players.players.clear();
  // The clock does not move after the list is emptied, so no poll runs in between; the pointer
  // call alone has to find that no player is left.
  form.PctWinampFollowsPointer(10, corner);
  EXPECT_FALSE(form.pctWinamp.Visible());
}

TEST_F(MusicStripTest, TheAlwaysModeIsNeverHiddenAndTheNoneModeNeverShown) {
  StripMain& form = Window();
  form.mnuWinampVisible_Click();
  // MeterPctWinamp, a pointer far from the corner and more than 3200 ms after a title change each
  // leave the strip up in this mode.
  form.MeterPctWinamp();
  form.PctWinampFollowsPointer(9000, 100);
  players.players[0].title = "Two";
  Wait(700);
  Wait(4000);
  EXPECT_TRUE(form.pctWinamp.Visible());

  form.mnuWinampNone_Click();
  // The timer handler is called by hand at the end of these steps because this mode switches the
  // poll off, so waiting would not reach it.
  form.SacarPctWinamp();
  form.PctWinampFollowsPointer(10, AtBottom(form));
  players.players[0].title = "Three";
  form.tmrWinampCaption_Timer();
  EXPECT_FALSE(form.pctWinamp.Visible());
}

TEST_F(MusicStripTest, WithoutAPlayerTheTitleIsEmptyTheButtonsPlainAndThePollSlow) {
  StripMain& form = Window();
  form.mnuWinampAutohideEvents_Click();
  ASSERT_EQ(Poll().Interval(), 700);
  players.players.clear();
  Wait(700);
  EXPECT_EQ(form.LblWinamptitulo.Caption(), "");
  EXPECT_EQ(form.CmdWinampPlay.BackColor(), form.CmdWinampFw.BackColor());
  EXPECT_EQ(form.CmdWinampPause.BackColor(), form.CmdWinampFw.BackColor());
  EXPECT_EQ(Poll().Interval(), 1500);
}

TEST_F(MusicStripTest, OverTheStripTheMagnifierLetsGoUnlessAButtonHoldsIt) {
  struct Case {
    const char* name;
    int button;
    bool magnifierOn, activateChecked;
    const char* onClickSlot;
    std::vector<std::string> log;
  };
  // DesactivarLupa is expected only with the magnifier on and no button held, and then only if
  // activation is unchecked or slot 298 is "1". ResetLupa is expected in every case.
  const Case cases[] = {
      {"no button, activation unchecked", 0, true, false, "0", {"off", "reset"}},
      {"no button, on click", 0, true, true, "1", {"off", "reset"}},
      {"no button, activated, not on click", 0, true, true, "0", {"reset"}},
      {"a button held", 1, true, false, "0", {"reset"}},
      {"magnifier off", 0, false, false, "0", {"reset"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StripMain& form = Window();
    form.m_bModoZoom = c.magnifierOn;
    form.mnuLupaActivate.SetChecked(c.activateChecked);
    SetSlot(298, c.onClickSlot);
    form.log.clear();
    form.pctWinamp.MouseMove(c.button, 0, 10, 10);
    EXPECT_EQ(form.log, c.log);
  }
}

TEST_F(MusicStripTest, ARightPressOnTheTitleOrTheMarkOpensTheStripsMenu) {
  StripMain& form = Window();
  std::vector<std::string> shown;
  // One handler for each of the two right presses. If the left press opened the menu, it would use
  // up a handler meant for one of them.
  for (int i = 0; i < 2; ++i)
    host.OnPopup([&shown](tk::Menu& menu) -> tk::Menu* {
      shown.push_back(menu.Name());
      return nullptr;
    });
  form.LblWinamptitulo.MouseDown(tk::vbLeftButton, 0, 1, 1);
  form.LblWinamptitulo.MouseDown(tk::vbRightButton, 0, 1, 1);
  form.imgWinamp.MouseDown(tk::vbRightButton, 0, 1, 1);
  EXPECT_EQ(shown, std::vector<std::string>({"mnuWinamp", "mnuWinamp"}));
}

}  // namespace
