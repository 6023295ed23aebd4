// The ASCII-art settings dialog opened from the hidden main window's command through the test
// host, with the page engine's real shows heard: what it opens with, when Apply shows the page
// again, Preview, OK, Cancel, the keys, and the main window's switch brought in line on closing.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "exports/frmToASCIIConfig.h"
#include "language/CLanguage.h"
#include "mainwindow/MainWindowFixture.h"
#include "platform/codecs/Encoders.h"
#include "platform/surface/Surface.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/Input.h"
#include "platform/toolkit/KeyCodes.h"
#include "platform/toolkit/TestHost.h"
#include "support/AsciiLibrary.h"
#include "support/CountingLane.h"
#include "support/OpenModes.h"
#include "support/TestFolders.h"
#include "support/WatchedPageWindow.h"
#include "ui/frmResources.h"
#include "ui/modEscuchaba.h"
#include "viewer/modPageCache.h"
#include "viewer/modReadAhead.h"

namespace {

using pmtest::kImages, pmtest::kNothing;
using tk::vk::kEnter, tk::vk::kEscape;

// What a session starts from: the main window's view switch, the text of slots 316 (look), 317
// (size in points) and 247 (preview), and the open mode. The slots hold text, so a case can store
// something that is no number, such as "x".
struct Start {
  bool viewOn = false;
  const char* look = "0";
  const char* size = "6";
  const char* preview = "0";
  modMainStart::OpenModes openMode = kImages;
};

// One Play call is one whole dialog session: it builds the main window, opens the dialog through
// the menu command and returns once the dialog is closed. Meanwhile Hear turns the page engine's
// notices into the lines of `shows`. Checks on the open dialog belong in the script, checks on
// what it left behind after Play.
class AsciiConfigDialog : public MainWindowTest {
 protected:
  AsciiConfigDialog() { modEscuchaba::ResetModalGuard(); }
  ~AsciiConfigDialog() override {
    modEscuchaba::ResetModalGuard();
    // The cache slots bound to this test's resource window are let go.
    viewer::CancelReadAhead();
    // The slots are global, so they are replaced by default ones, after the read-ahead that works
    // with them has been cancelled.
    viewer::PageCacheSlots = {};
  }

  // The main window over ten small pictures at page 3 (or nothing open) with the view, its copy
  // items, the library's unload timer and the settings of `start`, every cache slot full and no
  // setting flagged; then its command opens the dialog and `script` plays in it.
  void Play(const Start& start, const std::function<void(frmToASCIIConfig&)>& script) {
    // Loops call Play several times in one fixture. The watcher of the round before is dropped
    // first, then the window is loaded, and a new watcher is set in front of it.
    watching.reset();
    main = &LoadMain();
    watching.emplace([this](const viewer::PagesNotice& notice) { Hear(notice); });
    const std::string folder = pmtest::FreshFolder("pages");
    std::string picture;
    codecs::Encode(tk::Bitmap32(40, 30, std::vector<uint32_t>(40 * 30, 0x336699)), codecs::EncodeFormat::Png, {},
                   picture);
    for (int page = 1; page <= 10; ++page) {
      const std::string path = folder + "/" + std::to_string(page) + ".png";
      pmtest::WriteFile(path, picture);
      modMainStart::FileList().AddItem(path, -1);
    }
    modMainStart::FileList().SetTag(folder);
    modMainStart::OpenMode = start.openMode;
    modMainStart::CurrentPage = {3, -1};
    for (int i = 0; i < viewer::kPageCacheSlotCount; ++i) {
      viewer::PageCacheSlots[i].Init(int16_t(i + 1));
      // An empty slot has page number -1, so numbers from 1 upwards mark them all as full. Hear
      // can then tell whether the cache was emptied before the page was shown again.
      viewer::PageCacheSlots[i].mPagNumber = int16_t(i + 1);
    }
    main->menuToASCII.SetChecked(start.viewOn);
    // As the main window's switch leaves them.
    main->mnuCopiarPortapapelesASCII.SetVisible(start.viewOn);
    main->mnuPopUpCopiarPortapapelesASCII.SetVisible(start.viewOn);
    tk::TimerControl& unload = tk::FormOf<frmResources>().tmrUnloadASCII;
    unload.SetInterval(1);
    unload.SetEnabled(!start.viewOn);
    SetSlot(316, start.look);
    SetSlot(317, start.size);
    SetSlot(247, start.preview);
    ClearDirty();
    shows.clear();
    // The handler has to be in place before the command below, which does not return until the
    // dialog is closed. Holding `script` by reference is enough, as it runs within this call.
    host.OnModal<frmToASCIIConfig>([&](frmToASCIIConfig& dialog) {
      EXPECT_TRUE(modMainStart::SettingsDialogOpen);
      script(dialog);
    });
    main->menuToASCIIConfig_Click();
    EXPECT_FALSE(modMainStart::SettingsDialogOpen);
  }

