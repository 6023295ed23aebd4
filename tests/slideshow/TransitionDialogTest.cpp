// The transition dialog opened by the main window's transition command through the test host, on
// a folder list with the real page commands, a fake clock and the page engine's real shows, each
// heard with the transition settings it played: previews, the arrow buttons, the demonstration,
// OK, Cancel, the close request and the keys.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "language/CLanguage.h"
#include "mainwindow/NavigationFixture.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/Input.h"
#include "platform/toolkit/KeyCodes.h"
#include "slideshow/frmTransition.h"
#include "support/EndRequest.h"
#include "support/OpenModes.h"
#include "ui/modEscuchaba.h"

namespace {

using pmtest::kImages;
using tk::vk::kEnter, tk::vk::kEscape;

// The texts of entries 105, 106 and 107. The effect is a code, not a list position: "17" selects
// position 16.
struct Settings {
  const char* effect = "6";
  const char* direction = "0";
  const char* speed = "7";
};

// A test hands Play a script, which runs while the dialog is modal. Each page the engine shows
// meanwhile comes back through showSettled to RecordShow, which adds a line to turns and then
// calls duringTurn, so a test can act in the middle of a preview or demonstration.
class TransitionDialog : public NavigationTest {
 protected:
  TransitionDialog() {
    modEscuchaba::ResetModalGuard();
    showSettled = [this](const HeardShow& show) { RecordShow(show); };
  }
  // The modal guard and the preview flag outlive the fixture, so they are reset here for the next
  // test even when this one failed halfway.
  ~TransitionDialog() override {
    modEscuchaba::ResetModalGuard();
    modMainStart::TransitionPreviewing = false;
  }

  // `pages` images open at `page` (with `pairedPage` beside it in double page, when set) with
  // `settings`, nothing flagged; the main window's command opens the dialog and `script` plays in
  // it. Closing must leave both flags clear.
  void Play(int pages, int16_t page, const Settings& settings, const std::function<void(frmTransition&)>& script) {
    OpenDocument(kImages, pages);
    window->menuDoublePage.SetChecked(pairedPage != -1);
    modMainStart::CurrentPage = {page, pairedPage};
    SetSlot(105, settings.effect);
    SetSlot(106, settings.direction);
    SetSlot(107, settings.speed);
    // Flags and recorded turns are cleared last, so that nothing the set-up itself flagged or
    // showed counts as the dialog's doing.
    ClearDirty();
    turns.clear();
    // The script's checks run only if the dialog opens. Without this flag a command that opened
    // nothing would pass unnoticed.
    bool played = false;
    host.OnModal<frmTransition>([&](frmTransition& d) {
      played = true;
      dialog = &d;
      EXPECT_TRUE(modMainStart::SettingsDialogOpen);
      script(d);
    });
    window->mnuTrans_Click();
    // From here on a show must not look at the closed dialog; RecordShow tests this pointer before
    // using it.
    dialog = nullptr;
    EXPECT_TRUE(played);
    EXPECT_FALSE(tk::FormOf<frmTransition>().IsLoaded());
    EXPECT_FALSE(modMainStart::SettingsDialogOpen);
    EXPECT_FALSE(modMainStart::TransitionPreviewing);
  }

  // "5>6 turn 6/0/7 previewing opacity 200": the pages (7-8: a pair), whether a transition played and with which
  // entries 105/106/107, and the dialog's state meanwhile.
  void RecordShow(const HeardShow& show) {
    // Anything unexpected adds a remark in brackets to the text, so one comparison with the plain
    // expected line also proves that no such thing happened.
    std::string text = std::to_string(show.from) + ">" + std::to_string(show.first);
    if (show.second != -1) text += "-" + std::to_string(show.second);
    text += show.transition ? " turn " + Slot(105) + "/" + Slot(106) + "/" + Slot(107) : " plain";
    if (show.focus) text += " (focus)";
    if (show.notReadAhead) text += " (not read ahead)";
    if (show.reloaded) text += " (reloaded)";
    if (modMainStart::TransitionPreviewing) text += " previewing";
    // Only a played transition reports the opacity. The plain return to the opening page after OK
    // or Cancel does not, which gives lines such as "6>5 plain".
    if (show.transition && dialog != nullptr && dialog->IsLoaded()) {
      text += " opacity " + std::to_string(dialog->Opacity());
      // OK and the next arrow stand for the buttons that must be disabled while a turn plays.
      // Cancel is not looked at, since it has to stay usable to stop a demonstration.
      if (dialog->cmdAceptar.Enabled() || dialog->cmdApplyNext.Enabled()) text += " (buttons free)";
    }
    // Trying a choice writes the entries but must not flag them as changed; that happens when the
    // dialog closes.
    if (Flagged(105) || Flagged(106) || Flagged(107)) text += " (flagged)";
    turns.push_back(text);
    times.push_back(clock.Milliseconds());
    // Called after the line is stored, so the number counts from 1 and the turn in progress is
    // already the last of turns.
    if (duringTurn) duringTurn(static_cast<int>(turns.size()));
  }

