// The video dialog opened from the hidden main window's two menu commands through the test host:
// its layouts, the settings it shows and stores, the ffmpeg path's colour, its rules, and what
// Cancel, Esc and Ctrl+Enter do with and without a running job.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "core/modManageFiles.h"
#include "exports/VideoJobHooks.h"
#include "exports/frmToVideo.h"
#include "mainwindow/MainWindowFixture.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/Input.h"
#include "platform/toolkit/KeyCodes.h"
#include "platform/toolkit/TestHost.h"
#include "platform/win32/LocaleInfo.h"
#include "slideshow/frmPreviewPres.h"
#include "support/Colours.h"
#include "support/RecordingOpener.h"
#include "support/TestFolders.h"
#include "ui/modEscuchaba.h"

namespace {

using pmtest::kWhite;
using tk::vk::kEnter, tk::vk::kEscape;
// Names the menu command that Open clicks, and with it the frame the dialog is expected to show.
enum Mode { kExtract, kCreate };

// Each test hands Open a script that plays the user while the dialog is modal, then checks the
// slots or the form after it has closed. PATH and the modal guard are process-wide, so the
// constructor sets them and the destructor puts them back; otherwise one test's state would reach
// the next.
class VideoDialog : public MainWindowTest {
 protected:
  VideoDialog() {
    const char* path = std::getenv("PATH");
    // getenv gives null for an unset variable, and a std::string must not be built from null. An
    // unset PATH therefore comes back as an empty one at the end.
    savedPath_ = path != nullptr ? path : "";
    // No ffmpeg anywhere unless a test puts one in place.
    setenv("PATH", pmtest::FreshFolder("nopath").c_str(), 1);
    modEscuchaba::ResetModalGuard();
    // Loaded only after PATH has been replaced, so that nothing run from here on sees the
    // machine's own ffmpeg.
    main = &LoadMain();
  }
  ~VideoDialog() override {
    setenv("PATH", savedPath_.c_str(), 1);
    modEscuchaba::ResetModalGuard();
  }

  // Registers the script first, because the menu click shows the dialog modally and does not
  // return until it is closed. The script thus runs inside the click, while the captured
  // references are still alive. It has to close the dialog itself, as the tests do with Esc or
  // Cancel.
  void Open(Mode mode, const std::function<void(frmToVideo&)>& script) {
    host.OnModal<frmToVideo>([&](frmToVideo& dialog) {
      // Both menu commands must make the main window the owner.
      EXPECT_EQ(dialog.Owner(), main);
      script(dialog);
    });
    if (mode == kCreate)
      main->menuCrearVideo_Click();
    else
      main->MenuAbrirVideo_Click();
    // Catches a script that left the dialog open, which would let the next opening start from a
    // used form.
    EXPECT_FALSE(Dialog().IsLoaded());
  }

  // The same form object before, during and after an opening: tests set ExtractionFolder on it
  // beforehand and read VideoCustomTimesOn from it afterwards.
  static frmToVideo& Dialog() { return tk::FormOf<frmToVideo>(); }
  static void Esc(frmToVideo& dialog) { tk::input::KeyPress(dialog, kEscape); }
  static bool Ticked(const tk::CheckBox& box) { return box.Value() == tk::vbChecked; }
  // Tells whether a slot is marked as changed, which is separate from the value it holds.
  static bool Flagged(int slot) { return modMainStart::AppConfig.ConfigDirty[static_cast<size_t>(slot)]; }
  // Writes a script that does nothing and succeeds. With canRun false the file has the same
  // content but mode 0644, so only the missing execute bit tells the two apart. The folder is
  // passed without a closing slash.
  static std::string Executable(const std::string& folder, bool canRun = true) {
    const std::string path = folder + "/ffmpeg";
    pmtest::WriteFile(path, "#!/bin/sh\nexit 0\n");
    chmod(path.c_str(), canRun ? 0755 : 0644);
    return path;
  }

  frmMain* main = nullptr;
  // Turns what the host reports into a test failure, so that it cannot pass unnoticed.
  tk::TestHost host{[](const std::string& message) { ADD_FAILURE() << message; }};

