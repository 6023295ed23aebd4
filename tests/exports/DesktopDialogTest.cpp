// The wallpaper dialog opened by the main window's command through the test host, over the
// file-backed fake desktop and a page on screen (the cover loaded by a fake page loader): what it
// opens with, Apply's target, Cancel and Esc putting the earlier wallpaper back, the preview on the
// desktop, OK's slots, the documents-only box, the keys and a desktop that refuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/modMainStartState.h"
#include "exports/frmDesktop.h"
#include "imaging/ImagingHooks.h"
#include "mainwindow/MainWindowFixture.h"
#include "platform/Clock.h"
#include "platform/desktop/Desktop.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/Input.h"
#include "platform/toolkit/KeyCodes.h"
#include "platform/toolkit/TestHost.h"
#include "support/TestFolders.h"
#include "ui/frmResources.h"
#include "ui/modEscuchaba.h"
#include "viewer/modViewerState.h"

namespace {

// Two flat fills that differ, so the one pixel read from the miniature tells which picture it was
// built from: the page on screen or the loaded cover.
constexpr uint32_t kShownColour = 0x336699, kCoverColour = 0xCC3300;
using tk::vk::kEnter, tk::vk::kEscape;

// The cover: a picture of its own colour and size.
class CoverLoader : public imaging::ImagingHooks {
 public:
  // Name and container are ignored, so whichever page the dialog asks for comes back in the cover
  // colour; seeing that colour proves the picture came through the loader and not from the screen.
  modVisualFunctions::PageLoadResult LoadPageImage(tk::PictureBox& target, const std::string& /*pageName*/,
                                                   const std::string& /*container*/,
                                                   const modVisualFunctions::PageLoadOptions&) override {
    target.SetPicture(tk::MakePicture(tk::Bitmap32(60, 90, std::vector<uint32_t>(60 * 90, kCoverColour))));
    return {.found = true};
  }
};

// A desktop whose wallpaper cannot be read.
class UnreadableDesktop : public platform::FileDesktop {
 public:
  using FileDesktop::FileDesktop;
  // Only the reading fails. Setting still goes to the base class, so `sets` goes on recording what
  // the dialog applies.
  bool GetWallpaper(std::string& /*style*/, std::string& /*path*/, std::string& reason) override {
    reason = "unreadable";
    return false;
  }
};

// Kept as a base listed before MainWindowTest: bases are built in order and destroyed in reverse,
// so the fake clock is in place before the main window fixture exists and until after it is gone.
struct SteppingClock {
  platform::FakeClock clock{0};
  platform::ScopedClock useClock{clock};
};

// Joins the fake clock, desktop, page loader and test host around the main window. A test fills
// the slots it needs, calls Play with a script for the open dialog, then checks the recorded
// wallpapers, the files and the slots.
class DesktopDialog : public SteppingClock, public MainWindowTest {
 protected:
  // The initialisers run in the order the members are declared, so `folder` must stay declared
  // before `desktop`, whose path is built from it. The configuration file is put in the same fresh
  // folder because the wallpaper files are expected beside it.
  DesktopDialog() : folder(pmtest::FreshFolder("wallpaper")), desktop(folder + "/desktop") {
    modEscuchaba::ResetModalGuard();
    modMainStart::AppConfig.ConfigFile.b_SetPath(folder + "/pelmorad.cfg", false, false);
    image = folder + "/pm_desktopimage.bmp";
    temporary = folder + "/pm_desktopimage_temp.bmp";
    std::string reason;
    desktop.SetWallpaper("2", "/home/u/earlier.png", reason);
    // Setting the earlier wallpaper was recorded too; it is dropped so that the counts in the
    // tests start from nothing.
    desktop.sets.clear();
  }
  ~DesktopDialog() override { modEscuchaba::ResetModalGuard(); }

