// The extract command through its dialog and in its quick form, and the frame both commands put
// around their dialogs, also when the thumbnails window calls the extraction from inside its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "containers/jobs/frmExtract.h"
#include "containers/jobs/frmProgressCreateCb.h"
#include "containers/jobs/frmProgressExtract.h"
#include "containers/jobs/modProcessProgress.h"
#include "core/ConfigSlotNames.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "mainwindow/CreateExtractFixture.h"
#include "mainwindow/commands/CreateRules.h"
#include "platform/toolkit/Forms.h"
#include "slideshow/frmPreview.h"
#include "support/TestFolders.h"
#include "ui/frmResources.h"
#include "ui/modEnqueueFromExplorer.h"

namespace {

using modProcessProgress::PreviewExtractRequest;

// The quick extraction: the shown page, the pair of the double-page view or the preview's page,
// into the last extraction folder, replacing, the window closing by itself.
TEST_F(CreateExtractTest, TheQuickExtractionWritesTheShownPagesIntoTheLastFolder) {
  const std::string made = folder + "/quick/new/deep", blocker = File("blocker");
  struct Case {
    const char* name;
    std::string slot65;
    bool enabled, doublePage;
    std::array<int16_t, 2> shown;
    PreviewExtractRequest preview;
    std::string expected;
    bool refused;
  };
  const std::string into = " auto-close to " + made + " replacing";
  const Case cases[] = {
      {"a missing folder is made; the page shown", made, true, false, {3, -1}, {}, "extract 3-3" + into, false},
      {"a pair in double page", made, true, true, {4, 5}, {}, "extract 4-5" + into, false},
      {"a pair recorded last page first", made, true, true, {6, 5}, {}, "extract 5-6" + into, false},
      {"a second page without double page: the first", made, true, false, {4, 5}, {}, "extract 4-4" + into, false},
      {"from the preview: its page, also in double page",
       made,
       true,
       true,
       {4, 5},
       {true, 7},
       "extract 7-7" + into,
       false},
      {"a folder that cannot be made", blocker + "/sub", true, false, {3, -1}, {}, "", true},
      {"a file in place of the folder", blocker, true, false, {3, -1}, {}, "", true},
      {"the extract item disabled: nothing", made, false, false, {3, -1}, {}, "", false},
  };
  OpenComic("comic.cbz");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(folder + "/quick");
    SetSlot(65, c.slot65);
    main.menuExtraerACarpeta.SetEnabled(c.enabled);
    main.menuDoublePage.SetChecked(c.doublePage);
    modMainStart::CurrentPage = c.shown;
    modProcessProgress::PreviewExtractPages = c.preview;
    modMainStart::ExtractOverwrite = false;
    const size_t boxes = host.MsgBoxes().size();
    if (!c.expected.empty()) ExpectExtractionWindow();
    if (c.refused) host.AnswerMsgBox(tk::vbOK);
    main.menuListFPExtraerDirect_click();
    EXPECT_EQ(TakeLog(), c.expected);
    EXPECT_EQ(std::filesystem::is_directory(made), !c.expected.empty());
    ASSERT_EQ(host.MsgBoxes().size(), boxes + (c.refused ? 1 : 0));
    if (c.refused) {
      EXPECT_EQ(host.MsgBoxes().back().prompt, "Check the folder selected");
      EXPECT_EQ(host.MsgBoxes().back().title, "Error");
      EXPECT_EQ(host.MsgBoxes().back().buttons, tk::vbExclamation);
    }
  }
}

