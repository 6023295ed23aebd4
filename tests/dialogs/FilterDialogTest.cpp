// The colour-improvement dialog opened by the hidden main window's command through the test host,
// over small pictures shown for real, each show heard with the settings the page loader sees: what
// it opens with, Apply and Preview, the choices that switch the improvement on, OK (also through
// the main window's switch), Cancel, the close request, the keys, and the open-dialog flag.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "dialogs/frmFilter.h"
#include "language/CLanguage.h"
#include "mainwindow/MainWindowFixture.h"
#include "platform/libraries/TintrelLibrary.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/Input.h"
#include "platform/toolkit/KeyCodes.h"
#include "platform/toolkit/TestHost.h"
#include "support/OpenModes.h"
#include "support/ShownAgain.h"
#include "support/TestFolders.h"
#include "ui/modEscuchaba.h"
#include "viewer/modPageCache.h"
#include "viewer/modReadAhead.h"

namespace {

using pmtest::kNothing, pmtest::kImages, pmtest::kArchive;
using tk::vk::kEnter, tk::vk::kEscape;
// The entries that OK and Cancel both flag as changed. Entry 247, the Preview box, is left out
// because it is stored and flagged on its own as soon as it is toggled.
constexpr int kKept[] = {86, 87, 88, 89, 212, 216, 217};

// The settings a test starts from. The cases fill it by position, so the order of the fields
// matters, and {true} alone means the defaults with the improvement on. The three bar values have
// their middle at 5: the dialog labels 5 as 0, 7 as +2 and 4 as -1.
struct Start {
  bool on = false;
  const char* normalise = "2";
  const char* contrast = "1";
  const char* smooth = "5";
  const char* brightness = "5";
  const char* saturation = "7";
  const char* onlyComics = "0";
  uint8_t palette = 0;
  const char* preview = "0";
  modMainStart::OpenModes openMode = kArchive;
  const char* archive = "Story.cbz";
};

// The settings as the page loader reads them: on/off, 87/88/89/212/216/217 and the palette.
std::string InForce() {
  // With the defaults of Start this gives "off 2 1 5 5 7 0 p0": normalise, contrast, smoothing,
  // brightness, saturation, the comics limit, then the palette.
  const frmMain& main = tk::FormOf<frmMain>();
  std::string text = main.mnuNormColor.Checked() ? "on" : "off";
  // The menu mark and entry 86 must always agree. If they don't, the extra text makes every
  // comparison with an expected string fail.
  if (modMainStart::AppConfig.Slot(86) != (main.mnuNormColor.Checked() ? "1" : "0")) text += " (86 differs)";
  for (int slot : {87, 88, 89, 212, 216, 217}) text += " " + modMainStart::AppConfig.Slot(slot);
  return text + " p" + std::to_string(modMainStart::PaletteMode);
}

class FilterDialog : public MainWindowTest {
 protected:
  FilterDialog() { modEscuchaba::ResetModalGuard(); }
  ~FilterDialog() override {
    // Listening ends before the read-ahead is cancelled and the cache is reset, so the teardown is
    // not recorded.
    heard.Stop();
    modEscuchaba::ResetModalGuard();
    // The cache slots bound to this test's resource window are let go.
    viewer::CancelReadAhead();
    viewer::PageCacheSlots = {};
  }