  // The main window over a comic (OpenMode 2) or a folder of images (1) with page 3 on screen; its
  // command opens the dialog, the first build passes and `script` plays in it.
  void Play(modMainStart::OpenModes openMode, const std::function<void(frmDesktop&)>& script) {
    // A script has to close the dialog itself, by OK, Cancel or a key, because the checks after
    // the command expect the dialog to be over. Play may be called several times in one test.
    main = &LoadMain();
    for (int page = 1; page <= 5; ++page) modMainStart::FileList().AddItem("p/" + std::to_string(page) + ".jpg", -1);
    // The tag carries the archive's path for a comic and stays empty for a folder of images; it is
    // set to agree with the open mode given below.
    modMainStart::FileList().SetTag(openMode == modMainStart::OpenModes::Archive ? "/b/Story.cbz" : "");
    modMainStart::OpenMode = openMode;
    tk::PictureBox& shown = tk::FormOf<frmResources>().PictureImprimir[0];
    shown.SetPicture(tk::MakePicture(tk::Bitmap32(400, 300, std::vector<uint32_t>(400 * 300, kShownColour))));
    // One page on screen: the second picture is null, and the second number of the current page is
    // -1 to match.
    viewer::ShownPictures = {&shown, nullptr};
    modMainStart::CurrentPage = {3, -1};
    // Done after the setup and before the dialog opens, so that a later Flagged check tells what
    // the dialog stored and not what the test prepared.
    ClearDirty();
    // Registered before the command runs, since the command opens the dialog modally and the
    // script must already be waiting for it.
    host.OnModal<frmDesktop>([&](frmDesktop& dialog) {
      EXPECT_TRUE(modMainStart::WallpaperDialogOpen);
      // Lets fake time pass so that the first build is done before the script looks at the
      // miniature or at the desktop.
      Pass(10);
      script(dialog);
    });
    main->menuSetDesktop_Click();
    EXPECT_FALSE(modMainStart::WallpaperDialogOpen);
    EXPECT_FALSE(tk::FormOf<frmResources>().PictureDesktop[2].Picture());
  }
  void Pass(int64_t ms) {
    const int64_t end = clock.Milliseconds() + ms;
    // One wait may end before its full time, so the clock is read again and only the rest is
    // waited for: after 4 of 10 ms, the next wait asks for 6.
    for (int64_t now = clock.Milliseconds(); now < end; now = clock.Milliseconds()) tk::WaitForEvents(end - now);
  }
  // The colour of the miniature's middle.
  static uint32_t MiniatureColour(frmDesktop& dialog) {
    const tk::PictureRef& picture = dialog.Imagen.Picture();
    // Without a picture the answer is 0, which equals neither test colour, so a missing miniature
    // fails the comparison instead of crashing.
    return picture ? picture->At(picture->Width() / 2, picture->Height() / 2) : 0;
  }
  static bool Flagged(int slot) { return modMainStart::AppConfig.ConfigDirty[static_cast<size_t>(slot)]; }
  static bool Exists(const std::string& path) { return std::filesystem::exists(path); }

