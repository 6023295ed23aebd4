// The slideshow interval dialog shown over the main window through the test host: what it opens
// with, the checks of its box, "+" and "-", OK with its effects, Cancel and the keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/ConfigSlotNames.h"
#include "core/CoreHooks.h"
#include "core/modMainStartState.h"
#include "mainwindow/NavigationFixture.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/Input.h"
#include "platform/toolkit/KeyCodes.h"
#include "platform/win32/LocaleInfo.h"
#include "slideshow/frmAutoTime.h"
#include "support/OpenModes.h"

namespace {

using pmtest::kImages, pmtest::kNothing;
using tk::vk::kEnter, tk::vk::kEscape;

// Each test sets a known state, shows the dialog modally and drives it from a script, then checks
// the page times, the loop flag and the stored interval. The script runs inside the modal call, so
// it must close the dialog itself, by OK, Cancel or a key.
class AutoTimeDialog : public NavigationTest {
 protected:
  AutoTimeDialog() { numbers.emplace("en_US"); }

  // Opens the dialog over `pages` open pages whose first has `pageOneTime`, with the focus in its
  // box as when it shows, plays `script` in it and gives back what it left.
  void Play(int pages, double pageOneTime, const std::function<void(frmAutoTime&)>& script) {
    OpenDocument(pages > 0 ? kImages : kNothing, pages);
    // Pages count from 1 and entry 0 is a filler, so 5 pages need 6 entries. With no page open
    // there are still two entries, because the dialog reads page 1's time when it opens.
    modMainStart::PageShowTimes.assign(static_cast<size_t>(std::max(pages, 1)) + 1, pageOneTime);
    modMainStart::PageShowTimes[0] = 0;
    modMainStart::PresentationFlags[0] = false;
    modMainStart::AppConfig.Slot(cfg::kSlideshowIntervalSlot) = "2";
    std::fill(modMainStart::AppConfig.ConfigDirty.begin(), modMainStart::AppConfig.ConfigDirty.end(), false);
    // The change flags are cleared after the interval is written, so a flag found set after the
    // dialog comes from the dialog and not from this setup.
    modMainStart::AppConfig.ConfigChanged = false;
    // The script is registered before the dialog is shown, because Show does not return until it
    // has closed. Holding the script by reference is enough, as it lives until Play ends.
    host.OnModal<frmAutoTime>([&script](frmAutoTime& dialog) {
      dialog.txtTime.SetFocus();
      script(dialog);
    });
    tk::FormOf<frmAutoTime>().Show(tk::vbModal, window);
  }

  // What the box shows after `text` was put there (as a paste does) and the focus left it.
  static std::string Validated(frmAutoTime& dialog, const std::string& text) {
    // Text set this way skips the filter on typed keys, so "abc" or "1000" can get in. Giving
    // Cancel the focus without pressing it runs the check and leaves the dialog open.
    dialog.txtTime.SetText(text);
    dialog.cmdCancelar.SetFocus();
    return dialog.txtTime.Text();
  }

  // The box emptied and `keys` typed.
  static void Retype(frmAutoTime& dialog, const std::string& keys) {
    dialog.txtTime.SetText("");
    // Typing goes through the box's key filter, unlike the text set in Validated, so refused
    // characters never arrive.
    Type(dialog.txtTime, keys);
  }

  // A change has to mark both the entry itself and the configuration as a whole.
  static bool IntervalFlagged() {
    return modMainStart::AppConfig.ConfigDirty[cfg::kSlideshowIntervalSlot] && modMainStart::AppConfig.ConfigChanged;
  }