  // The main window over ten small pictures (or nothing) with the settings of `start`, page 3
  // shown with them and scrolled half way down, every cache slot full and no setting flagged; its
  // command opens the dialog and `script` plays in it.
  void Play(const Start& start, const std::function<void(frmFilter&)>& script) {
    // A test may call this several times. Listening is off while the window and pages are rebuilt,
    // so the show that prepares page 3 is not counted as one of the dialog's.
    heard.Stop();
    main = &LoadMain();
    pages.Make(start.openMode, start.archive, 10, 43, 300);
    main->mnuNormColor.SetChecked(start.on);
    SetSlot(86, start.on ? "1" : "0");
    SetSlot(87, start.normalise);
    SetSlot(88, start.contrast);
    SetSlot(89, start.smooth);
    SetSlot(212, start.brightness);
    SetSlot(216, start.saturation);
    SetSlot(217, start.onlyComics);
    SetSlot(247, start.preview);
    modMainStart::PaletteMode = start.palette;
    // The page is shown only after all settings are in place, so `opening` is the colour that
    // these settings produce.
    pmtest::ColourPages::ShowThirdPage();
    opening = start.openMode != kNothing ? Shown() : pmtest::ColourPages::kNone;
    // Each slot gets a page number other than -1, which lets Chosen tell whether the dialog
    // emptied the cache before it asked for a redraw.
    for (int i = 0; i < viewer::kPageCacheSlotCount; ++i) viewer::PageCacheSlots[i].mPagNumber = int16_t(i + 1);
    // Set so that a test can see which way of closing ends the suspension.
    modMainStart::NormalColourSuspended = true;
    // Flags are cleared after the settings were written, so a flag found later was raised by the
    // dialog.
    ClearDirty();
    heard.Watch();
    shows.clear();
    bool played = false;
    host.OnModal<frmFilter>([&](frmFilter& dialog) {
      played = true;
      EXPECT_TRUE(modMainStart::SettingsDialogOpen);
      EXPECT_EQ(dialog.Owner(), main);
      script(dialog);
    });
    // Returns only when the script has closed the dialog. The checks below then confirm that the
    // open-dialog flag was dropped and the form unloaded.
    main->mnuConfNorm_Click();
    EXPECT_TRUE(played);
    EXPECT_FALSE(modMainStart::SettingsDialogOpen);
    EXPECT_FALSE(tk::FormOf<frmFilter>().IsLoaded());
  }

  // The page chosen, with the settings in force, and whether the slots were not all empty and the
  // dialog was not held off.
  static std::string Chosen(const viewer::PagesNotice& notice) {
    // Runs in the middle of a redraw and describes what the page loader would find. Deviations are
    // appended as text, so a single string comparison covers the page, the settings, the emptied
    // cache and the locked dialog.
    std::string text = "page " + std::to_string(notice.first) + " " + InForce();
    for (const PictureCache& slot : viewer::PageCacheSlots)
      if (slot.mPagNumber != -1) text += " (slots kept)";
    const frmFilter& dialog = tk::FormOf<frmFilter>();
    // While a page is being decoded, OK and Cancel must be disabled, Apply hidden and the pointer
    // an hourglass. One of these missing is enough to mark the redraw.
    if (dialog.cmdAceptar.Enabled() || dialog.cmdCancelar.Enabled() || dialog.cmdApply.Visible() ||
        dialog.MousePointer() != tk::vbHourglass)
      text += " (not busy)";
    // The brightness bar is disabled during a redraw only if it caused that redraw, so this text
    // is the normal case and its absence marks a move of that bar.
    if (dialog.HScrollBrightness.Enabled()) text += " (brightness bar free)";
    return text;
  }
  static uint32_t Shown() { return pmtest::ColourPages::ShownColour(); }

  static bool Flagged(int slot) { return modMainStart::AppConfig.ConfigDirty[static_cast<size_t>(slot)]; }
  // With no entry flagged the general ConfigChanged mark still counts, so a false result means
  // that neither an entry nor the configuration as a whole is waiting to be saved.
  static bool AnyKeptFlagged() {
    for (int slot : kKept)
      if (Flagged(slot)) return true;
    return modMainStart::AppConfig.ConfigChanged;
  }
  // Needs each of the seven entries flagged and the general mark as well.
  static bool AllKeptFlagged() {
    for (int slot : kKept)
      if (!Flagged(slot)) return false;
    return modMainStart::AppConfig.ConfigChanged;
  }
  static void Esc(frmFilter& dialog) { tk::input::KeyPress(dialog, kEscape); }
  static bool Ticked(const tk::CheckBox& box) { return box.Value() == tk::vbChecked; }