// Improved pages are written as the window views them: the quick extraction's job and the
// creation's options dialog and job get the ASCII-art view and the colour improvement from the
// window's items, whatever an earlier job left.
TEST_F(CreateExtractTest, BothJobsTakeTheWindowsAsciiViewAndColourImprovement) {
  using modProcessProgress::JobView;
  const JobView views[] = {{}, {.ascii = true}, {.normalColour = true}, {.ascii = true, .normalColour = true}};
  OpenComic("comic.cbz");
  SetSlot(65, folder + "/quick");
  main.menuExtraerACarpeta.SetEnabled(true);
  modMainStart::CurrentPage = {2, -1};
  for (const JobView& view : views) {
    SCOPED_TRACE(std::string(view.ascii ? "ASCII art " : "") + (view.normalColour ? "colour improvement" : ""));
    main.menuToASCII.SetChecked(view.ascii);
    main.mnuNormColor.SetChecked(view.normalColour);
    JobView extracted{!view.ascii, !view.normalColour}, asked = extracted, created = extracted;
    modProcessProgress::JobPageView = extracted;
    host.OnModal<frmProgressExtract>([&extracted](frmProgressExtract& window) {
      extracted = modProcessProgress::JobPageView;
      modProcessProgress::ExtractJobPending = false;
      tk::Unload(window);
    });
    main.menuListFPExtraerDirect_click();
    EXPECT_EQ(extracted, view);

    modProcessProgress::JobPageView = {!view.ascii, !view.normalColour};
    AnswerSave(folder + "/made.cbz", mainwindow::kCbzFilter);
    options.during = [&asked] { asked = modProcessProgress::JobPageView; };
    ExpectOptionsDialog();
    host.OnModal<frmProgressCreateCb>([&created](frmProgressCreateCb& window) {
      created = modProcessProgress::JobPageView;
      tk::Unload(window);
    });
    main.menuCrearComprimido_Click();
    EXPECT_EQ(asked, view);
    EXPECT_EQ(created, view);
    TakeLog();
  }
  options.during = nullptr;
  modProcessProgress::JobPageView = {};
}

// A job's failed margin crop switches the setting off below the window: after the job the window's
// items follow the setting, and only then.
TEST_F(CreateExtractTest, AJobThatSwitchedMarginCroppingOffLeavesTheItemsUnticked) {
  OpenComic("comic.cbz");
  SetSlot(65, folder + "/quick");
  main.menuExtraerACarpeta.SetEnabled(true);
  modMainStart::CurrentPage = {2, -1};
  for (const bool cropFails : {false, true}) {
    SCOPED_TRACE(cropFails ? "the crop failed" : "the crop worked");
    const auto job = [cropFails](tk::Form& window) {
      if (cropFails) modMainStart::AppConfig.ChangeSetting(cfg::kReduceMarginSlot, "0");
      modProcessProgress::ExtractJobPending = false;
      tk::Unload(window);
    };
    main.mnuReduceMargin.SetChecked(false);
    main.mnuReduceMargin_Click();
    host.OnModal<frmProgressExtract>(job);
    main.menuListFPExtraerDirect_click();
    EXPECT_EQ(main.mnuReduceMargin.Checked(), !cropFails);

    main.mnuReduceMarginOnlyCb.SetChecked(false);
    main.mnuReduceMarginOnlyCb_Click();
    AnswerSave(folder + "/made.cbz", mainwindow::kCbzFilter);
    ExpectOptionsDialog();
    host.OnModal<frmProgressCreateCb>(job);
    main.menuCrearComprimido_Click();
    EXPECT_EQ(main.mnuReduceMarginOnlyCb.Checked(), !cropFails);
    EXPECT_FALSE(main.mnuReduceMargin.Checked());
    TakeLog();
  }
}

// The dialog stores the job or not; the progress window comes only for a stored one.
TEST_F(CreateExtractTest, TheExtractDialogsJobRunsInTheProgressWindowAndItsCancelRunsNothing) {
  OpenComic("comic.cbz");
  const std::string destination = folder + "/pages";
  host.OnModal<frmExtract>([](frmExtract& dialog) { dialog.cmdCancelar.SetValue(true); });
  main.menuExtraerACarpeta_Click();
  EXPECT_EQ(TakeLog(), "");

  host.OnModal<frmExtract>([&](frmExtract& dialog) {
    dialog.Text1.SetText(destination);
    dialog.Option2.SetValue(true);  // every page
    dialog.cmdAceptar.SetValue(true);
  });
  ExpectExtractionWindow();
  main.menuExtraerACarpeta_Click();
  EXPECT_EQ(TakeLog(), "extract 1-3 to " + destination);
  EXPECT_EQ(host.ModalsShown(), (std::vector<std::string>{"frmExtract", "frmExtract", "frmProgressExtract"}));
}