  // Declaration order matters from here on: each scoped installer follows the object it installs,
  // so it is undone before that object is destroyed.
  std::string folder, image, temporary;
  platform::FileDesktop desktop;
  platform::ScopedDesktop useDesktop{desktop};
  CoverLoader cover;
  imaging::ScopedImagingHooks useCover{cover};
  frmMain* main = nullptr;
  tk::TestHost host{[](const std::string& message) { ADD_FAILURE() << message; }};
};

TEST_F(DesktopDialog, EmptySlotsOpenOnTheDefaultsAndTheMiniatureOfThePageOnScreen) {
  Play(modMainStart::OpenModes::Archive, [&](frmDesktop& dialog) {
    EXPECT_EQ(dialog.Caption(), "Set desktop background");
    EXPECT_EQ(dialog.cmbType.Text(), "Stretched");
    EXPECT_EQ(dialog.cmbOrientation.ListIndex(), 0);
    EXPECT_EQ(dialog.HScrollSmooth.Value(), 3);
    EXPECT_EQ(dialog.lblSmoothLevel.Caption(), "+3");
    EXPECT_EQ(dialog.HScrollBrightness.Value(), 10);
    // The label shows five times the bar's value with its sign: 10 gives +50 here, and -4 gives
    // -20 in the stored slots test.
    EXPECT_EQ(dialog.lblBrightnessLevel.Caption(), "+50");
    EXPECT_EQ(dialog.cmbPalette.Text(), "Default");
    EXPECT_FALSE(dialog.cmdColour.Visible());
    EXPECT_FALSE(dialog.lblCustom.Visible());
    // 16711680 is 0xFF0000, the colour used when slot 342 is empty or is not a number.
    EXPECT_EQ(dialog.cmdColour.BackColor(), 16711680u);
    EXPECT_TRUE(dialog.Option1[0].Value());
    EXPECT_EQ(dialog.Option1[0].Caption(), "Apply once now using the current image");
    EXPECT_FALSE(dialog.Check1.Visible());  // an archive, with the one-off choice
    EXPECT_EQ(dialog.chkAutoApply.Value(), tk::vbUnchecked);
    EXPECT_EQ(dialog.chkAutoApply.Caption(), "Previsualizar en el desktop");
    EXPECT_TRUE(dialog.cmdApply.Visible());
    // The tall layout, with the preview off. With it on, the frame's height, the tops below it and
    // the dialog's height are all 2445 smaller, for example 4935 against 2490 and 8120 against
    // 5675; a change to one layout must keep the two in step.
    EXPECT_EQ(dialog.Frame1.Height(), 4935);
    EXPECT_EQ(dialog.Frame5.Top(), 4920);
    EXPECT_EQ(dialog.chkAutoApply.Top(), 7845);
    EXPECT_EQ(dialog.cmdAceptar.Top(), 8120);
    EXPECT_EQ(dialog.cmdCancelar.Top(), 8120);
    EXPECT_EQ(dialog.cmdApply.Top(), 8120);
    EXPECT_DOUBLE_EQ(dialog.Height() - dialog.FrameHeight(), 9055 - 460);
    EXPECT_TRUE(dialog.Imagen.Visible());
    EXPECT_EQ(MiniatureColour(dialog), kShownColour);
    EXPECT_TRUE(dialog.Enabled());
    dialog.cmdCancelar.SetValue(true);
  });
  EXPECT_TRUE(desktop.sets.empty());  // Cancel without Apply
  EXPECT_FALSE(Exists(image));
}

// A bad text falls back to its own default, the same as for an empty slot. The second case mixes
// numbers past the end, such as 21 for brightness, with texts that are no numbers, such as "x".
TEST_F(DesktopDialog, StoredSlotsSelectTheirItemsAndOutOfRangeOnesTheDefaults) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, const char*>> slots;
    int type, orientation, smooth, brightness, palette, option;
    const char* brightnessLevel;
    uint32_t colour;
  } cases[] = {
      {"every slot set",
       {{337, "2"}, {338, "3"}, {339, "5"}, {340, "-4"}, {341, "2"}, {342, "255"}, {343, "1"}},
       2,
       3,
       5,
       -4,
       2,
       1,
       "-20",
       255},
      {"texts beyond the items and bars",
       {{337, "7"}, {338, "x"}, {339, "9"}, {340, "21"}, {341, "5"}, {342, "blue"}, {343, "3"}},
       0,
       0,
       3,
       10,
       0,
       0,
       "+50",
       16711680},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The slots are filled before Play because the dialog takes them over as it opens.
    for (const auto& [slot, text] : c.slots) SetSlot(slot, text);
    Play(modMainStart::OpenModes::Archive, [&](frmDesktop& dialog) {
      EXPECT_EQ(dialog.cmbType.ListIndex(), c.type);
      EXPECT_EQ(dialog.cmbOrientation.ListIndex(), c.orientation);
      EXPECT_EQ(dialog.HScrollSmooth.Value(), c.smooth);
      EXPECT_EQ(dialog.HScrollBrightness.Value(), c.brightness);
      EXPECT_EQ(dialog.lblBrightnessLevel.Caption(), c.brightnessLevel);
      EXPECT_EQ(dialog.cmbPalette.ListIndex(), c.palette);
      // Holds for the palettes of these two cases, 2 and 0; item 1 shows the button as well, which
      // the next test covers.
      EXPECT_EQ(dialog.cmdColour.Visible(), c.palette == 2);
      EXPECT_EQ(dialog.cmdColour.BackColor(), c.colour);
      EXPECT_TRUE(dialog.Option1[c.option].Value());
      EXPECT_EQ(dialog.Check1.Visible(), c.option != 0);
      tk::input::KeyPress(dialog, kEscape);
    });
  }
}

