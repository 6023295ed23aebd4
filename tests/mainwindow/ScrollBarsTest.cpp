// The scroll bars and the line jumps on the hidden main window: the bars' handlers placing and
// gliding the page on the fake clock, the keys a bar handles, the jumps over a tall page laid out
// by the page engine, and the line-jump settings command with a scripted dialog.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>

#include "app/MainWindowHooks.h"
#include "core/modMainStartState.h"
#include "dialogs/frmNivelSalto.h"
#include "mainwindow/KeysFixture.h"
#include "mainwindow/input/KeyRules.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/KeyCodes.h"
#include "ui/frmResources.h"
#include "viewer/ViewerHooks.h"
#include "viewer/modViewerState.h"

namespace {

using tk::vk::kDown;
using tk::vk::kLeft;
using tk::vk::kRight;
using tk::vk::kUp;

// The recorded window whose line jumps and their settings command run.
class JumpingMain : public RecordingMain {
 public:
  // The qualified calls in these three overrides run frmMain's own bodies, while the page commands
  // those bodies call stay virtual and are recorded by name in calls.
  void SaltoDeLinea() override { frmMain::SaltoDeLinea(); }
  void SaltoDeLineaInverso() override { frmMain::SaltoDeLineaInverso(); }
  void mnuSaltoDeLinea_Click() override { frmMain::mnuSaltoDeLinea_Click(); }
};

// The magnifier's reset counted.
class ResetCountingMain : public JumpingMain {
 public:
  int resets = 0;
  // Replaces the real reset instead of extending it, so the count is the sole effect.
  void ResetLupa() override { ++resets; }
};

// Adds to KeysTest the viewer hooks that the page engine needs and two loaders that build on each
// other. Tests with several rows load again on each pass, so bar positions and recorded moves
// start afresh, but globals such as InstantScroll must be put back by the test.
class ScrollBarsTest : public KeysTest {
 protected:
  ScrollBarsTest() { modMainStart::TimerStepMs = 1; }

  // Every menu item enabled, an archive of 11 pages open at `page`.
  template <class Window = JumpingMain>
  Window& LoadWithComic(int16_t page = 5) {
    Window& form = LoadWithArchive<Window>();
    // The second number is the other page of a pair; -1 means that one page is shown alone.
    modMainStart::CurrentPage = {page, -1};
    return form;
  }
  // Besides, a page taller and wider than the view laid out at 100 % in the window sized for
  // views: the bars and scales as the page engine leaves them.
  template <class Window = JumpingMain>
  Window& LoadTallWidePage(int16_t page = 5) {
    Window& form = LoadWithComic<Window>(page);
    SizeForViews(form);
    ShowPage(30000, 90000);
    // Qualified so that the real 100 % command lays the page out; a virtual call could end in a
    // recording override and leave the bars without a range.
    form.frmMain::MenuVista100_Click();
    // Cleared last, because loading and layout may add records of their own and tests compare the
    // whole list.
    form.calls.clear();
    form.barMoves.clear();
    return form;
  }
  // The jump the page engine's layout gives, in vertical units, for entry 248 = 100 + `percent`
  // of the picture's height.
  static int PictureJump(const frmMain& form, double percent) {
    // Dividing by ScrollScale[0], the twips in one unit of the vertical bar, turns a share of the
    // picture's height into bar units. With a height of 90000, 20 percent and a scale of 10 this
    // is 1800 * 1.001 = 1801.8, rounded to 1802.
    return static_cast<int>(
        std::nearbyint(form.ImageVisible.Height() * percent / (viewer::ScrollScale[0] * 100) * 1.001));
  }
  // Writes the recorded moves in order as bar letter and divisor, for example "H 1.2, V 2.5 at
  // once", so one comparison covers the order, the speed and the instant flag.
  static std::string Moves(const RecordingMain& form) {
    std::string text;
    for (const RecordingMain::BarMove& move : form.barMoves) {
      char divisor[16];
      std::snprintf(divisor, sizeof divisor, "%.1f", move.divisor);
      text += (text.empty() ? "" : ", ") + std::string(1, move.bar) + " " + divisor + (move.instant ? " at once" : "");
    }
    return text;
  }