  frmMain* main = nullptr;
  pmtest::ShowsHeard heard{&Chosen};
  // An alias into `heard`, which must therefore be declared before it.
  std::vector<std::string>& shows = heard.shows;
  pmtest::ColourPages pages;
  uint32_t opening = 0;  // the colour of the page shown before the dialog
  // The library comes from the folder it was built in. It is declared ahead of the scoped object
  // that puts it to use, and so also outlives it.
  platform::TintrelLibrary builtTintrel{platform::TintrelLibrary::kFileName, pmtest::FolderOf(TINTREL_BUILT_LIBRARY)};
  platform::ScopedTintrel useBuiltTintrel{builtTintrel};
  tk::TestHost host{[](const std::string& message) { ADD_FAILURE() << message; }};
};

// Held off with the brightness bar: how every redraw of these tests must look.
const char* const kHeld = " (brightness bar free)";

TEST_F(FilterDialog, ItOpensOnTheSettingsInForceAndEscAtOnceChangesNothing) {
  struct Case {
    const char* name;
    Start start;
    int normalise, contrast;
    const char *smoothLabel, *brightnessLabel, *saturationLabel;
    bool onlyTicked, onlyEnabled, applyShown, previewEnabled;
  };
  // The comics box follows entry 217 for comic archives, also with the extension in capitals as in
  // S.CBR, but is clear and fixed for a zip even when the entry is 1. Apply is shown only with
  // something open and Preview off.
  const Case cases[] = {
      {"a comic, defaults", {}, 2, 1, " 0", " 0", "+2", false, true, true, true},
      {"a comic, on, everything at its ends",
       {true, "0", "3", "0", "10", "4", "1", 2, "0", kArchive, "S.CBR"},
       0,
       3,
       "-5",
       "+5",
       "-1",
       true,
       true,
       true,
       true},
      {"a zip: the comics box clear and fixed",
       {false, "1", "2", "5", "5", "7", "1", 0, "0", kArchive, "Story.zip"},
       1,
       2,
       " 0",
       " 0",
       "+2",
       false,
       false,
       true,
       true},
      {"images with Preview: no Apply",
       {true, "3", "0", "6", "5", "7", "1", 1, "1", kImages, ""},
       3,
       0,
       "+1",
       " 0",
       "+2",
       false,
       false,
       false,
       true},
      {"nothing open: no Apply, Preview fixed but kept",
       {false, "2", "1", "5", "5", "7", "1", 0, "1", kNothing, ""},
       2,
       1,
       " 0",
       " 0",
       "+2",
       true,
       true,
       false,
       false},
      {"nothing open without Preview",
       {false, "2", "1", "5", "5", "7", "0", 0, "0", kNothing, ""},
       2,
       1,
       " 0",
       " 0",
       "+2",
       false,
       true,
       false,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Start& s = c.start;
    std::string before;
    Play(s, [&](frmFilter& dialog) {
      // Taken while the dialog is open and compared after it has closed, so closing with Esc must
      // leave the settings alone.
      before = InForce();
      EXPECT_EQ(Ticked(dialog.chkActivate), s.on);
      for (int i = 0; i < 4; ++i) {
        // Checks all four buttons of each row, so exactly the expected one may be selected.
        EXPECT_EQ(dialog.Option1[i].Value(), i == c.normalise) << i;
        EXPECT_EQ(dialog.Option2[i].Value(), i == c.contrast) << i;
      }
      EXPECT_EQ(dialog.Label1[8].Caption(), c.smoothLabel);
      EXPECT_EQ(dialog.Label1[5].Caption(), c.brightnessLabel);
      EXPECT_EQ(dialog.Label1[7].Caption(), c.saturationLabel);
      EXPECT_EQ(dialog.Combo1.ListIndex(), s.palette);
      EXPECT_EQ(Ticked(dialog.chkOnlyCb), c.onlyTicked);
      EXPECT_EQ(dialog.chkOnlyCb.Enabled(), c.onlyEnabled);
      EXPECT_EQ(Ticked(dialog.chkAutoApply), std::string(s.preview) == "1");
      EXPECT_EQ(dialog.chkAutoApply.Enabled(), c.previewEnabled);
      EXPECT_EQ(dialog.cmdApply.Visible(), c.applyShown);
      Esc(dialog);
    });
    EXPECT_TRUE(shows.empty());
    EXPECT_EQ(InForce(), before);
    EXPECT_FALSE(AnyKeptFlagged());
  }
}

TEST_F(FilterDialog, ItsTextsComeFromTheCatalogueAndALanguageChangeChoosesNothing) {
  Play({false, "2", "1", "5", "5", "7", "0", 2, "1"}, [&](frmFilter& dialog) {
    EXPECT_EQ(dialog.Caption(), "Activate Colour improvement");
    EXPECT_EQ(dialog.chkActivate.Caption(), "Activate Colour improvement");
    const char* heads[] = {"None", "Low", "Med", "High"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(dialog.Label2[i].Caption(), heads[i]);
    EXPECT_EQ(dialog.Label1[0].Caption(), "Normalize colours:");
    EXPECT_EQ(dialog.Label1[1].Caption(), "Contrast:");
    EXPECT_EQ(dialog.Label1[2].Caption(), "Sharpening / Smoothing:");
    EXPECT_EQ(dialog.Label1[3].Caption(), "Palette:");
    EXPECT_EQ(dialog.Label1[4].Caption(), "Brightness:");
    EXPECT_EQ(dialog.Label1[6].Caption(), "Saturation:");
    ASSERT_EQ(dialog.Combo1.ListCount(), 3);
    EXPECT_EQ(dialog.Combo1.List(0), "Default");
    EXPECT_EQ(dialog.Combo1.List(1), "Grey scale");
    EXPECT_EQ(dialog.Combo1.List(2), "Black&White");
    EXPECT_EQ(dialog.chkOnlyCb.Caption(), "Apply Improvement by default ONLY to comic cb* files");
    EXPECT_EQ(dialog.chkAutoApply.Caption(), "Preview");
    EXPECT_EQ(dialog.cmdApply.Caption(), "Apply");
    EXPECT_EQ(dialog.cmdAceptar.Caption(), "OK");
    EXPECT_EQ(dialog.cmdCancelar.Caption(), "Cancel");
    // Loading the texts again refills the palette list. The third palette must stay selected, and
    // the refill must not count as a choice: that would tick the activate box and, with Preview
    // on, redraw the page.
    AppLanguage.SetLanguageSelected(1);
    dialog.Uploadlanguage();
    EXPECT_EQ(dialog.Combo1.List(2), AppLanguage.GetString("FRM1_MENU_FILTERAPPLYBLACKWHITE"));
    EXPECT_EQ(dialog.Combo1.ListIndex(), 2);
    EXPECT_FALSE(Ticked(dialog.chkActivate));
    AppLanguage.SetLanguageSelected(0);
    Esc(dialog);
  });
  EXPECT_TRUE(shows.empty());
}

TEST_F(FilterDialog, EveryChoiceSwitchesTheImprovementOnAndWaitsForApply) {
  struct Case {
    const char* name;
    std::function<void(frmFilter&)> choose;
    const char* applied;
  };
  // Each case changes one value from the defaults and leaves the others. Moving the smoothing bar
  // to 7, for example, turns "2 1 5 5 7" into "2 1 7 5 7", with the improvement now on.
  const Case cases[] = {
      {"normalise high", [](frmFilter& d) { d.Option1[3].UserSelected(); }, "on 3 1 5 5 7 0 p0"},
      {"no contrast", [](frmFilter& d) { d.Option2[0].UserSelected(); }, "on 2 0 5 5 7 0 p0"},
      {"grey scale", [](frmFilter& d) { d.Combo1.UserSelected(1); }, "on 2 1 5 5 7 0 p1"},
      {"smoother", [](frmFilter& d) { d.HScrollSmooth.UserChanged(7); }, "on 2 1 7 5 7 0 p0"},
      {"brighter", [](frmFilter& d) { d.HScrollBrightness.UserChanged(8); }, "on 2 1 5 8 7 0 p0"},
      {"less saturated", [](frmFilter& d) { d.HScrollSaturation.UserChanged(3); }, "on 2 1 5 5 3 0 p0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Play({}, [&](frmFilter& dialog) {
      c.choose(dialog);
      EXPECT_TRUE(Ticked(dialog.chkActivate));
      EXPECT_TRUE(shows.empty());
      // The box is ticked already, but the settings the page loader reads stay as they were until
      // Apply.
      EXPECT_EQ(InForce(), "off 2 1 5 5 7 0 p0");
      dialog.cmdApply.SetValue(true);
      EXPECT_EQ(shows, std::vector<std::string>{std::string("page 3 ") + c.applied + kHeld});
      EXPECT_EQ(opening, pmtest::ColourPages::kColour);
      // The settings have reached the picture itself: page 3 no longer has its plain colour.
      EXPECT_NE(Shown(), opening);
      // Tried, not kept.
      EXPECT_FALSE(AnyKeptFlagged());
      EXPECT_TRUE(dialog.Enabled() && dialog.cmdAceptar.Enabled() && dialog.cmdCancelar.Enabled());
      EXPECT_TRUE(dialog.cmdApply.Visible());
      EXPECT_EQ(dialog.MousePointer(), tk::vbDefault);
      // After a change Esc no longer closes the dialog, so the test has to leave through Cancel.
      Esc(dialog);
      EXPECT_TRUE(dialog.IsLoaded());
      dialog.cmdCancelar.SetValue(true);
    });
  }
}

TEST_F(FilterDialog, ApplyWithNothingToShowRedrawsNothingAndEscStillCloses) {
  struct Case {
    const char* name;
    Start start;
    std::function<void(frmFilter&)> change;
  };
  // In the third case the choice ticks the activate box and the toggle clears it again. The
  // improvement was off and stays off, so the page would look the same and no redraw is due.
  const Case cases[] = {
      {"on, nothing changed", {true}, [](frmFilter&) {}},
      {"off, only the comics box changed", {false}, [](frmFilter& d) { d.chkOnlyCb.UserToggled(); }},
      {"a choice made and switched off again",
       {false},
       [](frmFilter& d) {
         d.Option1[0].UserSelected();
         d.chkActivate.UserToggled();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Play(c.start, [&](frmFilter& dialog) {
      c.change(dialog);
      dialog.cmdApply.SetValue(true);
      EXPECT_TRUE(dialog.Enabled());
      // Esc closes here although the dialog was touched, since Apply found nothing that needed
      // showing.
      Esc(dialog);
      EXPECT_FALSE(dialog.IsLoaded());
    });
    EXPECT_TRUE(shows.empty());
    EXPECT_FALSE(AnyKeptFlagged());
  }
}

TEST_F(FilterDialog, WithPreviewEachChangeIsShownAtOnceAndADraggedThumbOnlyMovesTheLabel) {
  Play({false, "2", "1", "5", "5", "7", "0", 0, "1"}, [&](frmFilter& dialog) {
    EXPECT_FALSE(dialog.cmdApply.Visible());
    // Preview is on, so this choice ticks the activate box and redraws at once, without Apply.
    dialog.Combo1.UserSelected(2);
    const std::string blackWhite = std::string("page 3 on 2 1 5 5 7 0 p2") + kHeld;
    EXPECT_EQ(shows, std::vector<std::string>{blackWhite});
    // Dragging to 8 moves the label to +3, as 8 is three above the middle, but the count of shows
    // stays at one. Only letting go of the thumb redraws.
    dialog.HScrollBrightness.UserScrolling(7);
    dialog.HScrollBrightness.UserScrolling(8);
    EXPECT_EQ(dialog.Label1[5].Caption(), "+3");
    EXPECT_EQ(shows.size(), 1u);
    dialog.HScrollBrightness.UserReleasedThumb(8);
    // The moved bar itself is held off while the page is decoded.
    EXPECT_EQ(shows, (std::vector<std::string>{blackWhite, "page 3 on 2 1 5 8 7 0 p2"}));
    EXPECT_TRUE(dialog.HScrollBrightness.Enabled());
    EXPECT_TRUE(dialog.Enabled());
    EXPECT_NE(Shown(), pmtest::ColourPages::kColour);
    // Switched off: the mark, entry 86 and the page at once.
    dialog.chkActivate.UserToggled();
    EXPECT_EQ(shows, (std::vector<std::string>{blackWhite, "page 3 on 2 1 5 8 7 0 p2",
                                               std::string("page 3 off 2 1 5 8 7 0 p2") + kHeld}));
    EXPECT_EQ(Shown(), pmtest::ColourPages::kColour);
    EXPECT_EQ(modMainStart::AppConfig.Slot(86), "0");
    EXPECT_FALSE(main->mnuNormColor.Checked());
    EXPECT_FALSE(AnyKeptFlagged());
    // Esc is ignored because changes have been shown, although none of them is flagged yet.
    Esc(dialog);
    EXPECT_TRUE(dialog.IsLoaded());
    dialog.cmdAceptar.SetValue(true);
  });
  // OK adds no fourth redraw: the page already shows what was chosen. What it adds is the flags
  // and the end of the suspension.
  EXPECT_EQ(shows.size(), 3u);
  EXPECT_EQ(InForce(), "off 2 1 5 8 7 0 p2");
  EXPECT_TRUE(AllKeptFlagged());
  EXPECT_FALSE(modMainStart::NormalColourSuspended);
}

TEST_F(FilterDialog, ThePreviewBoxIsStoredAtOnceAndAppliesWhatWaited) {
  Play({true}, [&](frmFilter& dialog) {
    // Without Preview the new smoothing value waits, so nothing is shown yet.
    dialog.HScrollSmooth.UserChanged(9);
    EXPECT_TRUE(shows.empty());
    dialog.chkAutoApply.UserToggled();
    EXPECT_EQ(modMainStart::AppConfig.Slot(247), "1");
    EXPECT_TRUE(Flagged(247) && modMainStart::AppConfig.ConfigChanged);
    EXPECT_FALSE(dialog.cmdApply.Visible());
    // Ticking Preview applies the waiting value 9 straight away, without a press of Apply.
    EXPECT_EQ(shows, std::vector<std::string>{std::string("page 3 on 2 1 9 5 7 0 p0") + kHeld});
    dialog.chkAutoApply.UserToggled();
    EXPECT_EQ(modMainStart::AppConfig.Slot(247), "0");
    EXPECT_TRUE(dialog.cmdApply.Visible());
    dialog.cmdCancelar.SetValue(true);
  });
  EXPECT_EQ(modMainStart::AppConfig.Slot(247), "0");
  // Cancel takes the smoothing back from 9 to the 5 it found. The Preview entry is 0 because the
  // second toggle stored that.
  EXPECT_EQ(InForce(), "on 2 1 5 5 7 0 p0");
}

TEST_F(FilterDialog, WithNothingOpenEachChangeIsStoredAtOnceWithoutARedraw) {
  Play({false, "2", "1", "5", "5", "7", "1", 0, "1", kNothing, ""}, [&](frmFilter& dialog) {
    // There is no page to redraw, so the choice goes directly into the settings: contrast becomes
    // 3 and the improvement is switched on.
    dialog.Option2[3].UserSelected();
    EXPECT_EQ(InForce(), "on 2 3 5 5 7 1 p0");
    dialog.chkOnlyCb.UserToggled();
    dialog.HScrollSaturation.UserChanged(10);
    EXPECT_EQ(InForce(), "on 2 3 5 5 10 0 p0");
    // Being in force is not the same as being kept. The flags appear only when Ctrl+Enter closes
    // the dialog as OK does.
    EXPECT_FALSE(AnyKeptFlagged());
    tk::input::KeyDown(dialog, kEnter, tk::vbCtrlMask);
  });
  EXPECT_TRUE(shows.empty());
  EXPECT_EQ(InForce(), "on 2 3 5 5 10 0 p0");
  EXPECT_TRUE(AllKeptFlagged());
}

TEST_F(FilterDialog, CancelPutsBackWhatItFoundAndRedrawsOnlyAfterAnApply) {
  // Differs from the defaults in every setting but Preview, so a value that Cancel reset to its
  // default instead of restoring would show up in the comparison.
  const Start start{true, "1", "2", "4", "6", "8", "1", 1, "0"};
  const std::string settings = "on 1 2 4 6 8 1 p1";
  struct Case {
    const char* name;
    bool apply;
    std::function<void(frmFilter&)> close;
    std::vector<std::string> shows;
  };
  const auto cancel = [](frmFilter& d) { d.cmdCancelar.SetValue(true); };
  // Unloads the form the way its window menu does. The result must be true, meaning that the
  // dialog lets itself be closed.
  const auto closeRequest = [](frmFilter& d) { EXPECT_TRUE(tk::Unload(d, tk::vbFormControlMenu)); };
  // After an Apply two redraws are expected, one with the tried settings and one with the restored
  // ones. Without it the page never changed, so there is nothing to redraw.
  const Case cases[] = {
      {"Cancel without an Apply", false, cancel, {}},
      {"Cancel after an Apply",
       true,
       cancel,
       {std::string("page 3 off 3 2 4 6 8 1 p2") + kHeld, "page 3 " + settings + kHeld}},
      {"the close request without an Apply", false, closeRequest, {}},
      {"the close request after an Apply",
       true,
       closeRequest,
       {std::string("page 3 off 3 2 4 6 8 1 p2") + kHeld, "page 3 " + settings + kHeld}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Play(start, [&](frmFilter& dialog) {
      dialog.Option1[3].UserSelected();
      dialog.Combo1.UserSelected(2);
      // The improvement was on and the two choices above leave it on, so this toggle switches it
      // off. That is why the tried settings read "off 3 2 4 6 8 1 p2".
      dialog.chkActivate.UserToggled();
      if (c.apply) dialog.cmdApply.SetValue(true);
      c.close(dialog);
    });
    EXPECT_EQ(shows, c.shows);
    EXPECT_EQ(InForce(), settings);
    // The page looks as it did: grey, improved.
    EXPECT_EQ(Shown(), opening);
    EXPECT_NE(Shown(), pmtest::ColourPages::kColour);
    // The entries are flagged even though their values are back to what they were.
    EXPECT_TRUE(AllKeptFlagged());
    EXPECT_FALSE(Flagged(247));
    // Only OK ends a suspended improvement.
    EXPECT_TRUE(modMainStart::NormalColourSuspended);
  }
}

TEST_F(FilterDialog, OkWithTheSwitchChangedGoesThroughTheMainWindowsSwitchWithEveryChoice) {
  struct Case {
    const char* name;
    Start start;
    bool preview;
    std::vector<std::string> shows;
    const char* after;
  };
  const Start comicOff{};
  const Start zipOff{false, "2", "1", "5", "5", "7", "1", 0, "0", kArchive, "Story.zip"};
  Start comicPreview = comicOff;
  comicPreview.preview = "1";
  // With Preview the three choices are shown one by one: normalise 3, brightness 9 without kHeld
  // because its own bar moved, then palette 1. OK redraws a fourth time, since the switch now
  // differs from how the dialog found it. In the zip case the comics entry goes from 1 to 0.
  const Case cases[] = {
      // The choices reach the page with the switch; the command redraws as it does from the menu.
      {"switched on", comicOff, false, {std::string("page 3 on 3 1 5 9 7 0 p1") + kHeld}, "on 3 1 5 9 7 0 p1"},
      // The comics box is fixed for a zip: the switch by hand ends the limit.
      {"switched on over a zip", zipOff, false, {std::string("page 3 on 3 1 5 9 7 0 p1") + kHeld}, "on 3 1 5 9 7 0 p1"},
      {"switched on with Preview: a second redraw",
       comicPreview,
       true,
       {std::string("page 3 on 3 1 5 5 7 0 p0") + kHeld, std::string("page 3 on 3 1 5 9 7 0 p0"),
        std::string("page 3 on 3 1 5 9 7 0 p1") + kHeld, std::string("page 3 on 3 1 5 9 7 0 p1") + kHeld},
       "on 3 1 5 9 7 0 p1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Play(c.start, [&](frmFilter& dialog) {
      dialog.Option1[3].UserSelected();
      dialog.HScrollBrightness.UserChanged(9);
      dialog.Combo1.UserSelected(1);
      dialog.cmdAceptar.SetValue(true);
    });
    EXPECT_EQ(shows, c.shows);
    EXPECT_EQ(InForce(), c.after);
    EXPECT_TRUE(AllKeptFlagged());
    EXPECT_FALSE(modMainStart::NormalColourSuspended);
    // The main window marks an active improvement by giving its filter button another background
    // than the button compared here.
    EXPECT_NE(main->cmdFilter.BackColor(), main->cmdSig.BackColor());
  }
}

TEST_F(FilterDialog, OkWithTheSwitchAsFoundAppliesWhatIsChosen) {
  Play({true}, [&](frmFilter& dialog) {
    // The improvement was already on, so OK needs no change of the switch. It applies the waiting
    // saturation with a single redraw.
    dialog.HScrollSaturation.UserChanged(2);
    tk::input::KeyDown(dialog, kEnter, tk::vbCtrlMask);
  });
  EXPECT_EQ(shows, std::vector<std::string>{std::string("page 3 on 2 1 5 5 2 0 p0") + kHeld});
  EXPECT_TRUE(AllKeptFlagged());
  SCOPED_TRACE("Enter without Ctrl is no OK");
  // Starts again from fresh settings. Neither plain Enter nor Ctrl+Shift+Enter may close the
  // dialog, and as nothing was changed Esc can end it.
  Play({true}, [&](frmFilter& dialog) {
    tk::input::KeyDown(dialog, kEnter, 0);
    tk::input::KeyDown(dialog, kEnter, tk::vbCtrlMask | tk::vbShiftMask);
    EXPECT_TRUE(dialog.IsLoaded());
    Esc(dialog);
  });
}

}  // namespace