TEST_F(DesktopDialog, TheCustomPalettesShowTheColourButtonAndAColourDialogClosedWithoutChoiceChangesNothing) {
  Play(modMainStart::OpenModes::Archive, [&](frmDesktop& dialog) {
    // The loop ends on item 2, which leaves the colour button visible for the clicks that follow.
    for (int item : {1, 2}) {
      SCOPED_TRACE(item);
      dialog.cmbPalette.SetListIndex(item);
      EXPECT_TRUE(dialog.cmdColour.Visible());
      EXPECT_TRUE(dialog.lblCustom.Visible());
    }
    // The refused answer still carries a colour, so the test fails if the dialog takes the colour
    // without looking at whether one was chosen.
    host.AnswerColor({false, 0x00FF00});
    dialog.cmdColour.SetValue(true);
    EXPECT_EQ(dialog.cmdColour.BackColor(), 16711680u);
    host.AnswerColor({true, 0x00FF00});
    dialog.cmdColour.SetValue(true);
    EXPECT_EQ(dialog.cmdColour.BackColor(), 0x00FF00u);
    // Item 3 hides the button, yet the colour chosen earlier must still reach slot 342 on OK, as
    // the decimal text 65280.
    dialog.cmbPalette.SetListIndex(3);
    EXPECT_FALSE(dialog.cmdColour.Visible());
    dialog.cmdAceptar.SetValue(true);
  });
  EXPECT_EQ(Slot(341), "3");
  EXPECT_EQ(Slot(342), std::to_string(0x00FF00));
}

TEST_F(DesktopDialog, ApplyKeepsTheEarlierOwnFileAndCancelPutsTheEarlierWallpaperBack) {
  struct Case {
    const char* name;
    std::string earlier;
    std::string target;
  } cases[] = {
      {"another picture", "/home/u/earlier.png", image},
      {"the program's own file", "  " + image + " ", temporary},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string reason;
    desktop.SetWallpaper("1", c.earlier, reason);
    desktop.sets.clear();
    Play(modMainStart::OpenModes::Archive, [&](frmDesktop& dialog) {
      dialog.cmbType.SetListIndex(2);
      // The desktop outlives both cases and its counter keeps growing, so the difference is
      // checked and not the total.
      const int shows = desktop.showDesktopCalls;
      // Shown first, so that finding it hidden after Apply means that Apply hid it.
      main->SetVisible(true);
      dialog.cmdApply.SetValue(true);
      ASSERT_EQ(desktop.sets.size(), 1u);
      EXPECT_EQ(desktop.sets[0].style, "2");
      EXPECT_EQ(desktop.sets[0].path, c.target);
      EXPECT_TRUE(Exists(c.target));
      EXPECT_FALSE(main->Visible());
      EXPECT_EQ(desktop.showDesktopCalls, shows + 1);
      dialog.cmdCancelar.SetValue(true);
    });
    // Two records: the one made by Apply, then the earlier wallpaper put back by Cancel.
    ASSERT_EQ(desktop.sets.size(), 2u);
    EXPECT_EQ(desktop.sets[1].style, "1");
    EXPECT_EQ(desktop.sets[1].path, c.earlier);
    EXPECT_FALSE(Exists(temporary));
    EXPECT_TRUE(main->Visible());  // the command brings it back
  }
}

TEST_F(DesktopDialog, EscAfterApplyRestoresButAnUnreadableEarlierWallpaperIsNotPutBack) {
  Play(modMainStart::OpenModes::Archive, [&](frmDesktop& dialog) {
    dialog.cmdApply.SetValue(true);
    tk::input::KeyPress(dialog, kEscape);
  });
  ASSERT_EQ(desktop.sets.size(), 2u);
  EXPECT_EQ(desktop.sets[1].path, "/home/u/earlier.png");

  UnreadableDesktop unreadable(folder + "/unreadable");
  // Takes the place of the fixture's desktop for the rest of the test, so the second opening is
  // checked in `unreadable.sets`.
  platform::ScopedDesktop useUnreadable(unreadable);
  Play(modMainStart::OpenModes::Archive, [&](frmDesktop& dialog) {
    dialog.cmdApply.SetValue(true);
    dialog.cmdCancelar.SetValue(true);
  });
  // Only Apply's record is there: with no earlier wallpaper known, Cancel has nothing to put back
  // and leaves the applied one.
  ASSERT_EQ(unreadable.sets.size(), 1u);
  EXPECT_EQ(unreadable.sets[0].path, image);
}