// What the window shows while a command's dialog or window is open, and afterwards, with a
// slideshow running and the pointer hidden.
TEST_F(CreateExtractTest, TheCreateCommandLetsTheSlideshowRunInItsFileDialogAndTheExtractCommandStopsIt) {
  frmResources& resources = tk::FormOf<frmResources>();
  const auto state = [&] {
    return std::string(main.menuAutoShow.Checked() ? "slideshow" : "no slideshow") +
           (resources.TimerAutoShow.Enabled() ? " ticking" : "") + (main.OLEDropMode() == 1 ? ", drops" : "") +
           (main.ImageVisible.MousePointer() == tk::vbArrow ? ", arrow" : "") +
           (resources.TimerCursorNull.Enabled() ? ", pointer hider" : "");
  };
  const auto note = [&](const char* where) { log.push_back(std::string(where) + ": " + state()); };
  host.during = [&] { note("save dialog"); };
  options.during = [&] { note("options"); };
  options.ok = false;
  modMainStart::OpenMode = modMainStart::OpenModes::Images;
  struct Case {
    const char* name;
    std::function<void()> arrangeAndRun;
    std::string during;
  };
  const Case cases[] = {
      {"create",
       [&] {
         AnswerSave(folder + "/new.cbz", 1);
         ExpectOptionsDialog();
         main.menuCrearComprimido_Click();
       },
       "save dialog: slideshow ticking, arrow, frmFileInfo \"new.cbz\" over frmMain, options: slideshow, arrow"},
      {"extract",
       [&] {
         host.OnModal<frmExtract>([&](frmExtract& dialog) {
           note("frmExtract");
           tk::Unload(dialog);
         });
         main.menuExtraerACarpeta_Click();
       },
       "frmExtract: no slideshow, arrow"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunSlideshowWithHiddenPointer(main);
    c.arrangeAndRun();
    EXPECT_EQ(TakeLog(), c.during);
    EXPECT_EQ(state(), "slideshow ticking, drops");
    EXPECT_EQ(main.ImageVisible.MousePointer(), tk::vbCustom);
  }
}

// The thumbnails window holds the guard while its extract item runs the command inside it: the
// command's end gives nothing back while the window is still open, and the window's end gives
// back the slideshow, the hand-off registration and the drops.
TEST_F(CreateExtractTest, AnExtractionFromTheThumbnailsKeepsTheirGuardUntilTheyClose) {
  frmResources& resources = tk::FormOf<frmResources>();
  const auto registered = [&] { return modEnqueueFromExplorer::ReadActiveWindowHandle() == main.hWnd(); };
  const auto state = [&] {
    return std::string(resources.TimerAutoShow.Enabled() ? "slideshow" : "no slideshow") +
           (registered() ? ", receiver" : "") + (main.OLEDropMode() == 1 ? ", drops" : "");
  };
  PlayWindow<frmPreview>(host, log, [&](frmPreview&) {
    modProcessProgress::PreviewExtractPages = {true, 2};
    main.menuListFPExtraerDirect_click();
    modProcessProgress::PreviewExtractPages = {};
    log.push_back("after the extraction: " + state());
  });
  OpenComic("comic.cbz");
  SetSlot(65, folder + "/pages");
  SetSlot(292, "1");
  main.menuExtraerACarpeta.SetEnabled(true);
  modMainStart::CurrentPage = {1, -1};
  modEnqueueFromExplorer::StoreActiveWindowHandleIfNone(main.hWnd());
  main.menuAutoShow.SetChecked(false);
  main.menuAutoShow_Click();
  ASSERT_EQ(state(), "slideshow, receiver, drops");
  ExpectExtractionWindow();

  main.mnuPreviews_Click();
  EXPECT_EQ(TakeLog(), "frmPreview over frmMain, extract 2-2 auto-close to " + folder +
                           "/pages replacing, after the extraction: no slideshow");
  EXPECT_EQ(state(), "slideshow, receiver, drops");
  EXPECT_TRUE(main.menuAutoShow.Checked());
}

}  // namespace