  // Held in an optional so that a case can change the locale with emplace, which ends the old
  // scope before the new one begins.
  std::optional<platform::ScopedNumberLocale> numbers;
};

TEST_F(AutoTimeDialog, ItOpensOverTheMainWindowWithItsTextsAndPageOnesTime) {
  struct AlwaysOnTop : core::CoreHooks {
    bool IsAlwaysOnTopChecked() override { return true; }
  } onTop;
  // Installed before Play, since the dialog takes its topmost state from this hook when it opens.
  core::ScopedCoreHooks scoped(onTop);
  Play(5, 2, [this](frmAutoTime& dialog) {
    EXPECT_EQ(dialog.Owner(), window);
    EXPECT_EQ(dialog.Caption(), "Slideshow interval in seconds");
    EXPECT_EQ(dialog.cmdAceptar.Caption(), "OK");
    EXPECT_EQ(dialog.cmdCancelar.Caption(), "Cancel");
    EXPECT_EQ(dialog.cmdMenos.Caption(), "-");
    EXPECT_EQ(dialog.cmdMas.Caption(), "+");
    EXPECT_TRUE(dialog.Topmost());
    EXPECT_TRUE(dialog.KeyPreview());
    EXPECT_EQ(dialog.BorderStyle(), tk::vbFixedDialog);
    EXPECT_FALSE(dialog.ControlBox());
    EXPECT_EQ(dialog.StartUpPosition(), tk::vbStartUpOwner);
    EXPECT_EQ(dialog.txtTime.Text(), "2");
    dialog.cmdCancelar.SetValue(true);
  });
}

// The limit of three characters applies to typing. A time put in by the dialog itself is not cut,
// so 12.5 shows its four characters.
TEST_F(AutoTimeDialog, ATimeLongerThanTheBoxTakesShowsWholeInTheUsersNumbers) {
  struct Case {
    const char* locale;
    double pageOne;
    const char* shown;
  } cases[] = {
      {"en_US", 12.5, "12.5"},
      {"de_DE", 12.5, "12,5"},
      {"de_DE", 999, "999"},
      {"en_GB", 0.1, "0.1"},
      // A separator the box could not read back is not shown.
      {"ar_EG", 0.5, "0.5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.locale) + " " + c.shown);
    // The locale must be in place before the dialog opens, because that is when the time is
    // written with its decimal separator.
    numbers.emplace(c.locale);
    Play(3, c.pageOne, [&c](frmAutoTime& dialog) {
      EXPECT_EQ(dialog.txtTime.Text(), c.shown);
      dialog.cmdCancelar.SetValue(true);
    });
  }
}

// Either separator is read as the decimal point in both locales, and the result is written with
// the locale's own: "1.25" becomes "1,25" in German. A number outside the limits moves to the
// nearer one, so "0" gives 0.5 and "1000" gives 999, while text that is no number falls back to
// page 1's time.
TEST_F(AutoTimeDialog, LeavingTheBoxPutsItsNumberBetweenHalfASecondAnd999) {
  struct Case {
    const char* locale;
    const char* text;
    const char* after;
  } cases[] = {
      {"en_US", "abc", "2.5"},  // not a number: page 1's time
      {"en_US", "", "2.5"},      {"en_US", ".", "2.5"},     {"en_US", "0", "0.5"},   {"en_US", "0.1", "0.5"},
      {"en_US", "1000", "999"},  {"en_US", "999", "999"},   {"en_US", "05", "5"},    {"en_US", ",5", "0.5"},
      {"en_US", "1,25", "1.25"}, {"de_DE", "1.25", "1,25"}, {"de_DE", "abc", "2,5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.locale) + " \"" + c.text + "\"");
    numbers.emplace(c.locale);
    // Page 1's time of 2.5 equals neither limit, so a fallback cannot be mistaken for a clamped
    // number.
    Play(3, 2.5, [&c](frmAutoTime& dialog) {
      EXPECT_EQ(Validated(dialog, c.text), c.after);
      dialog.cmdCancelar.SetValue(true);
    });
  }
}

// The number is rounded to a whole one before the step, with halves going to the even neighbour:
// 2.5 becomes 2 and then 3 with "+", but 3.5 becomes 4 and then 5. With "-", 1.5 becomes 2 and
// then 1. Results below the minimum give 0.5, so 1 steps down to 0.5. "+" stops at 998, although
// 999 can be typed.
TEST_F(AutoTimeDialog, PlusAndMinusStepWholeSecondsWithinTheirEnds) {
  struct Case {
    const char* text;
    bool plus;
    const char* after;
  } cases[] = {
      {"998", true, "998"}, {"997", true, "998"},  {"0.5", true, "1"},  {"2.5", true, "3"},  {"3.5", true, "5"},
      {"1", false, "0.5"},  {"0.5", false, "0.5"}, {"1.5", false, "1"}, {"2.5", false, "1"}, {"999", false, "998"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.plus ? "+ on " : "- on ") + c.text);
    Play(3, 2, [&c](frmAutoTime& dialog) {
      dialog.txtTime.SetText(c.text);
      Click(c.plus ? dialog.cmdMas : dialog.cmdMenos);
      EXPECT_EQ(dialog.txtTime.Text(), c.after);
      dialog.cmdCancelar.SetValue(true);
    });
  }
}

// Enter acts while the focus is still in the box, so the check made on leaving it does not run and
// 0.1 is stored as typed. A click moves the focus first, which raises 0.1 to 0.5. An empty box or
// a 0 taken by Enter counts as 1, unlike on leaving the box, where they give page 1's time and
// 0.5.
TEST_F(AutoTimeDialog, OkGivesEveryPageTheTimeSetsTheLoopFlagAndStoresIt) {
  enum How { kEnterInBox, kCtrlEnter, kClick };
  struct Case {
    const char* name;
    const char* locale;
    const char* typed;
    How how;
    double stored;
    const char* setting;
  } cases[] = {
      {"empty, by Enter: 1", "en_US", "", kEnterInBox, 1, "1"},
      {"0, by Enter: 1", "en_US", "0", kEnterInBox, 1, "1"},
      {"0.1 by Enter is taken as typed", "en_US", "0.1", kEnterInBox, 0.1, "0.1"},
      {"0.1 by a click was checked first", "en_US", "0.1", kClick, 0.5, "0.5"},
      {"\".\" by Enter: page 1's time", "en_US", ".", kEnterInBox, 2.5, "2.5"},
      {"Ctrl+Enter", "en_US", "7", kCtrlEnter, 7, "7"},
      {"a German 1,5 is stored with a point", "de_DE", "1,5", kEnterInBox, 1.5, "1.5"},
      {"an English 1,5 is 1.5 too", "en_US", "1,5", kEnterInBox, 1.5, "1.5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    numbers.emplace(c.locale);
    Play(4, 2.5, [&c](frmAutoTime& dialog) {
      Retype(dialog, c.typed);
      switch (c.how) {
        case kEnterInBox:
          EXPECT_EQ(tk::input::KeyPress(dialog.txtTime, kEnter), 0);  // the box does not get it
          break;
        case kCtrlEnter:
          // This way is tested as a key-down with the Ctrl mask, whereas plain Enter is handled as
          // a key press.
          tk::input::KeyDown(dialog.txtTime, kEnter, tk::vbCtrlMask);
          break;
        case kClick:
          Click(dialog.cmdAceptar);
          break;
      }
      // The script does not press Cancel here: each way of confirming has to close the dialog by
      // itself.
      EXPECT_FALSE(dialog.IsLoaded());
    });
    // The time goes to entries 1 to 4, and the filler at 0 stays 0.
    EXPECT_EQ(modMainStart::PageShowTimes, std::vector<double>({0, c.stored, c.stored, c.stored, c.stored}));
    EXPECT_TRUE(modMainStart::PresentationFlags[0]);
    // The setting is stored with a point in any of these locales, so German "1,5" is kept as
    // "1.5".
    EXPECT_EQ(Slot(cfg::kSlideshowIntervalSlot), c.setting);
    EXPECT_TRUE(IntervalFlagged());
  }
}

TEST_F(AutoTimeDialog, OkWithNothingOpenKeepsPageOnesEntry) {
  Play(0, 2, [](frmAutoTime& dialog) {
    Retype(dialog, "3");
    tk::input::KeyPress(dialog.txtTime, kEnter);
  });
  // Play leaves {0, 2} for an empty document. OK changes the entry of page 1 without adding or
  // dropping one.
  EXPECT_EQ(modMainStart::PageShowTimes, std::vector<double>({0, 3}));
  EXPECT_EQ(Slot(cfg::kSlideshowIntervalSlot), "3");
  EXPECT_TRUE(IntervalFlagged());
}

TEST_F(AutoTimeDialog, CancelAndEscChangeNothing) {
  struct Case {
    const char* name;
    std::function<void(frmAutoTime&)> leave;
  } cases[] = {
      {"Cancel", [](frmAutoTime& d) { Click(d.cmdCancelar); }},
      {"Esc in the box", [](frmAutoTime& d) { tk::input::KeyPress(d.txtTime, kEscape); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Play(3, 2, [&c](frmAutoTime& dialog) {
      Retype(dialog, "9");
      // The box now holds 10, so there is an unconfirmed change to throw away when the dialog is
      // left.
      Click(dialog.cmdMas);
      c.leave(dialog);
      EXPECT_FALSE(dialog.IsLoaded());
    });
    EXPECT_EQ(modMainStart::PageShowTimes, std::vector<double>({0, 2, 2, 2}));
    EXPECT_FALSE(modMainStart::PresentationFlags[0]);
    EXPECT_EQ(Slot(cfg::kSlideshowIntervalSlot), "2");
    EXPECT_FALSE(modMainStart::AppConfig.ConfigDirty[cfg::kSlideshowIntervalSlot]);
    EXPECT_FALSE(modMainStart::AppConfig.ConfigChanged);
  }
}

TEST_F(AutoTimeDialog, TheBoxTakesThreeTypedCharactersOfANumber) {
  Play(3, 2, [](frmAutoTime& dialog) {
    // The letters and the minus sign are refused, which leaves "1,5"; the box is then full, so the
    // 9 is refused as well.
    Retype(dialog, "a1b,-5x9");
    EXPECT_EQ(dialog.txtTime.Text(), "1,5");
    // A typed character replaces the selection, which makes room.
    dialog.txtTime.SetSelStart(0);
    dialog.txtTime.SetSelLength(3);
    Type(dialog.txtTime, "7");
    EXPECT_EQ(dialog.txtTime.Text(), "7");
    // With "7" in the box there is room for exactly two more characters.
    Type(dialog.txtTime, "12");
    EXPECT_EQ(dialog.txtTime.Text(), "712");
    // Backspace reaches the full box, which deletes by itself.
    EXPECT_EQ(tk::input::KeyPress(dialog.txtTime, tk::vk::kBackspace), 8);
    dialog.cmdCancelar.SetValue(true);
  });
}

}  // namespace