TEST_F(DesktopDialog, ThePreviewOnTheDesktopIsStoredAtOnceAppliesAndSurvivesCancel) {
  Play(modMainStart::OpenModes::Archive, [&](frmDesktop& dialog) {
    dialog.chkAutoApply.SetValue(tk::vbChecked);
    // Stored by the click itself, without OK, which is why Cancel further down does not take it
    // back.
    EXPECT_EQ(Slot(344), "1");
    EXPECT_TRUE(Flagged(344));
    EXPECT_EQ(desktop.sets.size(), 1u);
    EXPECT_FALSE(dialog.cmdApply.Visible());
    EXPECT_TRUE(dialog.Topmost());
    EXPECT_EQ(dialog.Frame1.Height(), 2490);
    EXPECT_EQ(dialog.Frame5.Top(), 2475);
    EXPECT_EQ(dialog.chkAutoApply.Top(), 5400);
    EXPECT_EQ(dialog.cmdAceptar.Top(), 5675);
    EXPECT_DOUBLE_EQ(dialog.Height() - dialog.FrameHeight(), 6610 - 460);
    dialog.cmbOrientation.SetListIndex(1);  // every change is set at once
    EXPECT_EQ(desktop.sets.size(), 2u);
    dialog.cmdCancelar.SetValue(true);
  });
  EXPECT_EQ(Slot(344), "1");
  // Three records: ticking the box, changing the orientation, and Cancel restoring the earlier
  // wallpaper. Cancel undoes the desktop but not the stored preview choice.
  ASSERT_EQ(desktop.sets.size(), 3u);
  EXPECT_EQ(desktop.sets[2].path, "/home/u/earlier.png");

  // Opened again with it on: the desktop is shown at once and the first build sets the wallpaper.
  desktop.sets.clear();
  const int shows = desktop.showDesktopCalls;
  Play(modMainStart::OpenModes::Archive, [&](frmDesktop& dialog) {
    EXPECT_EQ(dialog.chkAutoApply.Value(), tk::vbChecked);
    EXPECT_EQ(desktop.sets.size(), 1u);
    // Two more than before: one for opening with the preview on and one for the wallpaper set by
    // the first build.
    EXPECT_EQ(desktop.showDesktopCalls, shows + 2);
    dialog.chkAutoApply.SetValue(tk::vbUnchecked);  // off again: no longer above the others
    EXPECT_FALSE(dialog.Topmost());
    EXPECT_EQ(dialog.Frame1.Height(), 4935);
    dialog.cmdCancelar.SetValue(true);
  });
  EXPECT_EQ(Slot(344), "0");
}

TEST_F(DesktopDialog, OkStoresTheNineSlotsSetsTheProgramsFileAndDeletesTheTemporaryOne) {
  // No Apply happens in this test, so the temporary file can only go because OK deletes it even
  // when this opening did not write it.
  pmtest::WriteFile(temporary, "left from an earlier Apply");
  // Makes the documents-only box come up ticked once an option that shows it is chosen.
  SetSlot(318, "1");
  Play(modMainStart::OpenModes::Archive, [&](frmDesktop& dialog) {
    dialog.cmbType.SetListIndex(1);
    dialog.cmbOrientation.SetListIndex(2);
    dialog.HScrollSmooth.SetValue(6);
    dialog.HScrollBrightness.SetValue(-3);
    dialog.cmbPalette.SetListIndex(4);
    dialog.Option1[2].SetValue(true);
    EXPECT_TRUE(dialog.Check1.Visible());
    EXPECT_EQ(dialog.Check1.Value(), tk::vbChecked);
    dialog.cmdAceptar.SetValue(true);
  });
  // Slots 318 and 344 were not touched in the script but are expected too: OK writes and flags the
  // nine slots whether or not their values changed.
  const std::vector<std::pair<int, const char*>> stored = {{337, "1"},  {338, "2"}, {339, "6"},
                                                           {340, "-3"}, {341, "4"}, {342, "16711680"},
                                                           {343, "2"},  {318, "1"}, {344, "0"}};
  for (const auto& [slot, text] : stored) {
    SCOPED_TRACE(slot);
    EXPECT_EQ(Slot(slot), text);
    EXPECT_TRUE(Flagged(slot));
  }
  EXPECT_TRUE(modMainStart::AppConfig.ConfigChanged);
  // A single record, as the changes made with the preview off set nothing until OK.
  ASSERT_EQ(desktop.sets.size(), 1u);
  EXPECT_EQ(desktop.sets[0].style, "1");
  EXPECT_EQ(desktop.sets[0].path, image);
  EXPECT_TRUE(Exists(image));
  EXPECT_FALSE(Exists(temporary));
}