  // The page shown again as the page loader will see it, and whether the dialog held its buttons
  // meanwhile, recorded once the show is over with whether it was other than a reload of the page
  // alone (a read-ahead, the focus taken, the page not loaded anew). A show that never got the
  // page on screen records nothing.
  void Hear(const viewer::PagesNotice& notice) {
    // At Chosen the settings and the dialog's state are noted in `chosen`; at Settled the line is
    // completed and moved to `shows`. Each deviation adds words in brackets, so a bare "page 3 on
    // look 1 size 10" also says that the slots were emptied, the dialog was busy and the page was
    // loaded anew.
    if (notice.stage == viewer::PagesNotice::Stage::Chosen) {
      std::string text = "page " + std::to_string(notice.first) + (main->menuToASCII.Checked() ? " on" : " off") +
                         " look " + Slot(316) + " size " + Slot(317);
      for (const PictureCache& slot : viewer::PageCacheSlots)
        if (slot.mPagNumber != -1) text += " (slots kept)";
      const frmToASCIIConfig& dialog = tk::FormOf<frmToASCIIConfig>();
      // Busy means OK and Cancel disabled, Apply hidden and the hourglass shown, all at once. One
      // of them missing is enough to mark the line.
      if (dialog.cmdAceptar.Enabled() || dialog.cmdCancelar.Enabled() || dialog.cmdApply.Visible() ||
          dialog.MousePointer() != tk::vbHourglass)
        text += " (not busy)";
      chosen = text;
      // Counting starts again here, so read-ahead work posted before this show is not held against
      // it.
      readAhead.posted = 0;
    } else if (notice.stage == viewer::PagesNotice::Stage::Settled && !chosen.empty()) {
      bool loaded = false;
      // The slots were empty at Chosen, or the line already says otherwise, so finding the page in
      // one now means it was loaded during this show.
      for (const PictureCache& slot : viewer::PageCacheSlots) loaded = loaded || slot.mPagNumber == notice.first;
      shows.push_back(chosen + (readAhead.posted != 0 || notice.takeFocus || !loaded ? " (other options)" : ""));
      chosen.clear();
    }
  }

  static bool Flagged(int slot) { return modMainStart::AppConfig.ConfigDirty[static_cast<size_t>(slot)]; }
  static void Esc(frmToASCIIConfig& dialog) { tk::input::KeyPress(dialog, kEscape); }
  // OK, Cancel and an accepted Esc unload the dialog, so loaded stands for open.
  static bool Open(const frmToASCIIConfig& dialog) { return dialog.IsLoaded(); }