 private:
  std::string savedPath_;
};

TEST_F(VideoDialog, CreateModeOpensOnAFreshConfigurationWithItsDefaults) {
  // Double pages first: closing on single pages stores the disabled box's "0".
  for (bool doublePages : {true, false}) {
    SCOPED_TRACE(doublePages ? "double pages shown" : "single pages shown");
    // The main window's double page setting decides whether the dialog's own double page box is
    // enabled and ticked, which is checked further down with the same flag.
    main->menuDoublePage.SetChecked(doublePages);
    Open(kCreate, [&](frmToVideo& d) {
      EXPECT_EQ(d.Caption(), "Create video with images loaded");
      EXPECT_EQ(d.cmdAceptar.Caption(), "Create Video");
      EXPECT_EQ(d.cmdCancelar.Caption(), "Close");
      EXPECT_TRUE(d.frameCreateVideo.Visible());
      EXPECT_FALSE(d.frameExtractFromVideo.Visible());
      EXPECT_DOUBLE_EQ(d.ScaleHeight(), 8890);
      // The controls are stacked from the visible frame down, each 90 below the one above: the
      // progress label under the frame, then both buttons on one line under the label.
      EXPECT_DOUBLE_EQ(d.lblProgreso.Top(), d.frameCreateVideo.Top() + d.frameCreateVideo.Height() + 90);
      EXPECT_DOUBLE_EQ(d.cmdAceptar.Top(), d.lblProgreso.Top() + d.lblProgreso.Height() + 90);
      EXPECT_DOUBLE_EQ(d.cmdCancelar.Top(), d.cmdAceptar.Top());

      // The count comes before the reads by index, so a shorter list ends the script here rather
      // than reading past its end.
      ASSERT_EQ(d.cmbFormat.ListCount(), 9);
      EXPECT_EQ(d.cmbFormat.Text(), "Landscape 1920 x 1080");
      EXPECT_EQ(d.cmbFormat.List(3), "Vertical 1080 x 1920");
      EXPECT_EQ(d.cmbFormat.List(7), "Square 720 x 720");
      EXPECT_EQ(d.cmbFormat.List(8), "Customize");
      EXPECT_EQ(d.txtCustomW.Text(), "1920");
      EXPECT_EQ(d.txtCustomH.Text(), "1080");
      // The size boxes are already filled with 1920 and 1080 but stay hidden, because only the
      // last format, entry 8, uses them.
      EXPECT_FALSE(d.txtCustomW.Visible() || d.txtCustomH.Visible() || d.lblCustomX.Visible());

      EXPECT_TRUE(Ticked(d.chkTransition));
      EXPECT_TRUE(d.txtTimeTransition.Enabled() && d.cmbTransitionType.Enabled());
      // The indexes run from 0 to 44, with Random last. A stored 44 is therefore the highest one
      // accepted, which the test of corrected entries relies on.
      ASSERT_EQ(d.cmbTransitionType.ListCount(), 45);
      EXPECT_EQ(d.cmbTransitionType.Text(), "Fade");
      EXPECT_EQ(d.cmbTransitionType.List(43), "Zoomin");
      EXPECT_EQ(d.cmbTransitionType.List(44), "Random");
      EXPECT_FALSE(Ticked(d.chkLoops));
      EXPECT_FALSE(d.txtLoop.Enabled() || d.cmdMenos.Enabled() || d.cmdMas.Enabled());

      EXPECT_EQ(d.cmbSound.Text(), "No sound");
      EXPECT_EQ(d.cmbSound.List(1), "Blank audio channel");
      EXPECT_EQ(d.cmbSound.List(2), "Add music file");
      // The music path and its folder button wait for sound entry 2; the list opens on entry 0.
      EXPECT_FALSE(d.txtPath1.Enabled() || d.cmdFolder1.Enabled());
      EXPECT_EQ(d.txtPath0.Text(), "");
      EXPECT_EQ(d.txtPath1.Text(), "");
      EXPECT_EQ(d.txtPath2.Text(), "");
      EXPECT_TRUE(Ticked(d.chkPlayFinish));
      EXPECT_TRUE(Ticked(d.chkRatio));
      EXPECT_EQ(d.chkUseDouble.Enabled(), doublePages);
      EXPECT_EQ(Ticked(d.chkUseDouble), doublePages);
      EXPECT_FALSE(Ticked(d.chkCustomTimes));
      EXPECT_FALSE(d.cmdCustomTimes.Enabled());
      EXPECT_EQ(d.txtPath0.Font().Size, 6);
      EXPECT_TRUE(d.m_bFormLoaded);
      Esc(d);
    });
  }
}

// The same form as in create mode with the other frame showing: the label and buttons are placed
// under the extract frame instead, and the form is 4135 high rather than 8890.
TEST_F(VideoDialog, ExtractModeOpensOnAFreshConfigurationWithItsFrameMovedLeft) {
  Open(kExtract, [&](frmToVideo& d) {
    EXPECT_EQ(d.Caption(), "Open images extracting them from a video file");
    EXPECT_EQ(d.cmdAceptar.Caption(), "OK");
    EXPECT_FALSE(d.frameCreateVideo.Visible());
    EXPECT_TRUE(d.frameExtractFromVideo.Visible());
    EXPECT_DOUBLE_EQ(d.frameExtractFromVideo.Left(), 90);
    EXPECT_DOUBLE_EQ(d.ScaleHeight(), 4135);
    EXPECT_DOUBLE_EQ(d.lblProgreso.Top(), d.frameExtractFromVideo.Top() + d.frameExtractFromVideo.Height() + 90);
    EXPECT_DOUBLE_EQ(d.cmdAceptar.Top(), d.lblProgreso.Top() + d.lblProgreso.Height() + 90);
    EXPECT_EQ(d.txtPath3.Text(), "");
    // With nothing stored the rate falls back to 1, written with two decimals.
    EXPECT_EQ(d.txtFrames.Text(), "1.00");
    EXPECT_EQ(d.lblProgreso.Caption(), "");
    Esc(d);
  });
}

// Two kinds of correction are told apart. A bad list index is replaced by 0 in the slot itself, so
// "45" becomes "0". A bad width or height only shows the default while the slot keeps its text, so
// "abc" stays "abc" behind a shown 1920. Neither kind marks the slot as changed.
TEST_F(VideoDialog, StoredEntriesOutsideTheListsAreCorrectedInMemoryOnly) {
  struct Case {
    const char* name;
    int slot;
    const char* stored;
    // Reads the control that belongs to the slot, so one loop can serve lists and text boxes
    // alike.
    std::function<std::string(frmToVideo&)> shown;
    const char* expected;
    // The slot's text while the dialog is still open; closing stores the shown values and would
    // hide the difference.
    const char* slotAfter;
  };
  auto transition = [](frmToVideo& d) { return d.cmbTransitionType.Text(); };
  auto width = [](frmToVideo& d) { return d.txtCustomW.Text(); };
  auto height = [](frmToVideo& d) { return d.txtCustomH.Text(); };
  auto format = [](frmToVideo& d) { return d.cmbFormat.Text(); };
  auto sound = [](frmToVideo& d) { return d.cmbSound.Text(); };
  const Case cases[] = {
      {"44 is Random", 324, "44", transition, "Random", "44"},
      {"45 is past the list", 324, "45", transition, "Fade", "0"},
      {"-1", 324, "-1", transition, "Fade", "0"},
      {"no number", 324, "x", transition, "Fade", "0"},
      {"format 9 is past the list", 320, "9", format, "Landscape 1920 x 1080", "0"},
      {"format 8 is the custom size", 320, "8", format, "Customize", "8"},
      {"sound 3 is past the list", 327, "3", sound, "No sound", "0"},
      {"width 0", 359, "0", width, "1920", "0"},
      {"width no number", 359, "abc", width, "1920", "abc"},
      {"width 50, not validated", 359, "50", width, "50", "50"},
      {"height -3", 360, "-3", height, "1080", "-3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetSlot(c.slot, c.stored);
    // Comes after SetSlot, so that a flag seen in the script can only have been raised by the
    // opening.
    ClearDirty();
    Open(kCreate, [&](frmToVideo& d) {
      EXPECT_EQ(c.shown(d), c.expected);
      EXPECT_EQ(Slot(c.slot), c.slotAfter);
      EXPECT_FALSE(Flagged(c.slot));
      EXPECT_FALSE(modMainStart::AppConfig.ConfigChanged);
      Esc(d);
    });
    // Closing has just stored the shown value here; blanking the slot keeps it out of the cases
    // that follow.
    SetSlot(c.slot, "");
  }
}

// Each mode may mark only its own slots. Slot 331, the ffmpeg path, is the one that both store,
// and slot 334 must keep the value given before the opening.
TEST_F(VideoDialog, ClosingStoresExactlyTheModesSlotsAndNeverTheShadow) {
  struct Case {
    const char* name;
    Mode mode;
    std::set<int> slots;
  };
  // Create runs first and extract second on the same configuration. The values read after the loop
  // thus also show that extract mode left create mode's slots alone.
  const Case cases[] = {
      {"create", kCreate, {320, 321, 322, 323, 324, 325, 326, 327, 328, 329, 330, 331, 332, 333, 359, 360}},
      {"extract", kExtract, {331, 335, 336}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetSlot(334, "7");
    ClearDirty();
    modMainStart::AppConfig.ConfigChanged = false;
    Open(c.mode, [&](frmToVideo& d) {
      // The path box is filled in both modes, since slot 331 is in both sets.
      d.txtPath0.SetText("/opt/ff/ffmpeg");
      Esc(d);
    });
    // Walks all the slots, not just the expected ones, so a stray flag fails as surely as a
    // missing one. On a set, count gives 0 or 1, which makes the comparison an exact "flagged if
    // and only if listed".
    for (int slot = 0; slot < kConfigSlots; ++slot) EXPECT_EQ(Flagged(slot), c.slots.count(slot) == 1) << slot;
    EXPECT_TRUE(modMainStart::AppConfig.ConfigChanged);
    EXPECT_EQ(Slot(334), "7");
    EXPECT_EQ(Slot(331), "/opt/ff/ffmpeg");
  }
  // What create mode wrote, its boxes as a fresh configuration showed them on single pages.
  EXPECT_EQ(Slot(320), "0");
  EXPECT_EQ(Slot(322), "1");
  EXPECT_EQ(Slot(324), "0");
  EXPECT_EQ(Slot(325), "0");
  EXPECT_EQ(Slot(327), "0");
  EXPECT_EQ(Slot(330), "1");
  EXPECT_EQ(Slot(332), "0");
  EXPECT_EQ(Slot(359), "1920");
  // Written by the extract pass, unlike the slots above it.
  EXPECT_EQ(Slot(336), "1.00");
}

TEST_F(VideoDialog, ChoicesAreShownAgainAtTheNextOpening) {
  // Double pages must be on: on single pages the box is disabled and unticked anyway, and its
  // unticked state would prove nothing about the stored choice.
  main->menuDoublePage.SetChecked(true);
  Open(kCreate, [&](frmToVideo& d) {
    d.cmbFormat.SetListIndex(8);
    // An odd width, which must come back as typed.
    d.txtCustomW.SetText("1001");
    d.chkTransition.SetValue(tk::vbUnchecked);
    d.cmbTransitionType.SetListIndex(12);
    d.chkLoops.SetValue(tk::vbChecked);
    d.txtLoop.SetText("3");
    d.cmbSound.SetListIndex(2);
    d.txtPath1.SetText("/music/a.mp3");
    d.txtPath2.SetText("/videos/out.mp4");
    d.chkPlayFinish.SetValue(tk::vbUnchecked);
    d.chkUseDouble.SetValue(tk::vbUnchecked);
    d.chkRatio.SetValue(tk::vbUnchecked);
    Esc(d);
  });
  Open(kCreate, [&](frmToVideo& d) {
    EXPECT_EQ(d.cmbFormat.Text(), "Customize");
    EXPECT_TRUE(d.txtCustomW.Visible());
    EXPECT_EQ(d.txtCustomW.Text(), "1001");
    EXPECT_FALSE(Ticked(d.chkTransition));
    EXPECT_FALSE(d.txtTimeTransition.Enabled() || d.cmbTransitionType.Enabled());
    // Entry 12 of the list, found again through its stored index.
    EXPECT_EQ(d.cmbTransitionType.Text(), "Smoothleft");
    EXPECT_TRUE(Ticked(d.chkLoops));
    EXPECT_TRUE(d.txtLoop.Enabled() && d.cmdMenos.Enabled() && d.cmdMas.Enabled());
    EXPECT_EQ(d.txtLoop.Text(), "3");
    EXPECT_EQ(d.cmbSound.Text(), "Add music file");
    EXPECT_TRUE(d.txtPath1.Enabled() && d.cmdFolder1.Enabled());
    EXPECT_EQ(d.txtPath1.Text(), "/music/a.mp3");
    // The caret stands behind the last character: "/music/a.mp3" is 12 characters long.
    EXPECT_EQ(d.txtPath1.SelStart(), 12);
    EXPECT_EQ(d.txtPath2.Text(), "/videos/out.mp4");
    EXPECT_FALSE(Ticked(d.chkPlayFinish) || Ticked(d.chkUseDouble) || Ticked(d.chkRatio));
    EXPECT_TRUE(d.chkUseDouble.Enabled());
    Esc(d);
  });
}

// The slots hold a point whatever the locale, so a configuration written under one locale can be
// read under another. Only the text boxes use the locale's separator.
TEST_F(VideoDialog, DecimalTextsAreStoredWithAPointAndShownWithTheLocalesSeparator) {
  platform::ScopedNumberLocale german("de_DE");
  SetSlot(321, "2.5");
  Open(kCreate, [&](frmToVideo& d) {
    EXPECT_EQ(d.DecimalSeparator, ",");
    // The stored "2.5" is read with its point, then shown with two decimals and a comma.
    EXPECT_EQ(d.txtTimeDefault.Text(), "2,50");
    d.txtTimeDefault.SetText("3,25");
    d.txtTimeTransition.SetText("0,75");
    Esc(d);
  });
  EXPECT_EQ(Slot(321), "3.25");
  EXPECT_EQ(Slot(323), "0.75");
  Open(kCreate, [&](frmToVideo& d) {
    EXPECT_EQ(d.txtTimeDefault.Text(), "3,25");
    EXPECT_EQ(d.txtTimeTransition.Text(), "0,75");
    Esc(d);
  });
  // Text that is no number falls back to the default rate of 1, shown as "1,00".
  SetSlot(336, "x");
  Open(kExtract, [&](frmToVideo& d) {
    EXPECT_EQ(d.txtFrames.Text(), "1,00");
    d.txtFrames.SetText("1,5");
    Esc(d);
  });
  // Closing swaps the separator but does not pad: "1,5" is stored as "1.5" and gets its second
  // decimal only at the next opening.
  EXPECT_EQ(Slot(336), "1.5");
  Open(kExtract, [&](frmToVideo& d) {
    EXPECT_EQ(d.txtFrames.Text(), "1,50");
    Esc(d);
  });
}

TEST_F(VideoDialog, TheFfmpegPathTakesTheDialogsColourOnlyForAProgram) {
  const std::string program = Executable(pmtest::FreshFolder("ff"));
  // The same script as the program, without the right to run.
  const std::string plain = Executable(pmtest::FreshFolder("plain"), false);
  const std::string folder = pmtest::FreshFolder("folder");
  struct Case {
    const char* name;
    std::string stored;
    bool program;
  };
  const Case cases[] = {
      {"a program", program, true},
      {"a folder", folder, false},
      {"a file that cannot run", plain, false},
      {"a missing path", folder + "/gone", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetSlot(331, c.stored);
    Open(kExtract, [&](frmToVideo& d) {
      EXPECT_EQ(d.txtPath0.Text(), c.stored);
      // A usable program makes the box blend into the dialog; anything else leaves it white.
      EXPECT_EQ(d.txtPath0.BackColor(), c.program ? d.BackColor() : kWhite);
      // A stored path leaves the caret at the start, whereas a path found on PATH puts it at the
      // end.
      EXPECT_EQ(d.txtPath0.SelStart(), 0);
      // Typing another path and leaving the box judges it again.
      d.txtPath0.SetText(c.program ? folder : program);
      bool cancel = false;
      // Validate is what leaving the box triggers. Until it runs, the colour still belongs to the
      // earlier path, so each case ends on the opposite colour.
      d.txtPath0.Validate(cancel);
      EXPECT_EQ(d.txtPath0.BackColor(), c.program ? kWhite : d.BackColor());
      Esc(d);
    });
  }
}

// The search follows the order of PATH and skips entries without a program. Both real folders hold
// an ffmpeg, so the result shows which was looked at first.
TEST_F(VideoDialog, TheFirstFfmpegOnThePathIsOfferedWhenNothingIsStored) {
  const std::string first = pmtest::FreshFolder("first"), second = pmtest::FreshFolder("second");
  const std::string program = Executable(first);
  Executable(second);
  // Replaces the empty folder the fixture had put on PATH. The leading entry does not exist and
  // must not stop the search.
  setenv("PATH", (second + "/missing:" + first + ":" + second).c_str(), 1);
  Open(kCreate, [&](frmToVideo& d) {
    EXPECT_EQ(d.txtPath0.Text(), program);
    EXPECT_EQ(d.txtPath0.BackColor(), d.BackColor());
    EXPECT_EQ(d.txtPath0.SelStart(), static_cast<int>(program.size()));
    Esc(d);
  });
  // The path that was found is stored on closing like a typed one, although the slot was empty
  // before.
  EXPECT_EQ(Slot(331), program);
}

// The button opens the player window's image-time editor over the dialog, with the default time
// typed in the dialog and a table of times as long as the list.
TEST_F(VideoDialog, CustomTimesOpensTheTimeEditor) {
  // Two pages need a table of three entries, because entry 0 belongs to no page. The table set
  // below is one short, so the editor can only see three if the dialog has lengthened it.
  for (const char* page : {"1.jpg", "2.jpg"}) modMainStart::FileList().AddItem(page, -1);
  modMainStart::VideoPageDurations = {0, 2.5};
  Open(kCreate, [&](frmToVideo& d) {
    d.chkCustomTimes.SetValue(tk::vbChecked);
    d.txtTimeDefault.SetText("4");
    // Registered from within the dialog's script and before the click, since the click opens the
    // editor as a second modal window on top of the dialog.
    host.OnModal<frmPreviewPres>([&](frmPreviewPres& editor) {
      EXPECT_EQ(editor.Owner(), &d);
      EXPECT_TRUE(modMainStart::VideoTimeSetMode);
      EXPECT_EQ(modMainStart::VideoDefaultDuration, 4);
      EXPECT_EQ(modMainStart::VideoPageDurations.size(), 3u);
      EXPECT_EQ(editor.Caption(), "Change times");
      editor.cmdClose.Click();
    });
    d.cmdCustomTimes.Click();
    // The click returns only once the editor has closed, and by then the mode must be off again.
    EXPECT_FALSE(modMainStart::VideoTimeSetMode);
    Esc(d);
  });
}

TEST_F(VideoDialog, PerPageTimesStayTickedForTheRunWhileThePagesHaveTimes) {
  for (const char* page : {"1.jpg", "2.jpg", "3.jpg"}) modMainStart::FileList().AddItem(page, -1);
  // Entry 0 belongs to no page and -1 means that a page has no time of its own. Here only page 2
  // has one, which is enough to keep the box ticked.
  modMainStart::VideoPageDurations = {0, -1, 3, -1};
  Open(kCreate, [&](frmToVideo& d) {
    // Times alone do not tick the box; it must have been ticked at an earlier closing in this run.
    EXPECT_FALSE(Ticked(d.chkCustomTimes));
    d.chkCustomTimes.SetValue(tk::vbChecked);
    Esc(d);
  });
  // Kept in a field of the form, which outlives the closing, and not in a configuration slot.
  EXPECT_TRUE(Dialog().VideoCustomTimesOn);
  Open(kCreate, [&](frmToVideo& d) {
    EXPECT_TRUE(Ticked(d.chkCustomTimes));
    EXPECT_TRUE(d.cmdCustomTimes.Enabled());
    d.chkCustomTimes.SetValue(tk::vbUnchecked);
    Esc(d);
  });
  // Closing with the box unticked does not lower the flag, so the next opening ticks it again
  // while the pages have times.
  EXPECT_TRUE(Dialog().VideoCustomTimesOn);
  Open(kCreate, [&](frmToVideo& d) {
    EXPECT_TRUE(Ticked(d.chkCustomTimes));
    Esc(d);
  });
  // A new list without times of its own.
  modMainStart::VideoPageDurations = {0, -1, -1, -1};
  Open(kCreate, [&](frmToVideo& d) {
    EXPECT_FALSE(Ticked(d.chkCustomTimes));
    EXPECT_FALSE(d.cmdCustomTimes.Enabled());
    Esc(d);
  });
  // Only an opening that finds no page with a time lowers it.
  EXPECT_FALSE(Dialog().VideoCustomTimesOn);
}

TEST_F(VideoDialog, TheChoicesEnableAndShowTheirControls) {
  // Has to exist before the links are clicked and to outlive the dialog, because the starts may be
  // recorded after the script has ended.
  pmtest::RecordingOpener opener;
  Open(kCreate, [&](frmToVideo& d) {
    d.chkTransition.SetValue(tk::vbUnchecked);
    EXPECT_FALSE(d.txtTimeTransition.Enabled() || d.cmbTransitionType.Enabled());
    // Switching transitions off disables the time box and the list but not the two step buttons
    // beside them.
    EXPECT_TRUE(d.cmdMenosT.Enabled() && d.cmdMasT.Enabled());
    d.chkLoops.SetValue(tk::vbChecked);
    EXPECT_TRUE(d.txtLoop.Enabled() && d.cmdMenos.Enabled() && d.cmdMas.Enabled());
    d.cmbFormat.SetListIndex(8);
    EXPECT_TRUE(d.txtCustomW.Visible() && d.txtCustomH.Visible() && d.lblCustomX.Visible());
    d.cmbFormat.SetListIndex(7);
    EXPECT_FALSE(d.txtCustomW.Visible());
    d.cmbSound.SetListIndex(2);
    EXPECT_TRUE(d.txtPath1.Enabled() && d.cmdFolder1.Enabled());
    // Entry 1 adds a blank channel and needs no file, so only entry 2 enables the path.
    d.cmbSound.SetListIndex(1);
    EXPECT_FALSE(d.txtPath1.Enabled() || d.cmdFolder1.Enabled());
    d.Label2.Click();
    d.lblWeb.Click();
    EXPECT_EQ(d.lblWeb.ToolTipText(), "https://ffmpeg.org/download.html");
    EXPECT_TRUE(d.IsLoaded());
    Esc(d);
  });
  // The opener runs detached: its two starts may be recorded in either order.
  std::vector<std::string> opened = opener.WaitForTargets(2);
  std::sort(opened.begin(), opened.end());
  EXPECT_EQ(opened,
            (std::vector<std::string>{"https://ffmpeg.org/download.html", "https://trac.ffmpeg.org/wiki/Xfade"}));
}

TEST_F(VideoDialog, CancelDeletesTheProbesFolderAndEscLeavesIt) {
  // Modelled on a probe's folder: inside the system's temporary folder, with the prefix, this
  // process's id and six more characters.
  const std::string probe =
      modManageFiles::GetSystemTempFolder() + "PMTEMPVIDEOINPUT" + std::to_string(getpid()) + "aB3dE9/";
  // Carries the same prefix but lies elsewhere, so the name alone must not be enough to have a
  // folder deleted.
  const std::string outside = pmtest::FreshFolder("PMTEMPVIDEOINPUT") + "/";
  struct Case {
    const char* name;
    std::string folder;
    bool cancel, deleted;
  };
  // The order matters little to mkdir: after the Esc case the probe folder still exists, and the
  // second case uses it again.
  const Case cases[] = {
      {"Esc keeps it", probe, false, false},
      {"Cancel deletes it", probe, true, true},
      {"Cancel leaves a folder outside the temporary folder", outside, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The result is ignored because the folder may be there already; the write on the next line
    // proves that it is usable.
    mkdir(c.folder.c_str(), 0700);
    // Gives the folder content, so deleting it takes more than removing an empty directory.
    ASSERT_TRUE(pmtest::WriteFile(c.folder + "0001.png", "x"));
    Dialog().ExtractionFolder = c.folder;
    Open(kExtract, [&](frmToVideo& d) {
      if (c.cancel)
        d.cmdCancelar.SetValue(true);
      else
        Esc(d);
    });
    EXPECT_EQ(modManageFiles::PathExists(c.folder), !c.deleted);
    // The field keeps its text even after Cancel has deleted the folder it names.
    EXPECT_EQ(Dialog().ExtractionFolder, c.folder);
  }
}

// A stand-in extraction that plays the keys and Cancel while it runs.
struct StandInJob : exports::VideoJobHooks {
  // Counts the jobs started, which shows whether a key press launched another one.
  int runs = 0;
  // Played from inside the job, so whatever it presses reaches a dialog that is busy.
  std::function<void(frmToVideo&)> during;
  // Always agrees, so that OK goes straight on to the extraction.
  bool ExtractChecks(frmToVideo& /*dialog*/) override { return true; }
  // Runs inside the OK click and does not return until the job is over. By now the dialog must
  // have locked its controls and turned Close into Cancel.
  void ExtractFrames(frmToVideo& d) override {
    ++runs;
    EXPECT_FALSE(d.cmdAceptar.Enabled() || d.txtPath3.Enabled());
    EXPECT_EQ(d.cmdCancelar.Caption(), "Cancel");
    EXPECT_TRUE(d.cmdCancelar.Enabled());
    if (during) during(d);
  }
};

TEST_F(VideoDialog, WhileAJobRunsOnlyCancelActsAndItAsksTheJobToStop) {
  SetSlot(331, Executable(pmtest::FreshFolder("ff")));
  StandInJob job;
  exports::ScopedVideoJobHooks useJob{job};
  job.during = [&](frmToVideo& d) {
    tk::input::KeyPress(d, kEscape);
    EXPECT_TRUE(d.IsLoaded());
    // Ctrl+Enter is the shortcut for OK, but during a job it must not start a second one inside
    // the first.
    tk::input::KeyDown(d, kEnter, tk::vbCtrlMask);
    EXPECT_EQ(job.runs, 1);
    EXPECT_FALSE(d.VideoJobCancelled);
    // Cancel only raises the flag and disables itself. The dialog has to stay loaded, because the
    // job is still running on it further up the call stack.
    d.cmdCancelar.SetValue(true);
    EXPECT_TRUE(d.VideoJobCancelled);
    EXPECT_FALSE(d.cmdCancelar.Enabled());
    EXPECT_TRUE(d.IsLoaded());
  };
  Open(kExtract, [&](frmToVideo& d) {
    // Pressing OK returns after the whole job, with its key presses, has finished, so the lines
    // below see the dialog idle again.
    d.cmdAceptar.SetValue(true);
    EXPECT_EQ(job.runs, 1);
    EXPECT_TRUE(d.IsLoaded());
    EXPECT_TRUE(d.cmdAceptar.Enabled() && d.cmdCancelar.Enabled() && d.txtPath3.Enabled());
    EXPECT_EQ(d.cmdCancelar.Caption(), "Close");
    // Idle again: Enter alone is nothing, Ctrl+Enter is OK.
    job.during = nullptr;
    tk::input::KeyDown(d, kEnter, 0);
    EXPECT_EQ(job.runs, 1);
    tk::input::KeyDown(d, kEnter, tk::vbCtrlMask);
    EXPECT_EQ(job.runs, 2);
    Esc(d);
  });
}

}  // namespace