  static bool Flagged(int slot) { return modMainStart::AppConfig.ConfigDirty[static_cast<size_t>(slot)]; }
  static bool AllFlagged() {
    return Flagged(105) && Flagged(106) && Flagged(107) && modMainStart::AppConfig.ConfigChanged;
  }
  std::string Entries() const { return Slot(105) + "/" + Slot(106) + "/" + Slot(107); }

  frmTransition* dialog = nullptr;
  // Read by Play when it sets up the pages, so it must be set before the call. It keeps its value
  // for later calls.
  int16_t pairedPage = -1;
  std::vector<std::string> turns;
  // One clock reading per line of turns. Play empties turns but not this, so the two match by
  // index only in the first Play of a test.
  std::vector<int64_t> times;
  // Play leaves it in place. A test whose hook must not run for the show that follows OK or Cancel
  // has to clear it first.
  std::function<void(int turn)> duringTurn;
};

// Page 5 of 10 leaves both ways open, so all three page buttons must be enabled. The expected
// effect is a list position: code "10" gives 8 and code "9" gives 18.
TEST_F(TransitionDialog, ItOpensOnTheStoredChoiceAndEscAtOnceCloses) {
  struct Case {
    const char* name;
    Settings settings;
    int effect, direction, speed;
    bool directionEnabled;
  };
  const Case cases[] = {
      {"pixelate: no direction", {"17", "1", "3"}, 16, 1, 3, false},
      {"random", {"9", "0", "10"}, 18, 0, 10, true},
      {"none", {"0", "0", "1"}, 0, 0, 1, true},
      {"replace 2", {"10", "1", "7"}, 8, 1, 7, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Play(10, 5, c.settings, [&](frmTransition& d) {
      EXPECT_EQ(d.Combo1.ListIndex(), c.effect);
      EXPECT_EQ(d.Combo2.ListIndex(), c.direction);
      EXPECT_EQ(d.HScroll1.Value(), c.speed);
      EXPECT_EQ(d.Combo2.Enabled(), c.directionEnabled);
      EXPECT_TRUE(d.cmdApplyPrev.Enabled() && d.cmdApplyNext.Enabled() && d.cmdDemoAll.Enabled());
      tk::input::KeyPress(d, kEscape);
    });
    // Selecting the stored choice while opening must not count as a user's change, or a preview
    // would have played. Even this close without a change flags all three entries.
    EXPECT_TRUE(turns.empty());
    EXPECT_EQ(Entries(), std::string(c.settings.effect) + "/" + c.settings.direction + "/" + c.settings.speed);
    EXPECT_TRUE(AllFlagged());
  }
}

TEST_F(TransitionDialog, ItsListsComeFromTheCatalogueWithTheFixedPairsByLanguage) {
  struct Case {
    int16_t language;
    const char *replace2, *checkerboard, *fade, *pixelate, *roulette, *random;
  };
  // A null replace2 means the expected text is put together from the catalogue's own word and "
  // 2"; the other texts in the table are compared as they are.
  const Case cases[] = {
      {0, "Replace 2", "Checkerboard", "Fade", "Pixelate", "Roulette", "Random"},
      {1, nullptr, "Cuadros Aleatorios", "Fundido", "Pixelar", "Ruleta", "Aleatorio"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    AppLanguage.SetLanguageSelected(c.language);
    Play(10, 5, {}, [&](frmTransition& d) {
      ASSERT_EQ(d.Combo1.ListCount(), 19);
      ASSERT_EQ(d.Combo2.ListCount(), 2);
      EXPECT_EQ(d.Caption(), AppLanguage.GetString("FRM1_MENU_TRANSIMAGE"));
      EXPECT_EQ(d.Combo1.List(6), AppLanguage.GetString("FRMTRANS_PUSH"));
      EXPECT_EQ(d.Combo1.List(8), c.replace2 ? c.replace2 : AppLanguage.GetString("FRMTRANS_REPLACE") + " 2");
      EXPECT_EQ(d.Combo1.List(11), c.checkerboard);
      EXPECT_EQ(d.Combo1.List(13), c.fade);
      EXPECT_EQ(d.Combo1.List(16), c.pixelate);
      EXPECT_EQ(d.Combo1.List(17), c.roulette);
      EXPECT_EQ(d.Combo1.List(18), c.random);
      EXPECT_EQ(d.Combo2.List(1), AppLanguage.GetString("FRMTRANS_VERTICAL"));
      tk::input::KeyPress(d, kEscape);
    });
  }
  // Checks the English captions and also leaves the shared language object at 0 when the test
  // ends.
  AppLanguage.SetLanguageSelected(0);
  Play(10, 5, {}, [&](frmTransition& d) {
    EXPECT_EQ(d.Caption(), "Image transition");
    EXPECT_EQ(d.Label1[0].Caption(), "Type:");
    EXPECT_EQ(d.Label1[1].Caption(), "Orientation");
    EXPECT_EQ(d.Label1[2].Caption(), "Speed");
    EXPECT_EQ(d.Label2.Caption(), "Apply");
    EXPECT_EQ(d.cmdDemoAll.Caption(), "Preview all");
    EXPECT_EQ(d.cmdAceptar.Caption(), "OK");
    EXPECT_EQ(d.cmdCancelar.Caption(), "Cancel");
    tk::input::KeyPress(d, kEscape);
  });
}

TEST_F(TransitionDialog, ListChangesPreviewForwardThenBackAndOkKeepsTheChoice) {
  Play(10, 5, {"6", "0", "7"}, [&](frmTransition& d) {
    // The first preview goes on from 5 to 6. The next goes back, although only the direction
    // changed, because a preview reverses the last one when both ways are open.
    d.Combo1.UserSelected(3);
    d.Combo2.UserSelected(1);
    EXPECT_EQ(turns, (std::vector<std::string>{"5>6 turn 3/0/7 previewing opacity 200",
                                               "6>5 turn 3/1/7 previewing opacity 200"}));
    EXPECT_EQ(d.Opacity(), 255);
    EXPECT_FALSE(modMainStart::TransitionPreviewing);
    // Tried, not kept; Esc would now leave the entries undecided.
    tk::input::KeyPress(d, kEscape);
    EXPECT_TRUE(d.IsLoaded());
    // The speed bar starts no preview. The four shows are the three list changes and the plain
    // return from page 6 to page 5 on OK, so a turn caused by the bar would make five.
    d.HScroll1.UserChanged(2);
    d.Combo1.UserSelected(5);
    d.cmdAceptar.SetValue(true);
  });
  EXPECT_EQ(turns.back(), "6>5 plain");
  EXPECT_EQ(turns.size(), 4u);
  EXPECT_EQ(Entries(), "5/1/2");
  EXPECT_TRUE(AllFlagged());
}

TEST_F(TransitionDialog, APreviewTurnsWhereverTheDocumentAllows) {
  struct Case {
    const char* name;
    int pages;
    int16_t page;
    int choice;
    std::vector<std::string> turns;
    bool demo;
    int16_t pairedPage = -1;
  };
  // From the pair 9-10 the way back leads to the pair 7-8. With no effect or the random one chosen
  // nothing is turned, though the demonstration stays available; a single page has nowhere to
  // turn, so it is off as well.
  const Case cases[] = {
      {"the last page: back first", 10, 10, 2, {"10>9 turn 2/0/7 previewing opacity 200"}, true},
      {"the last pair in double page: back first", 10, 9, 2, {"9>7-8 turn 2/0/7 previewing opacity 200"}, true, 10},
      {"page 1: on", 10, 1, 2, {"1>2 turn 2/0/7 previewing opacity 200"}, true},
      {"none previews nothing", 10, 5, 0, {}, true},
      {"random previews nothing", 10, 5, 18, {}, true},
      {"a single page turns nowhere", 1, 1, 2, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Assigned for each case, so the rows after the paired one go back to -1 and single pages.
    pairedPage = c.pairedPage;
    Play(c.pages, c.page, {"6", "0", "7"}, [&](frmTransition& d) {
      EXPECT_EQ(d.cmdDemoAll.Enabled(), c.demo);
      d.Combo1.UserSelected(c.choice);
      EXPECT_EQ(turns, c.turns);
      d.cmdCancelar.SetValue(true);
    });
    // Cancel puts the opening texts back and returns to the opening page.
    EXPECT_EQ(Entries(), "6/0/7");
    EXPECT_TRUE(AllFlagged());
    EXPECT_EQ(modMainStart::CurrentPage[0], c.page);
  }
}

// An arrow hides the dialog completely, opacity 0, where a preview only dims it to 200. The two
// turns cancel out on page 5, so Cancel has no page to return to and adds no plain show.
TEST_F(TransitionDialog, AnArrowFadesTheDialogAroundARealTurn) {
  Play(10, 5, {"4", "1", "8"}, [&](frmTransition& d) {
    const int64_t before = clock.Milliseconds();
    d.cmdApplyPrev.SetValue(true);
    d.cmdApplyNext.SetValue(true);
    // 255 / 45 is 5.67, hence 6 steps. Two turns with two fades each make 24 steps of 30 ms, 720
    // ms in all.
    EXPECT_EQ(d.Opacity(), 255);
    // Out and in by 45 a step, 0.03 s after each of the 6 steps, twice a turn.
    EXPECT_EQ(clock.Milliseconds() - before, 2 * 2 * 6 * 30);
    d.cmdCancelar.SetValue(true);
  });
  EXPECT_EQ(turns, (std::vector<std::string>{"5>4 turn 4/1/8 opacity 0", "4>5 turn 4/1/8 opacity 0"}));
}

TEST_F(TransitionDialog, ThePreviewOfEveryEffectAlternatesAndEndsWhereItBegan) {
  Play(10, 5, {"6", "0", "7"}, [&](frmTransition& d) {
    // Changed during the third turn, the new direction and speed apply from the fourth on. The
    // change must not start a preview of its own, which would add to the 18 expected shows.
    duringTurn = [&](int turn) {
      if (turn != 3) return;
      // The direction list and the speed bar stay usable.
      d.Combo2.UserSelected(1);
      d.HScroll1.UserChanged(3);
    };
    d.cmdDemoAll.SetValue(true);
    // The demonstration runs through the effect list but puts the user's own choice back at the
    // end.
    EXPECT_EQ(d.Combo1.ListIndex(), 6);
    EXPECT_TRUE(d.Combo1.Enabled() && d.cmdAceptar.Enabled());
    // The arrows as the page allows: page 6 of 10 after an odd number of turns.
    EXPECT_TRUE(d.cmdApplyPrev.Enabled() && d.cmdApplyNext.Enabled() && d.cmdDemoAll.Enabled());
    EXPECT_FALSE(modMainStart::TransitionPreviewing);
    d.cmdCancelar.SetValue(true);
  });
  // The codes in list order, positions 1 to 17. None at position 0 and random at position 18 are
  // not demonstrated.
  const char* const codes[] = {"1", "2",  "3",  "4",  "5",  "6",  "7",  "10", "11",
                               "8", "12", "13", "14", "15", "16", "17", "18"};
  // 17 demonstrated turns, an odd number, end on page 6; the eighteenth show is Cancel's plain
  // return to page 5.
  ASSERT_EQ(turns.size(), 18u);
  for (size_t i = 0; i < 17; ++i) {
    SCOPED_TRACE(i);
    const std::string pages = i % 2 == 0 ? "5>6" : "6>5";
    EXPECT_EQ(turns[i], pages + " turn " + codes[i] + (i < 3 ? "/0/7" : "/1/3") + " previewing opacity 200");
    // Successive turns must lie at least a second apart on the fake clock; the first is measured
    // from 0.
    EXPECT_GE(times[i] - (i == 0 ? 0 : times[i - 1]), 1000);
  }
  EXPECT_EQ(turns[17], "6>5 plain");
}

TEST_F(TransitionDialog, CancelStopsTheDemonstrationAfterTheTurnInProgressAndNothingClosesItMeanwhile) {
  Play(10, 10, {"11", "0", "7"}, [&](frmTransition& d) {
    // In each turn Ctrl+Enter, Esc and a close request are tried and must all leave the dialog
    // loaded. Only Cancel, in the third turn, ends the demonstration, and that too without
    // closing.
    duringTurn = [&](int turn) {
      tk::input::KeyDown(d, kEnter, tk::vbCtrlMask);
      tk::input::KeyPress(d, kEscape);
      EXPECT_FALSE(tk::Unload(d, tk::vbFormControlMenu));
      if (turn == 3) d.cmdCancelar.SetValue(true);
      EXPECT_TRUE(d.IsLoaded());
    };
    d.cmdDemoAll.SetValue(true);
    // Without this the hook would run again, keys and all, for the plain show that the second
    // Cancel causes.
    duringTurn = nullptr;
    EXPECT_EQ(turns.size(), 3u);
    // Position 9 is code 11, the opening choice, and not position 3 where the demonstration
    // stopped.
    EXPECT_EQ(d.Combo1.ListIndex(), 9);
    // Page 9 of 10: both ways again, as the shown page allows.
    EXPECT_TRUE(d.cmdApplyPrev.Enabled() && d.cmdApplyNext.Enabled());
    EXPECT_TRUE(d.IsLoaded());
    d.cmdCancelar.SetValue(true);
  });
  EXPECT_EQ(turns, (std::vector<std::string>{"10>9 turn 1/0/7 previewing opacity 200",
                                             "9>10 turn 2/0/7 previewing opacity 200",
                                             "10>9 turn 3/0/7 previewing opacity 200", "9>10 plain"}));
  EXPECT_EQ(Entries(), "11/0/7");
}

// The program's end asked for during the demonstration (a termination signal, the session's end)
// stops it as Cancel does, after the turn in progress, without the pauses of the turns left.
TEST_F(TransitionDialog, TheEndAskedStopsTheDemonstrationAfterTheTurnInProgress) {
  const pmtest::EndRequestCleared cleared;
  int64_t endAsked = 0, demonstrationOver = 0;
  Play(10, 10, {"11", "0", "7"}, [&](frmTransition& d) {
    duringTurn = [&](int turn) {
      if (turn != 3) return;
      endAsked = clock.Milliseconds();
      platform::RequestEnd();
    };
    d.cmdDemoAll.SetValue(true);
    demonstrationOver = clock.Milliseconds();
    duringTurn = nullptr;
    // The end's unload, once the handler has returned.
    tk::Unload(d);
  });
  // Proves that the third turn was reached and the end really asked for; otherwise the difference
  // below would mean nothing.
  ASSERT_GT(endAsked, 0);
  // Turns are at least 1000 ms apart, so less than that shows that not even one more pause was
  // waited out.
  EXPECT_LT(demonstrationOver - endAsked, 1000);
  EXPECT_EQ(turns.size(), 3u);
}

TEST_F(TransitionDialog, AfterADemonstrationTheArrowsAreThoseTheShownPageAllows) {
  struct Case {
    const char* name;
    int stopAt;
    int16_t endPage;
    bool previous, next;
  };
  // Starting on page 10, the turns go 10>9, 9>10, 10>9. Stopping after two is back on the last
  // page with no way on; stopping after three is on page 9 with both ways open.
  const Case cases[] = {
      {"stopped back on the last page", 2, 10, true, false},
      {"stopped before it", 3, 9, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Play(10, 10, {"6", "0", "7"}, [&](frmTransition& d) {
      duringTurn = [&](int turn) {
        if (turn == c.stopAt) d.cmdCancelar.SetValue(true);
      };
      d.cmdDemoAll.SetValue(true);
      duringTurn = nullptr;
      EXPECT_EQ(modMainStart::CurrentPage[0], c.endPage);
      EXPECT_EQ(d.cmdApplyPrev.Enabled(), c.previous);
      EXPECT_EQ(d.cmdApplyNext.Enabled(), c.next);
      EXPECT_TRUE(d.cmdDemoAll.Enabled());
      d.cmdAceptar.SetValue(true);
    });
    // OK after a stopped demonstration keeps the opening choice, not the effect last demonstrated.
    EXPECT_EQ(Entries(), "6/0/7");
  }
}

}  // namespace