  frmMain* main = nullptr;
  std::vector<std::string> shows;
  std::string chosen;  // the show under way
  pmtest::CountingLane readAhead;
  // In front of the main window once it is loaded.
  std::optional<pmtest::WatchedPageWindow> watching;
  // The real dialog over the built ASCII-art library.
  pmtest::ScopedAsciiLibrary library{true};
  tk::TestHost host{[](const std::string& message) { ADD_FAILURE() << message; }};
};

TEST_F(AsciiConfigDialog, ItOpensOnTheStoredSettingsAndEscAtOnceChangesNothing) {
  struct Case {
    const char* name;
    Start start;
    int look, step;
    const char* points;
    bool preview, applyShown, previewEnabled;
  };
  // A step of the bar stands for 4 + 2 x step points: step 0 is 4, step 2 is 8, step 6 is 16. A
  // stored 7 lies between two steps and opens at 8; 20 is beyond the bar and "x" is no number, and
  // both open at step 1, 6 points. Apply is shown when a document is open and Preview is off.
  const Case cases[] = {
      {"7 points open at step 2", {true, "1", "7", "1"}, 1, 2, "8", true, false, true},
      {"20 points open at step 1", {false, "2", "20", "0"}, 2, 1, "6", false, true, true},
      {"no number opens at step 1", {false, "0", "x", "0"}, 0, 1, "6", false, true, true},
      {"16 points at the bar's end", {true, "0", "16", "1"}, 0, 6, "16", true, false, true},
      {"a look off the list is the first", {true, "7", "4", "1"}, 0, 0, "4", true, false, true},
      {"nothing open: no Apply, Preview fixed", {false, "1", "8", "0", kNothing}, 1, 2, "8", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Play(c.start, [&](frmToASCIIConfig& dialog) {
      EXPECT_EQ(dialog.Owner(), main);
      EXPECT_EQ(dialog.chkActivate.Value(), c.start.viewOn ? tk::vbChecked : tk::vbUnchecked);
      EXPECT_EQ(dialog.cmbUseColours.ListIndex(), c.look);
      EXPECT_EQ(dialog.HScrollFontSize.Value(), c.step);
      EXPECT_EQ(dialog.txtFontSize.Caption(), c.points);
      EXPECT_EQ(dialog.chkAutoApply.Value(), c.preview ? tk::vbChecked : tk::vbUnchecked);
      EXPECT_EQ(dialog.cmdApply.Visible(), c.applyShown);
      EXPECT_EQ(dialog.chkAutoApply.Enabled(), c.previewEnabled);
      Esc(dialog);
      EXPECT_FALSE(Open(dialog));
    });
    EXPECT_TRUE(shows.empty());
    EXPECT_EQ(main->menuToASCII.Checked(), c.start.viewOn);
    // The stored text must stay as it was, not become the value displayed for it: after the first
    // case slot 317 still reads "7" although the label said 8, and the look off the list stays "7"
    // too.
    EXPECT_EQ(Slot(316), c.start.look);
    EXPECT_EQ(Slot(317), c.start.size);
    EXPECT_EQ(Slot(247), c.start.preview);
    EXPECT_FALSE(modMainStart::AppConfig.ConfigChanged);
  }
}

TEST_F(AsciiConfigDialog, ItsTextsComeFromTheCatalogueAndALanguageChangeChoosesNothing) {
  Play({false, "1", "8", "1"}, [&](frmToASCIIConfig& dialog) {
    EXPECT_EQ(dialog.Caption(), "ASCII conversion settings");
    EXPECT_EQ(dialog.chkActivate.Caption(), "Activate ASCII art conversion");
    EXPECT_EQ(dialog.Label1.Caption(), "Change palette:");
    EXPECT_EQ(dialog.cmbUseColours.List(0), "Black&White");
    EXPECT_EQ(dialog.cmbUseColours.List(1), "Use colours");
    EXPECT_EQ(dialog.cmbUseColours.List(2), "CRT - Matrix mode");
    EXPECT_EQ(dialog.lblFontSize.Caption(), "Font size");
    EXPECT_EQ(dialog.chkAutoApply.Caption(), "Preview");
    EXPECT_EQ(dialog.cmdApply.Caption(), "Apply");
    EXPECT_EQ(dialog.cmdAceptar.Caption(), "OK");
    EXPECT_EQ(dialog.cmdCancelar.Caption(), "Cancel");
    AppLanguage.SetLanguageSelected(1);
    // Preview is on, so a real choice of look would tick the view and show the page. Filling the
    // list with the other language's texts must keep the selected entry without passing for such a
    // choice.
    dialog.Uploadlanguage();
    EXPECT_EQ(dialog.cmbUseColours.ListIndex(), 1);
    EXPECT_EQ(dialog.cmbUseColours.List(1), AppLanguage.GetString("FRM_CONVERTOASCII_COLOURS"));
    EXPECT_EQ(dialog.chkActivate.Value(), tk::vbUnchecked);
    AppLanguage.SetLanguageSelected(0);
    Esc(dialog);
  });
  EXPECT_TRUE(shows.empty());
}

TEST_F(AsciiConfigDialog, ApplyShowsThePageAgainOnlyForAChangeTheViewWouldShow) {
  struct Case {
    const char* name;
    bool viewOn;
    std::function<void(frmToASCIIConfig&)> change;
    std::vector<std::string> shows;
    bool on;
    const char *look, *size;
  };
  const Case cases[] = {
      {"the same look and size on a view that is on", true, [](frmToASCIIConfig&) {}, {}, true, "1", "8"},
      {"another size",
       true,
       [](frmToASCIIConfig& d) { d.HScrollFontSize.UserChanged(3); },
       {"page 3 on look 1 size 10"},
       true,
       "1",
       "10"},
      {"another look",
       true,
       [](frmToASCIIConfig& d) { d.cmbUseColours.UserSelected(2); },
       {"page 3 on look 2 size 8"},
       true,
       "2",
       "8"},
      {"the view unticked",
       true,
       [](frmToASCIIConfig& d) { d.chkActivate.UserToggled(); },
       {"page 3 off look 1 size 8"},
       false,
       "1",
       "8"},
      {"another look, then unticked, on a view that is off",
       false,
       [](frmToASCIIConfig& d) {
         // Choosing a look ticks the view by itself, so the toggle that follows unticks it. The
         // view ends off as it began, and Apply then does not even store the chosen look: slot 316
         // keeps "1".
         d.cmbUseColours.UserSelected(0);
         d.chkActivate.UserToggled();
       },
       {},
       false,
       "1",
       "8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Play({c.viewOn, "1", "8", "0"}, [&](frmToASCIIConfig& dialog) {
      c.change(dialog);
      EXPECT_TRUE(shows.empty());
      // Setting a button's value to true clicks it. The show is over when the call returns, so
      // `shows` can be compared at once.
      dialog.cmdApply.SetValue(true);
      EXPECT_EQ(shows, c.shows);
      EXPECT_EQ(main->menuToASCII.Checked(), c.on);
      EXPECT_EQ(Slot(316), c.look);
      EXPECT_EQ(Slot(317), c.size);
      // Tried, not kept: nothing is written yet.
      EXPECT_FALSE(Flagged(316) || Flagged(317));
      EXPECT_TRUE(dialog.Enabled());
      EXPECT_TRUE(dialog.cmdAceptar.Enabled() && dialog.cmdCancelar.Enabled() && dialog.cmdApply.Visible());
      EXPECT_EQ(dialog.MousePointer(), tk::vbDefault);
      // Esc closes only while nothing was applied.
      Esc(dialog);
      EXPECT_EQ(Open(dialog), !c.shows.empty());
      // After an applied change Esc leaves the dialog open, so OK ends the session for those
      // cases.
      if (Open(dialog)) dialog.cmdAceptar.SetValue(true);
    });
  }
}

TEST_F(AsciiConfigDialog, WithPreviewEachChoiceShowsThePageOnceAndADraggedThumbOnlyMovesTheLabel) {
  Play({false, "0", "6", "1"}, [&](frmToASCIIConfig& dialog) {
    dialog.cmbUseColours.UserSelected(1);
    EXPECT_EQ(dialog.chkActivate.Value(), tk::vbChecked);
    EXPECT_EQ(shows, std::vector<std::string>{"page 3 on look 1 size 6"});
    // While the thumb is dragged the label follows, to 4 + 2 x 3 = 10 points, and the page waits.
    // Releasing the thumb at step 3 makes the second show.
    dialog.HScrollFontSize.UserScrolling(2);
    dialog.HScrollFontSize.UserScrolling(3);
    EXPECT_EQ(dialog.txtFontSize.Caption(), "10");
    EXPECT_EQ(shows.size(), 1u);
    dialog.HScrollFontSize.UserReleasedThumb(3);
    EXPECT_EQ(shows.back(), "page 3 on look 1 size 10");
    EXPECT_EQ(shows.size(), 2u);
    EXPECT_TRUE(dialog.HScrollFontSize.Enabled());
    EXPECT_FALSE(dialog.cmdApply.Visible());
    // A preview counts as applied, so Esc must not close the dialog any more.
    Esc(dialog);
    EXPECT_TRUE(Open(dialog));
    dialog.cmdAceptar.SetValue(true);
  });
  // The last preview already had look 1 at 10 points, so OK stores and flags the settings without
  // a third show.
  EXPECT_EQ(shows.size(), 2u);
  EXPECT_EQ(Slot(316), "1");
  EXPECT_EQ(Slot(317), "10");
  EXPECT_TRUE(Flagged(316) && Flagged(317) && modMainStart::AppConfig.ConfigChanged);
  EXPECT_TRUE(main->menuToASCII.Checked());
}

TEST_F(AsciiConfigDialog, WithoutPreviewAMovedBarTicksTheViewButWaitsForApply) {
  Play({false, "0", "6", "0"}, [&](frmToASCIIConfig& dialog) {
    // Step 2 is 8 points. The tick and the label change inside the dialog, while slot 317 and the
    // main window's menu item keep their old state until Apply.
    dialog.HScrollFontSize.UserChanged(2);
    EXPECT_EQ(dialog.chkActivate.Value(), tk::vbChecked);
    EXPECT_EQ(dialog.txtFontSize.Caption(), "8");
    EXPECT_TRUE(shows.empty());
    EXPECT_FALSE(main->menuToASCII.Checked());
    EXPECT_EQ(Slot(317), "6");
    dialog.cmdApply.SetValue(true);
    EXPECT_EQ(shows, std::vector<std::string>{"page 3 on look 0 size 8"});
    dialog.cmdCancelar.SetValue(true);
  });
}

TEST_F(AsciiConfigDialog, CancelPutsBackWhatItFoundAndShowsThePageAgainOnlyAfterAnApply) {
  struct Case {
    const char* name;
    const char* preview;
    bool apply;
    std::vector<std::string> shows;
  };
  // Step 4 is 12 points. With Preview on, the look and the size make a show each, so a line with
  // size 8 comes before the one with 12. The last line of both lists is made by Cancel: view off,
  // look 1, size 8, as the dialog found them.
  const Case cases[] = {
      {"after an Apply", "0", true, {"page 3 on look 2 size 12", "page 3 off look 1 size 8"}},
      {"after a preview",
       "1",
       false,
       {"page 3 on look 2 size 8", "page 3 on look 2 size 12", "page 3 off look 1 size 8"}},
      {"without an Apply", "0", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Play({false, "1", "8", c.preview}, [&](frmToASCIIConfig& dialog) {
      dialog.cmbUseColours.UserSelected(2);
      dialog.HScrollFontSize.UserChanged(4);
      if (c.apply) dialog.cmdApply.SetValue(true);
      dialog.cmdCancelar.SetValue(true);
      EXPECT_FALSE(Open(dialog));
    });
    EXPECT_EQ(shows, c.shows);
    EXPECT_FALSE(main->menuToASCII.Checked());
    EXPECT_FALSE(main->mnuCopiarPortapapelesASCII.Visible());
    EXPECT_EQ(Slot(316), "1");
    EXPECT_EQ(Slot(317), "8");
    // This holds without an Apply too: Cancel flags the look and the size even when neither slot
    // had changed. Slot 247 stays unflagged because the Preview box was not touched.
    EXPECT_TRUE(Flagged(316) && Flagged(317) && modMainStart::AppConfig.ConfigChanged);
    EXPECT_FALSE(Flagged(247));
  }
}

TEST_F(AsciiConfigDialog, ThePreviewBoxIsStoredAtOnceAndCancelKeepsIt) {
  Play({true, "0", "6", "0"}, [&](frmToASCIIConfig& dialog) {
    dialog.HScrollFontSize.UserChanged(2);
    // The Preview box is stored and flagged the moment it is toggled, unlike look and size, whose
    // flags are still clear after an Apply.
    dialog.chkAutoApply.UserToggled();
    EXPECT_EQ(Slot(247), "1");
    EXPECT_TRUE(Flagged(247) && modMainStart::AppConfig.ConfigChanged);
    EXPECT_FALSE(dialog.cmdApply.Visible());
    // Ticking it applies what was waiting.
    EXPECT_EQ(shows, std::vector<std::string>{"page 3 on look 0 size 8"});
    dialog.chkAutoApply.UserToggled();
    EXPECT_EQ(Slot(247), "0");
    EXPECT_TRUE(dialog.cmdApply.Visible());
    // The box is left ticked before Cancel. The session began with "0", so the "1" found
    // afterwards shows that Cancel kept it, while the size goes back to "6".
    dialog.chkAutoApply.UserToggled();
    dialog.cmdCancelar.SetValue(true);
  });
  EXPECT_EQ(Slot(247), "1");
  EXPECT_EQ(Slot(317), "6");
}

TEST_F(AsciiConfigDialog, WithNothingOpenOkStoresTheSettingsAndTheViewWithoutAReload) {
  Play({false, "0", "6", "1", kNothing}, [&](frmToASCIIConfig& dialog) {
    dialog.cmbUseColours.UserSelected(2);
    dialog.HScrollFontSize.UserChanged(5);
    EXPECT_FALSE(dialog.cmdApply.Visible());
    // Ctrl+Enter closes the dialog as OK does. Step 5 is stored as 4 + 2 x 5 = 14 points.
    tk::input::KeyDown(dialog, kEnter, tk::vbCtrlMask);
    EXPECT_FALSE(Open(dialog));
  });
  EXPECT_TRUE(shows.empty());
  EXPECT_TRUE(main->menuToASCII.Checked());
  EXPECT_EQ(Slot(316), "2");
  EXPECT_EQ(Slot(317), "14");
  EXPECT_TRUE(Flagged(316) && Flagged(317));
}

TEST_F(AsciiConfigDialog, ClosingWithTheViewSwitchedDoesWhatTheMainWindowsSwitchDoes) {
  const auto toggleAndOk = [](frmToASCIIConfig& d) {
    d.chkActivate.UserToggled();
    d.cmdAceptar.SetValue(true);
  };
  struct Case {
    const char* name;
    bool viewOn, library;
    std::function<void(frmToASCIIConfig&)> close;
    bool on;
    int messages;
  };
  // `on` is the state expected after closing. Without the library, choosing a look ticks the view,
  // but OK gives one message and the view stays off. In the Cancel case Apply switches the view on
  // and Cancel switches it off again, so the copy items must be hidden and the unload timer armed
  // once more.
  const Case cases[] = {
      {"OK switched on", false, true, toggleAndOk, true, 0},
      {"OK switched off", true, true, toggleAndOk, false, 0},
      {"OK switched on without the library", false, false,
       [](frmToASCIIConfig& d) {
         d.cmbUseColours.UserSelected(1);
         d.cmdAceptar.SetValue(true);
       },
       false, 1},
      {"Cancel after switching on", false, true,
       [](frmToASCIIConfig& d) {
         d.chkActivate.UserToggled();
         d.cmdApply.SetValue(true);
         d.cmdCancelar.SetValue(true);
       },
       false, 0},
      {"OK on a view left on", true, true, [](frmToASCIIConfig& d) { d.cmdAceptar.SetValue(true); }, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<pmtest::ScopedAsciiLibrary> missing;
    // Stands in for the fixture's library during this round and is gone at its end, being declared
    // inside the loop.
    if (!c.library) missing.emplace(false);
    if (c.messages > 0) host.AnswerMsgBox(tk::vbOK);
    // The host's list of messages runs on through the rounds, so each case counts from the length
    // it found.
    const size_t messagesBefore = host.MsgBoxes().size();
    Play({c.viewOn, "0", "6", "0"}, c.close);
    EXPECT_EQ(main->menuToASCII.Checked(), c.on);
    // The copy items shown exactly while the view is on, and the library's unload armed exactly
    // while it is off: freed a minute later, never under a live view.
    EXPECT_EQ(main->mnuCopiarPortapapelesASCII.Visible(), c.on);
    EXPECT_EQ(main->mnuPopUpCopiarPortapapelesASCII.Visible(), c.on);
    EXPECT_EQ(tk::FormOf<frmResources>().tmrUnloadASCII.Enabled(), !c.on);
    ASSERT_EQ(host.MsgBoxes().size(), messagesBefore + static_cast<size_t>(c.messages));
    if (c.messages > 0) {
      EXPECT_EQ(host.MsgBoxes().back().prompt, "ERROR libglyphor.so");
    }
  }
}

}  // namespace