  app::MainWindowViewerHooks viewerHooks;
  // Must follow viewerHooks: it is built from that object and, being declared later, is destroyed
  // first.
  viewer::ScopedViewerHooks viewerInstalled{viewerHooks};
};

TEST_F(ScrollBarsTest, ABarsValueGlidesThePictureThereUnlessPlacedAtOnce) {
  struct Case {
    const char* name;
    bool vertical;
    bool instant;
  };
  const Case cases[] = {
      {"down the page", true, false},
      {"down at once", true, true},
      {"across the page", false, false},
      {"across at once", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& form = LoadTallWidePage<ResetCountingMain>();
    tk::ScrollBar& bar = c.vertical ? static_cast<tk::ScrollBar&>(form.VScroll1) : form.HScroll1;
    const auto position = [&] { return c.vertical ? form.ImageVisible.Top() : form.ImageVisible.Left(); };
    const double scale = viewer::ScrollScale[c.vertical ? 0 : 1];
    // Guarantees a long way to travel; on a short one the glide could end in fewer than the 20
    // frames demanded below.
    ASSERT_GT(bar.Max() * scale, 5000);
    // Moving the bar to its start may run the handler too, so the press count, the reset count and
    // the start time are set afterwards.
    bar.SetValue(0);
    form.m_iEdgePresses = 2;
    form.resets = 0;
    modMainStart::InstantScroll = c.instant;
    const int64_t start = clock.Milliseconds();

    bar.SetValue(bar.Max());
    // The picture moves against the bar: at value v its top or left is -v * scale. The glide is
    // over when SetValue returns, so the end position can be read straight away.
    EXPECT_EQ(position(), std::nearbyint(-bar.Max() * scale));
    if (c.instant) {
      EXPECT_EQ(clock.Milliseconds(), start);
    } else {
      EXPECT_GT(clock.Milliseconds() - start, 20 * tk::kFrameIntervalMs);
    }
    EXPECT_EQ(form.m_iEdgePresses, 0);
    EXPECT_EQ(form.resets, 1);

    bar.SetValue(0);
    EXPECT_EQ(position(), 0);
    // The flag is global and would make the next row's setup and glide instant.
    modMainStart::InstantScroll = false;
  }
}

TEST_F(ScrollBarsTest, ADragPanBlocksBothHandlers) {
  auto& form = LoadTallWidePage<ResetCountingMain>();
  form.VScroll1.SetValue(0);
  form.HScroll1.SetValue(0);
  form.resets = 0;
  form.m_iEdgePresses = 2;
  // Set after both bars are at 0, since the handlers have to work for that. From here the bars
  // change value but the picture, the press count and the magnifier must stay untouched.
  form.PanInProgress = true;
  const int64_t start = clock.Milliseconds();
  form.VScroll1.SetValue(form.VScroll1.Max());
  form.HScroll1.SetValue(form.HScroll1.Max());
  // The Scroll handler is called directly, because setting a value does not show that it checks
  // the drag as well.
  form.VScroll1_Scroll();
  EXPECT_EQ(form.ImageVisible.Top(), 0);
  EXPECT_EQ(form.ImageVisible.Left(), 0);
  EXPECT_EQ(form.m_iEdgePresses, 2);
  EXPECT_EQ(form.resets, 0);
  EXPECT_EQ(clock.Milliseconds(), start);
  form.PanInProgress = false;
}

// Up and Down on the horizontal bar act on the vertical one. At an edge, m_iEdgePresses counts
// presses until entry 302 is reached and the page turns; away from an edge the value moves by the
// small change of 4 and is held within 0 to 1000.
TEST_F(KeysTest, UpAndDownOnTheHorizontalBarScrollOrTurnAtTheEdges) {
  struct Case {
    const char* name;
    const char *turnAtLimit, *presses, *turnWhenFits;  // entries 301, 302, 304
    double twipsPerUnit;                               // 0: the page fits
    int value;                                         // the vertical bar, 0 to 1000
    const char* keys;                                  // U Up, D Down, s a scroll of the page in between
    const char* runs;
    int valueAfter;
    bool itemsEnabled = true;
  };
  // With 302 at 3, "UUsUU" counts 1, 2, is set back by the scroll, then counts 1, 2 again and
  // turns nothing; one more Up makes 3 and turns. Near the bottom, 998 + 4 = 1002 is cut to 1000.
  const Case cases[] = {
      {"302 3: the third Up at the top turns", "1", "3", "0", 10, 0, "UUU", "MenuAnterior_Click", 0},
      {"a scroll in between starts the count again", "1", "3", "0", 10, 0, "UUsUU", "", 0},
      {"and three after it turn", "1", "3", "0", 10, 0, "UUsUUU", "MenuAnterior_Click", 0},
      {"302 0 turns at every press", "1", "0", "0", 10, 1000, "DD", "MenuSiguiente_Click, MenuSiguiente_Click", 1000},
      {"302 1 turns at every press", "1", "1", "0", 10, 0, "UU", "MenuAnterior_Click, MenuAnterior_Click", 0},
      {"304 turns a page that fits at once", "0", "3", "1", 0, 0, "D", "MenuSiguiente_Click", 0},
      {"301 0 and 304 0 at an edge move nothing", "0", "3", "0", 10, 1000, "DDD", "", 1000},
      {"a disabled item turns nothing", "1", "1", "1", 0, 0, "UD", "", 0, false},
      {"Up away from the edge scrolls by the small change", "1", "1", "0", 10, 500, "U", "", 496},
      {"Down near the bottom stops at the bottom", "1", "1", "0", 10, 998, "D", "", 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetSlot(301, c.turnAtLimit);
    SetSlot(302, c.presses);
    SetSlot(304, c.turnWhenFits);
    RecordingMain& form = LoadWithArchive();
    form.MenuAnterior.SetEnabled(c.itemsEnabled);
    form.MenuSiguiente.SetEnabled(c.itemsEnabled);
    SetVerticalBar(form, c.value, c.twipsPerUnit);
    // Placing the bar can itself touch the count and the records, so both are cleared after it.
    form.m_iEdgePresses = 0;
    form.calls.clear();
    for (const char* k = c.keys; *k != '\0'; ++k) {
      if (*k == 's') {
        form.VScroll1_Scroll();
        continue;
      }
      int key = *k == 'U' ? tk::vk::kUp : tk::vk::kDown;
      form.HScroll1_KeyDown(key, 0);
      // A key code of 0 tells the bar that the key has been dealt with, so it does not also scroll
      // itself. This holds even where the press has no effect.
      EXPECT_EQ(key, 0);
    }
    EXPECT_EQ(form.Calls(), c.runs);
    EXPECT_EQ(form.VScroll1.Value(), c.valueAfter);
  }
  // Other keys are the bar's own.
  RecordingMain& form = LoadWithArchive();
  // Right must come back unchanged and leave the vertical bar at 500, so the horizontal bar can
  // still act on it.
  SetVerticalBar(form, 500, 10);
  int key = tk::vk::kRight;
  form.HScroll1_KeyDown(key, 0);
  EXPECT_EQ(key, tk::vk::kRight);
  EXPECT_EQ(form.VScroll1.Value(), 500);
}

// The counterpart for the other bar, with two differences: no page is turned at an end, and the
// key code is handed back as it came. The step is 4 again, so 500 becomes 504, while 3 - 4 stops
// at 0.
TEST_F(KeysTest, LeftAndRightOnTheVerticalBarOnlyMoveAPageWiderThanTheView) {
  struct Case {
    const char* name;
    double twipsPerUnit;
    int value, key, valueAfter;
  };
  const Case cases[] = {
      {"Right on a page that fits does nothing", 0, 500, tk::vk::kRight, 500},
      {"Right moves the small change", 10, 500, tk::vk::kRight, 504},
      {"Left near the start stops there", 10, 3, tk::vk::kLeft, 0},
      {"Down is not its key", 10, 500, tk::vk::kDown, 500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingMain& form = LoadWithArchive();
    SetVerticalBar(form, 1000, 10);
    form.HScroll1.SetMin(0);
    form.HScroll1.SetMax(1000);
    form.HScroll1.SetValue(c.value);
    // Index 1 is the horizontal scale; 0 stands for a page no wider than the view, where Right
    // must not move the bar although its range is 0 to 1000.
    viewer::ScrollScale[1] = c.twipsPerUnit;
    form.calls.clear();
    int key = c.key;
    form.VScroll1_KeyDown(key, 0);
    EXPECT_EQ(key, c.key);
    EXPECT_EQ(form.HScroll1.Value(), c.valueAfter);
    EXPECT_EQ(form.VScroll1.Value(), 1000);
    EXPECT_EQ(form.Calls(), "");
  }
}

TEST_F(ScrollBarsTest, ForwardJumpsReadThePageLineByLineAndThenTurnIt) {
  struct Case {
    const char* name;
    const char* rightToLeft;  // entry 26
  };
  for (const Case& c : {Case{"lines start at the left", "0"}, Case{"right to left", "1"}}) {
    SCOPED_TRACE(c.name);
    SetSlot(26, c.rightToLeft);
    // 120 means 20 percent of a height, and 249 at "1" selects the picture's height rather than
    // the window's.
    SetSlot(248, "120");
    SetSlot(249, "1");
    JumpingMain& form = LoadTallWidePage();
    const int a = PictureJump(form, 20);
    const int max = form.VScroll1.Max();
    const int lineStart = c.rightToLeft[0] == '1' ? form.HScroll1.Max() : 0;
    ASSERT_GT(a, 10);
    form.VScroll1.SetValue(0);
    // Halfway across, so in both reading directions the jump has to move the bar to reach the
    // line's start.
    form.HScroll1.SetValue(form.HScroll1.Max() / 2);
    form.barMoves.clear();

    form.SaltoDeLinea();
    // The sideways move to the start of the line comes first and the move down second, each with
    // its own divisor.
    EXPECT_EQ(Moves(form), "H 1.2, V 2.5");
    EXPECT_EQ(form.HScroll1.Value(), lineStart);
    EXPECT_EQ(form.VScroll1.Value(), a);
    // Down line by line until less than a quarter jump is left, which the last jump takes too.
    int expected = a;
    while (form.VScroll1.Value() < max) {
      form.HScroll1.SetValue(form.HScroll1.Max() / 2);
      form.SaltoDeLinea();
      // With a jump of 100 and a maximum of 1000, a jump from 880 goes to 1000, because 880 + 100
      // + 25 exceeds it; from 870 the sum is 995, so it stops at 970.
      expected = expected + a + a / 4.0 > max ? max : expected + a;
      // An assertion that ends the test, because a bar that stops moving would otherwise keep this
      // loop running forever.
      ASSERT_EQ(form.VScroll1.Value(), expected);
      EXPECT_EQ(form.HScroll1.Value(), lineStart);
    }
    EXPECT_EQ(form.Calls(), "");
    // Reaching the bottom does not turn the page; that takes one further jump made from there.
    form.SaltoDeLinea();
    EXPECT_EQ(form.Calls(), "MenuSiguiente_Click");
    // A jump changes the divisor for its own moves and must leave the usual 2.9 behind for
    // ordinary scrolling.
    EXPECT_EQ(modMainStart::SmoothScrollDivisor, 2.9);
    EXPECT_FALSE(viewer::LineJumpActive);
  }
}

TEST_F(ScrollBarsTest, ReverseJumpsGoUpFirstThenToTheEndOfTheLine) {
  for (const char* rightToLeft : {"0", "1"}) {
    SCOPED_TRACE(rightToLeft);
    SetSlot(26, rightToLeft);
    SetSlot(248, "130");
    JumpingMain& form = LoadTallWidePage(1);
    const int a = PictureJump(form, 30);
    // The end of a line is the opposite side from the start used by forward jumps: the right edge
    // when reading left to right, 0 otherwise.
    const int lineEnd = rightToLeft[0] == '0' ? form.HScroll1.Max() : 0;
    form.VScroll1.SetValue(form.VScroll1.Max());
    form.HScroll1.SetValue(form.HScroll1.Max() / 2);
    form.barMoves.clear();

    form.SaltoDeLineaInverso();
    // The reverse of the forward order: up to the previous line first, then across to its end.
    EXPECT_EQ(Moves(form), "V 2.5, H 1.2");
    EXPECT_EQ(form.VScroll1.Value(), form.VScroll1.Max() - a);
    EXPECT_EQ(form.HScroll1.Value(), lineEnd);
    while (form.VScroll1.Value() > 0) form.SaltoDeLineaInverso();
    EXPECT_EQ(form.Calls(), "");
    // At the top of page 1 the previous-page command decides whether to wrap.
    form.SaltoDeLineaInverso();
    EXPECT_EQ(form.Calls(), "MenuAnterior_Click");
    EXPECT_EQ(modMainStart::SmoothScrollDivisor, 2.9);
  }
}

TEST_F(ScrollBarsTest, AtThePagesEndsTheJumpsTurnItOrStop) {
  struct Case {
    const char* name;
    std::array<int16_t, 2> shown;
    double twipsPerUnit;  // 0: the page fits
    int value;
    bool forward;
    const char* runs;
  };
  // The archive has 11 pages. Page 11 alone ends the forward jumps without a command, yet the pair
  // 10 and 11 still passes the decision to the next-page command.
  const Case cases[] = {
      {"a page that fits turns forward", {5, -1}, 0, 0, true, "MenuSiguiente_Click"},
      {"and back", {5, -1}, 0, 0, false, "MenuAnterior_Click"},
      {"the last page alone stays", {11, -1}, 10, 1000, true, ""},
      {"the last pair asks the next-page command", {10, 11}, 10, 1000, true, "MenuSiguiente_Click"},
      {"page 1's top asks the previous-page command", {1, -1}, 10, 0, false, "MenuAnterior_Click"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    JumpingMain& form = LoadWithComic();
    // Has to come after the load, which sets the current page to 5.
    modMainStart::CurrentPage = c.shown;
    SetVerticalBar(form, c.value, c.twipsPerUnit);
    form.calls.clear();
    c.forward ? form.SaltoDeLinea() : form.SaltoDeLineaInverso();
    EXPECT_EQ(form.Calls(), c.runs);
    EXPECT_EQ(form.VScroll1.Value(), c.value);
  }
}

TEST_F(ScrollBarsTest, NoJumpWhileAPageIsShownOrAnotherJumpRuns) {
  // Either flag alone must block both directions, so each gets a pass of its own on a fresh
  // window.
  for (bool* flag : {&viewer::ShowingPage, &viewer::LineJumpActive}) {
    JumpingMain& form = LoadTallWidePage();
    form.VScroll1.SetValue(10);
    form.barMoves.clear();
    *flag = true;
    // A value other than 2.9 shows that even a blocked jump puts the usual divisor back.
    modMainStart::SmoothScrollDivisor = 2;
    form.SaltoDeLinea();
    EXPECT_EQ(modMainStart::SmoothScrollDivisor, 2.9);
    form.SaltoDeLineaInverso();
    EXPECT_EQ(form.VScroll1.Value(), 10);
    EXPECT_EQ(Moves(form), "");
    // The flag belongs to whoever set it; a blocked jump that cleared it would let the next one in
    // too early.
    EXPECT_TRUE(*flag);
    *flag = false;
  }
}

// The next and previous page commands fail.
class FailingTurnsMain : public JumpingMain {
 public:
  void MenuSiguiente_Click() override {
    // Recorded before the throw, so the attempt can be counted although the command fails.
    calls.push_back("MenuSiguiente_Click");
    throw std::runtime_error("next page failed");
  }
  void MenuAnterior_Click() override {
    calls.push_back("MenuAnterior_Click");
    throw std::runtime_error("previous page failed");
  }
};

// Each direction runs twice because LineJumpActive blocks further jumps while set: if a failure
// left it on, the second call would record nothing. The calls stand without a try block, so the
// jumps must also keep the exception to themselves.
TEST_F(ScrollBarsTest, AFailedJumpNeverBlocksTheNextOne) {
  auto& form = LoadTallWidePage<FailingTurnsMain>();
  form.VScroll1.SetValue(form.VScroll1.Max());
  form.SaltoDeLinea();
  form.SaltoDeLinea();
  form.VScroll1.SetValue(0);
  form.SaltoDeLineaInverso();
  form.SaltoDeLineaInverso();
  EXPECT_EQ(form.Calls(), "MenuSiguiente_Click, MenuSiguiente_Click, MenuAnterior_Click, MenuAnterior_Click");
  EXPECT_FALSE(viewer::LineJumpActive);
  EXPECT_EQ(modMainStart::SmoothScrollDivisor, 2.9);
  EXPECT_FALSE(modMainStart::InstantScroll);
}

TEST_F(ScrollBarsTest, WithoutTheSoftJumpEveryMoveIsMadeAtOnce) {
  for (const char* soft : {"0", "1"}) {
    SCOPED_TRACE(soft);
    SetSlot(67, soft);
    JumpingMain& form = LoadTallWidePage();
    form.VScroll1.SetValue(0);
    form.HScroll1.SetValue(form.HScroll1.Max());
    form.barMoves.clear();
    const int64_t start = clock.Milliseconds();
    form.SaltoDeLinea();
    form.SaltoDeLineaInverso();
    const bool glides = soft[0] == '1';
    // One forward and one reverse jump give four moves, across and down, then up and across. Entry
    // 67 changes how they are made, not their order or divisors.
    EXPECT_EQ(Moves(form),
              glides ? "H 1.2, V 2.5, V 2.5, H 1.2" : "H 1.2 at once, V 2.5 at once, V 2.5 at once, H 1.2 at once");
    // Gliding uses up time on the fake clock, whereas moves made at once leave it where it was.
    EXPECT_EQ(clock.Milliseconds() > start, glides);
    // Instant moves borrow the global flag, which must be off again or later bar moves would stop
    // gliding.
    EXPECT_FALSE(modMainStart::InstantScroll);
  }
}

// Once the dialog closes, the command matches the fit to entry 249 and to the box. With a page
// open it runs a view command; with nothing open it sets the check marks itself. The fit stays
// enabled just when a page is open and 249 is "1".
TEST_F(ScrollBarsTest, TheSettingsCommandBringsTheFitForLineJumpsInLineWithTheDialog) {
  enum class Answer { Cancel, FitOn, FitOff };
  struct Case {
    const char* name;
    bool open;
    bool fitChecked;     // MenuVerSalto before
    const char* partOf;  // entry 249
    Answer answer;
    const char* runs;
    bool fitCheckedAfter, widthCheckedAfter, fitEnabledAfter;
  };
  // The view commands are recorded, not run, so in rows that expect one the check marks keep their
  // earlier state. "Switched on" with a page open therefore still ends with the fit unchecked.
  const Case cases[] = {
      {"picture: kept on, applied again", true, true, "1", Answer::FitOn, "MenuVerSalto_Click", true, false, true},
      {"picture: cancelled while on, applied again", true, true, "1", Answer::Cancel, "MenuVerSalto_Click", true, false,
       true},
      {"picture: switched off, fit width", true, true, "1", Answer::FitOff, "MenuVerAncho_Click", true, false, true},
      {"picture: switched on", true, false, "1", Answer::FitOn, "MenuVerSalto_Click", false, true, true},
      {"picture: cancelled while off, nothing", true, false, "1", Answer::Cancel, "", false, true, true},
      {"picture, nothing open: switched on, marks only", false, false, "1", Answer::FitOn, "", true, false, false},
      {"picture, nothing open: switched off, marks only", false, true, "1", Answer::FitOff, "", false, true, false},
      {"window: the fit in force gives way to fit width", true, true, "0", Answer::FitOn, "MenuVerAncho_Click", true,
       false, false},
      {"window: without the fit, only disabled", true, false, "0", Answer::Cancel, "", false, true, false},
      {"window, nothing open: marks only", false, true, "0", Answer::Cancel, "", false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetSlot(249, c.partOf);
    JumpingMain& form = LoadWithComic();
    // Done after the load, which opens an archive.
    if (!c.open) modMainStart::OpenMode = modMainStart::OpenModes::Nothing;
    form.MenuVerSalto.SetEnabled(c.open);
    form.MnuPopupVerSAlto.SetEnabled(c.open);
    form.MenuVerSalto.SetChecked(c.fitChecked);
    form.MenuVerAncho.SetChecked(!c.fitChecked);
    tk::FormOf<frmResources>().TimerAutoShow.SetEnabled(true);
    // The real dialog: Cancel, or OK with its box for the fit ticked or not.
    bool slideshowHeld = false;
    // The handler runs inside the command below, so the references to the row and to slideshowHeld
    // are still valid then.
    host.OnModal<frmNivelSalto>([&c, &slideshowHeld](frmNivelSalto& dialog) {
      slideshowHeld = !tk::FormOf<frmResources>().TimerAutoShow.Enabled();
      if (c.answer == Answer::Cancel) {
        dialog.cmdCancelar.SetValue(true);
        return;
      }
      // The box is set before OK is pressed, since pressing it is what makes the dialog take over
      // the answer.
      dialog.chkVerSalto.SetValue(c.answer == Answer::FitOn ? tk::vbChecked : tk::vbUnchecked);
      dialog.cmdAceptar.SetValue(true);
    });
    form.calls.clear();

    form.mnuSaltoDeLinea_Click();
    EXPECT_EQ(form.Calls(), c.runs);
    EXPECT_EQ(form.MenuVerSalto.Checked(), c.fitCheckedAfter);
    EXPECT_EQ(form.MenuVerAncho.Checked(), c.widthCheckedAfter);
    EXPECT_EQ(form.MenuVerSalto.Enabled(), c.fitEnabledAfter);
    EXPECT_EQ(form.MnuPopupVerSAlto.Enabled(), c.fitEnabledAfter);
    EXPECT_TRUE(slideshowHeld);
    EXPECT_TRUE(tk::FormOf<frmResources>().TimerAutoShow.Enabled());
    // Stops the timer that the command has just restarted, so it is not left running into the next
    // row's load.
    tk::FormOf<frmResources>().TimerAutoShow.SetEnabled(false);
  }
}

}  // namespace