TEST_F(DesktopDialog, AFolderOfImagesShowsTheBoxDisabledAndOkStoresItClear) {
  // Stored as ticked on purpose: for a folder of images the box is shown clear and disabled, and
  // OK replaces the stored 1 with 0.
  SetSlot(318, "1");
  Play(modMainStart::OpenModes::Images, [&](frmDesktop& dialog) {
    EXPECT_TRUE(dialog.Check1.Visible());
    EXPECT_FALSE(dialog.Check1.Enabled());
    EXPECT_EQ(dialog.Check1.Value(), tk::vbUnchecked);
    dialog.Option1[1].SetValue(true);
    EXPECT_TRUE(dialog.Check1.Visible());
    dialog.cmdAceptar.SetValue(true);
  });
  EXPECT_EQ(Slot(318), "0");
}

TEST_F(DesktopDialog, TheCoverModeShowsTheArchivesFirstPageWhileAnotherIsOnScreen) {
  Play(modMainStart::OpenModes::Archive, [&](frmDesktop& dialog) {
    EXPECT_EQ(MiniatureColour(dialog), kShownColour);
    dialog.Option1[2].SetValue(true);
    // No time is passed after the click, so the miniature must be rebuilt within the option's own
    // handling.
    EXPECT_EQ(MiniatureColour(dialog), kCoverColour);
    dialog.cmdAceptar.SetValue(true);
  });
  EXPECT_EQ(Slot(343), "2");
}

TEST_F(DesktopDialog, CtrlEnterActsAsOkButNotWithShift) {
  Play(modMainStart::OpenModes::Archive, [&](frmDesktop& dialog) {
    // The form must compare the whole shift state, not just look for Ctrl in it; with Shift held
    // as well, the key leaves the dialog open.
    tk::input::KeyDown(dialog, kEnter, tk::vbCtrlMask | tk::vbShiftMask);
    EXPECT_TRUE(dialog.IsLoaded());
    tk::input::KeyDown(dialog, kEnter, tk::vbCtrlMask);
    EXPECT_FALSE(dialog.IsLoaded());
  });
  // One record in total, so the press with Shift set no wallpaper either.
  EXPECT_EQ(desktop.sets.size(), 1u);
  EXPECT_TRUE(Flagged(337));
}

TEST_F(DesktopDialog, ARefusingDesktopIsToldOncePerOpeningAndOkStillStoresTheSlots) {
  desktop.failure = "no desktop";
  for (int opening = 0; opening < 2; ++opening) {
    SCOPED_TRACE(opening);
    // One answer is queued for three attempts, two by Apply and one by OK, because the refusal is
    // told once in an opening.
    host.AnswerMsgBox(tk::vbOK);
    Play(modMainStart::OpenModes::Archive, [&](frmDesktop& dialog) {
      dialog.cmdApply.SetValue(true);
      dialog.cmdApply.SetValue(true);
      EXPECT_TRUE(dialog.IsLoaded());
      dialog.cmdAceptar.SetValue(true);
    });
    // The host keeps the boxes of both openings, so the count is 1 after the first and 2 after the
    // second: the silence lasts for one opening and no longer.
    ASSERT_EQ(host.MsgBoxes().size(), static_cast<size_t>(opening + 1));
    EXPECT_EQ(host.MsgBoxes().back().prompt, "The desktop background cannot be set: no desktop");
    EXPECT_TRUE(Flagged(343));
  }
}

}  // namespace

namespace {

// Setting a file that could not be rewritten would show the picture it held before.
TEST_F(DesktopDialog, AWallpaperFileThatCannotBeWrittenIsNotSet) {
  // The folder "missing" is never created, and the wallpaper files go beside the configuration
  // file, so neither Apply nor OK can write its picture.
  modMainStart::AppConfig.ConfigFile.b_SetPath(folder + "/missing/pelmorad.cfg", false, false);
  Play(modMainStart::OpenModes::Archive, [&](frmDesktop& dialog) {
    dialog.cmdApply.SetValue(true);
    dialog.cmdAceptar.SetValue(true);
  });
  EXPECT_TRUE(desktop.sets.empty());
  // The failed file does not stop OK from storing the choices.
  EXPECT_TRUE(Flagged(337));
}

}  // namespace
