// The caption and the overlays on the main window, and what it makes of the stages of a show.
#include <gtest/gtest.h>

#include <QImage>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "codecs/PictureFixtures.h"
#include "config/ConfigFiles.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "language/CLanguage.h"
#include "mainwindow/MainWindowFixture.h"
#include "platform/toolkit/Forms.h"
#include "platform/win32/LocaleInfo.h"
#include "support/TestFolders.h"
#include "ui/frmResources.h"
#include "viewer/modViewerState.h"

namespace {

// An archive Comic.cbz of 40 entries scans/001.jpg .. scans/040.jpg.
void OpenComic() {
  modMainStart::IFileList& pages = modMainStart::FileList();
  // The list is emptied first so that page n is item n - 1 whatever was listed before.
  pages.Clear();
  for (int i = 1; i <= 40; ++i) {
    std::string number = std::to_string(i);
    // Numbers are padded to three digits: 7 gets two zeros and becomes "007". The subtraction is
    // unsigned, so a number of more than three digits would wrap round; 40 pages stay well within
    // it.
    pages.AddItem("scans/" + std::string(3 - number.size(), '0') + number + ".jpg", -1);
  }
  pages.SetTag("/books/Comic.cbz");
  modMainStart::OpenMode = modMainStart::OpenModes::Archive;
  modMainStart::ArchiveKind = 1;
}

// The caption is made in two steps: GetFileNameCaption joins the names, then SetFrmMainCaption
// adds the page numbers, the page count and the zoom or LOADING. Both are given the same pages, so
// names and numbers must agree in order.
TEST_F(MainWindowTest, CaptionOfTheShownPages) {
  struct Case {
    const char* name;
    // A second page of -1 means that one page is shown alone.
    int16_t first, second;
    bool doublePage, rightToLeft;
    const char* slot81;
    double zoomX, zoomY, secondScale;
    bool loading;
    const char* caption;
  };
  // Right to left swaps the names and the numbers alike, 6 and 7 becoming "007.jpg-006.jpg
  // 7-6/40". Page 1 is captioned alone in double page even when a second page is passed. One
  // percentage is enough when the values match; zooms of 0.5 and 0.75 give "50% 75%", and a second
  // page scaled by 0.8 gives "100% 80%".
  const Case cases[] = {
      {"a page at 100 %", 12, -1, false, false, "1", 1, 1, 1, false, "Comic.cbz \\ 012.jpg  12/40 (100%)"},
      {"a pair right to left", 6, 7, true, true, "1", 1, 1, 1, false, "Comic.cbz \\ 007.jpg-006.jpg  7-6/40 (100%)"},
      {"a pair", 6, 7, true, false, "1", 1, 1, 1, false, "Comic.cbz \\ 006.jpg-007.jpg  6-7/40 (100%)"},
      {"page 1 stands alone", 1, 2, true, false, "1", 1, 1, 1, false, "Comic.cbz \\ 001.jpg  1/40 (100%)"},
      {"a stretched page", 3, -1, false, false, "1", 0.5, 0.75, 1, false, "Comic.cbz \\ 003.jpg  3/40 (50% 75%)"},
      {"a pair with a scaled page", 2, 3, true, false, "1", 1, 1, 0.8, false,
       "Comic.cbz \\ 002.jpg-003.jpg  2-3/40 (100% 80%)"},
      {"loading", 12, -1, false, false, "1", 1, 1, 1, true, "Comic.cbz \\ 012.jpg  12/40 (LOADING)"},
      {"a page shown alone in double page", 7, -1, true, false, "1", 1, 1, 1, false,
       "Comic.cbz \\ 007.jpg  7/40 (100%)"},
      {"a page shown alone in double page, loading", 7, -1, true, false, "1", 1, 1, 1, true,
       "Comic.cbz \\ 007.jpg  7/40 (LOADING)"},
  };
  frmMain& form = LoadMain();
  OpenComic();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The two menu items are inputs to the name as well as to the numbers, so they are set before
    // either call.
    form.menuDoublePage.SetChecked(c.doublePage);
    form.MenuMangaDoublePage.SetChecked(c.rightToLeft);
    SetSlot(81, c.slot81);
    viewer::ZoomFactor = {c.zoomX, c.zoomY};
    viewer::PageScaleFactors = {1, c.secondScale};
    const std::string name = form.GetFileNameCaption(c.first, c.second);
    form.SetFrmMainCaption(name, c.loading, c.first, c.second);
    EXPECT_EQ(form.Caption(), c.caption);
    EXPECT_EQ(form.m_sCaptionDate, "");
  }
}

TEST_F(MainWindowTest, CaptionNamesAsTheListersGiveThem) {
  frmMain& form = LoadMain();
  OpenComic();
  // The name begins with U+202E, the right-to-left override, which would make "gpj.exe" read as
  // "exe.jpg" on screen. The caption must come out without it, while the accented letter of the
  // next name is kept. Positions 0 and 1 put the two names in front, as pages 1 and 2.
  modMainStart::FileList().AddItem("scans/\xE2\x80\xAEgpj.exe", 0);
  modMainStart::FileList().AddItem("scans/Caf\xC3\xA9.jpg", 1);
  EXPECT_EQ(form.GetFileNameCaption(1, -1), "Comic.cbz \\ gpj.exe");
  EXPECT_EQ(form.GetFileNameCaption(2, -1), "Comic.cbz \\ Caf\xC3\xA9.jpg");
  modMainStart::OpenMode = modMainStart::OpenModes::Pdf;
  modMainStart::SourceDocumentPath = "/books/Manual.pdf";
  form.menuDoublePage.SetChecked(true);
  SetSlot(81, "0");
  // In a PDF both pages belong to one document, so the caption repeats the document's name instead
  // of naming converted pages.
  EXPECT_EQ(form.GetFileNameCaption(2, 3), "Manual.pdf-Manual.pdf");
  modMainStart::OpenMode = modMainStart::OpenModes::Nothing;
  // With nothing open the name is empty, although the list still holds pages.
  EXPECT_EQ(form.GetFileNameCaption(2, -1), "");
}

// The local time `parts` stands for, as a file's modification time.
void SetFileTime(const std::string& path, const platform::DateTimeParts& parts) {
  std::tm local{};
  // std::tm counts years from 1900 and months from 0, so March 2020 is stored as 120 and 2.
  local.tm_year = parts.year - 1900, local.tm_mon = parts.month - 1, local.tm_mday = parts.day;
  local.tm_hour = parts.hour, local.tm_min = parts.minute, local.tm_sec = parts.second;
  // With -1 mktime works out itself whether summer time applies on that date; a fixed value could
  // shift the file's time by an hour.
  local.tm_isdst = -1;
  const auto when = std::chrono::system_clock::from_time_t(std::mktime(&local));
  // last_write_time takes a time of the file clock, whose epoch may differ from the system
  // clock's, hence the conversion.
  std::filesystem::last_write_time(path, std::chrono::file_clock::from_sys(when));
}

// How the caption shows a date: the user's short date and the time to the minute.
std::string Shown(const platform::DateTimeParts& parts) {
  // The format has no seconds, which is why the expected dates can be written with 0 seconds
  // although the photo was taken at 09:30:05 and the files are dated 10:11:12.
  return platform::FormatDateTime(parts, modMainStart::GetShortDateFormat("HH:mm"));
}

TEST_F(MainWindowTest, ImageListsCaptionTheDatePhotosWereTaken) {
  const std::string folder = pmtest::FreshFolder();
  const platform::DateTimeParts fileTime{2020, 3, 4, 10, 11, 12};
  const QImage picture = pictest::Sample(8, 8);
  const std::string photo = folder + "/photo.jpg";
  pmtest::WriteFile(photo, pictest::Jpeg(picture, {.exifBlock = pictest::PhotoExifBlock(1, "2019:07:14 09:30:05")}));
  const std::string plain = folder + "/plain.jpg";
  pmtest::WriteFile(plain, pictest::Jpeg(picture));
  // Both files get the same time, so a 2019 date for the photo can only come from its EXIF block.
  // The third page, gone.jpg, is listed but never written.
  for (const std::string& path : {photo, plain}) SetFileTime(path, fileTime);
  frmMain& form = LoadMain();
  modMainStart::IFileList& pages = modMainStart::FileList();
  for (const std::string& path : {photo, plain, folder + "/gone.jpg"}) pages.AddItem(path, -1);
  modMainStart::OpenMode = modMainStart::OpenModes::Images;

  struct Case {
    const char* name;
    int16_t first, second;
    const char* caption;
    std::string date;
  };
  // The date text starts with four spaces even when no date follows, as for the missing file. A
  // pair joins its two dates with a slash, in the order of the pages.
  const Case cases[] = {
      {"the date taken wins over the file's time", 1, -1, "photo.jpg", "    " + Shown({2019, 7, 14, 9, 30, 0})},
      {"without EXIF the file's time", 2, -1, "plain.jpg", "    " + Shown({2020, 3, 4, 10, 11, 0})},
      {"a missing file has no date", 3, -1, "gone.jpg", "    "},
      {"a pair, each page its own date", 1, 2, "photo.jpg-plain.jpg",
       "    " + Shown({2019, 7, 14, 9, 30, 0}) + " / " + Shown({2020, 3, 4, 10, 11, 0})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    form.menuDoublePage.SetChecked(c.second != -1);
    SetSlot(81, "0");
    EXPECT_EQ(form.GetFileNameCaption(c.first, c.second), c.caption);
    // The date is a side result of the GetFileNameCaption call above; the function returns the
    // names alone.
    EXPECT_EQ(form.m_sCaptionDate, c.date);
  }
}

TEST_F(MainWindowTest, FullScreenLeavesTheCaptionToTheOverlays) {
  frmMain& form = LoadMain();
  OpenComic();
  modMainStart::CurrentPage = {7, -1};
  form.SetCaption("kept");
  form.m_bFullScreen = true;
  form.SetFrmMainCaption("Comic.cbz \\ 007.jpg", false, 7, -1);
  EXPECT_EQ(form.Caption(), "kept");
  form.SetFullScreenNumeroImagen(false);
  // The page number is padded to the width of the page count: with 40 pages, 7 becomes "07".
  EXPECT_EQ(form.lblNumeroImagen.Caption(), " 07/40 ");
  // Setting the overlay's text and place does not show it; its visibility is decided elsewhere.
  EXPECT_FALSE(form.pctNumeroImagen.Visible());
  EXPECT_EQ(form.pctNumeroImagen.Width(), form.lblNumeroImagen.Width());
  // The overlay ends where the scroll bar begins, and its position is relative to pctImageVisible.
  // With the bar at 1000, a width of 60 and the picture area at 10, Left would be 930.
  EXPECT_EQ(form.pctNumeroImagen.Left(),
            form.VScroll1.Left() - form.pctNumeroImagen.Width() - form.pctImageVisible.Left());
  form.SetFullScreenNumeroImagen(true);
  EXPECT_EQ(form.lblNumeroImagen.Caption(), " LOADING ");
}

TEST_F(MainWindowTest, LoadingOverlayOnlyInFullScreenWhenAskedAndOnce) {
  struct Case {
    const char* name;
    bool fullScreen;
    const char* slot296;
    bool shown;
  };
  const Case cases[] = {
      {"full screen, asked", true, "1", true},
      {"full screen, not asked", true, "0", false},
      {"in a window", false, "1", false},
  };
  frmMain& form = LoadMain();
  OpenComic();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    form.m_bFullScreen = c.fullScreen;
    SetSlot(296, c.slot296);
    // Each case starts with the overlay hidden, since a visible one would be left as it is and
    // hide a failure.
    form.pctLoading.SetVisible(false);
    form.SetFrmMainCaption("x", true, 1, -1);
    EXPECT_EQ(form.pctLoading.Visible(), c.shown);
    if (!c.shown) continue;
    EXPECT_EQ(form.lblLoading.Caption(), " LOADING ");
    EXPECT_EQ(form.pctLoading.Width(), form.lblLoading.Width());
    // Shown once: a second loading call leaves it as it is.
    form.lblLoading.SetCaption("untouched");
    form.SetFrmMainCaption("x", true, 1, -1);
    EXPECT_EQ(form.lblLoading.Caption(), "untouched");
    EXPECT_TRUE(form.pctLoading.Visible());
    form.SetFrmMainCaption("x", false, 1, -1);
    EXPECT_FALSE(form.pctLoading.Visible());
  }
}

TEST_F(MainWindowTest, PageNumberOverlayCommands) {
  frmMain& form = LoadMain();
  tk::TimerControl& hider = tk::FormOf<frmResources>().timerAutoHidePagFullSc;
  form.m_bFullScreen = true;
  // Each step runs a menu command through a member pointer. Slot 27 then holds "0" for no page
  // number, "1" for a lasting one and "2" for one that the timer hides again, so the timer runs
  // for "2" alone.
  struct Step {
    void (frmMain::*command)();
    const char* slot27;
    bool overlayShown;
    bool hiderOn;
  };
  const Step steps[] = {
      {&frmMain::menuVerNumeroPagAuto_Click, "2", true, true},
      {&frmMain::menuVerNumeroPagYes_Click, "1", true, false},
      {&frmMain::menuVerNumeroPagNo_Click, "0", false, false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.slot27);
    (form.*step.command)();
    EXPECT_EQ(Slot(27), step.slot27);
    EXPECT_TRUE(modMainStart::AppConfig.ConfigDirty[27]);
    EXPECT_EQ(form.pctNumeroImagen.Visible(), step.overlayShown);
    EXPECT_EQ(hider.Enabled(), step.hiderOn);
    // The three items act as one choice: exactly the one matching the slot is checked after every
    // step.
    EXPECT_EQ(form.menuVerNumeroPagNo.Checked(), std::string(step.slot27) == "0");
    EXPECT_EQ(form.menuVerNumeroPagYes.Checked(), std::string(step.slot27) == "1");
    EXPECT_EQ(form.menuVerNumeroPagAuto.Checked(), std::string(step.slot27) == "2");
  }
}

TEST_F(MainWindowTest, LoadingOverlayOptionIsWrittenAtOnce) {
  const std::string path = pmtest::FreshFolder() + "/pelmorad.cfg";
  pmtest::WriteFile(path, configtest::ConfigText({{296, "0"}}));
  // Binding AppConfig to a file in a fresh folder makes the click's write land there, where the
  // test can read it back.
  configtest::Bind(modMainStart::AppConfig, path);
  SetSlot(296, "0");
  frmMain& form = LoadMain();
  ASSERT_FALSE(form.mnuFullLoading.Checked());
  form.mnuFullLoading_Click();
  EXPECT_TRUE(form.mnuFullLoading.Checked());
  EXPECT_EQ(configtest::FileSlots(path)[296], "1");
  form.mnuFullLoading_Click();
  EXPECT_EQ(configtest::FileSlots(path)[296], "0");
  // Nothing is left marked as unsaved, since each click has already written the option.
  EXPECT_FALSE(modMainStart::AppConfig.ConfigChanged);
}

// What a show reports, applied: the list follows at once, the caption names the pages while they
// load and keeps that name when the show settles, and a show with nothing shown puts it back.
TEST_F(MainWindowTest, TheCaptionAndTheListFollowTheStagesOfAShow) {
  using Stage = viewer::PagesNotice::Stage;
  frmMain& form = LoadMain();
  OpenComic();
  form.FP_CargarListBox();
  // Gives the selected rows counted from 1, so they compare directly with page numbers. Returning
  // all of them also catches an old row that stayed selected.
  const auto selected = [&form] {
    std::vector<int> rows;
    for (int i = 0; i < form.List_FP.ListCount(); ++i)
      if (form.List_FP.Selected(i)) rows.push_back(i + 1);
    return rows;
  };
  form.SetCaption("kept");
  form.Notice({.stage = Stage::Chosen, .first = 12});
  EXPECT_EQ(selected(), std::vector<int>{12});
  // Choosing a page moves the selection alone; the caption changes when loading starts.
  EXPECT_EQ(form.Caption(), "kept");
  form.Notice({.stage = Stage::Loading, .first = 12});
  EXPECT_EQ(form.Caption(), "Comic.cbz \\ 012.jpg  12/40 (LOADING)");
  // The caption from before the loading stage comes back, so it has to be remembered when that
  // stage begins.
  form.Notice({.stage = Stage::Abandoned});
  EXPECT_EQ(form.Caption(), "kept");
  form.pctLoading.SetVisible(true);
  form.Notice({.stage = Stage::NotLoaded, .first = 3});
  EXPECT_EQ(selected(), std::vector<int>{3});
  EXPECT_FALSE(form.pctLoading.Visible());

  // Page 1 leaves the list while page 12 loads: the settled caption names it under its new number.
  form.Notice({.stage = Stage::Chosen, .first = 12});
  form.Notice({.stage = Stage::Loading, .first = 12});
  // Item 0 is page 1, so 012.jpg moves from page 12 to page 11 of 39. Refilling the list box is
  // needed as well, or its rows would no longer match the page numbers.
  modMainStart::FileList().RemoveItem(0);
  form.FP_CargarListBox();
  form.Notice({.stage = Stage::Shown, .first = 11});
  form.Notice({.stage = Stage::Settled, .first = 11});
  // The name is the one kept from the loading stage, while the number and the count are taken
  // anew. Looking the name up again under the old number 12 would give 013.jpg.
  EXPECT_EQ(form.Caption(), "Comic.cbz \\ 012.jpg  11/39 (100%)");
  EXPECT_EQ(selected(), std::vector<int>{11});
}

TEST_F(MainWindowTest, ASettledShowGivesTheFocusOnlyWhenAskedToAnEnabledBoxOutsideAWorker) {
  struct Case {
    const char* name;
    bool asked, boxEnabled, worker;
    bool focused;
  };
  const Case cases[] = {
      {"asked", true, true, false, true},
      {"not asked", false, true, false, false},
      {"the focus box disabled", true, false, false, false},
      {"a worker process", true, true, true, false},
  };
  frmMain& form = LoadMain();
  OpenComic();
  form.Show();
  int focused = 0;
  form.cmdHaveFocus.GotFocus = [&focused] { ++focused; };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The focus is moved away before each case, because a box that already had it would not report
    // GotFocus again. The counter is cleared afterwards so that it covers the notice alone.
    form.pctImageVisible.SetFocus();
    focused = 0;
    form.cmdHaveFocus.SetEnabled(c.boxEnabled);
    modMainStart::WorkerMode = c.worker;
    form.Notice({.stage = viewer::PagesNotice::Stage::Settled, .first = 5, .takeFocus = c.asked});
    EXPECT_EQ(focused > 0, c.focused);
  }
  // WorkerMode is shared by the whole process, so it is put back for the tests that follow.
  modMainStart::WorkerMode = false;
}

// Whether turned pages may be saved is asked again for the shown pages.
TEST_F(MainWindowTest, ThePreviousCommandAndSaveTurnedFollowTheShownPage) {
  struct Case {
    const char* name;
    int16_t page;
    modMainStart::OpenModes openMode;
    bool presentation;
    bool previous, saveTurned;
  };
  // Page 1 has a previous page only in an image list or a looping presentation. Saving turned
  // pages is offered for the image list alone, although the page is turned in every case.
  const Case cases[] = {
      {"page 1 of a converted document", 1, modMainStart::OpenModes::Pdf, false, false, false},
      {"page 2", 2, modMainStart::OpenModes::Pdf, false, true, false},
      {"page 1 of an image list", 1, modMainStart::OpenModes::Images, false, true, true},
      {"page 1 of a looping presentation", 1, modMainStart::OpenModes::Pdf, true, true, false},
  };
  frmMain& form = LoadMain();
  OpenComic();
  // The first page is turned a quarter, so that there is something to save; with no turn the save
  // command would have no reason to be enabled.
  viewer::CurrentPageRotation = {PageRotation::QuarterClockwise, PageRotation::None};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    modMainStart::OpenMode = c.openMode;
    modMainStart::PresentationFlags[0] = c.presentation;
    modMainStart::CurrentPage = {c.page, -1};
    // Each command starts in the opposite state, so a notice that left it untouched would fail the
    // check.
    form.MenuAnterior.SetEnabled(!c.previous);
    form.cmdAnt.SetEnabled(!c.previous);
    form.menuGuardarGirada.SetEnabled(!c.saveTurned);
    form.Notice({.stage = viewer::PagesNotice::Stage::Shown, .first = c.page});
    EXPECT_EQ(form.MenuAnterior.Enabled(), c.previous);
    EXPECT_EQ(form.cmdAnt.Enabled(), c.previous);
    EXPECT_EQ(form.menuGuardarGirada.Enabled(), c.saveTurned);
  }
  modMainStart::PresentationFlags[0] = false;
}

TEST_F(MainWindowTest, TheFullScreenPageNumberFollowsItsSettingWhenPagesAreShown) {
  struct Case {
    const char* setting;
    bool fullScreen, settingsDialog;
    bool shown, hiderRuns;
  };
  // An open settings dialog keeps the number hidden even with setting "2", and outside full screen
  // setting "1" shows nothing either.
  const Case cases[] = {{"0", true, false, false, false},
                        {"1", true, false, true, false},
                        {"2", true, false, true, true},
                        {"2", true, true, false, false},
                        {"1", false, false, false, false}};
  frmMain& form = LoadMain();
  OpenComic();
  tk::TimerControl& hider = tk::FormOf<frmResources>().timerAutoHidePagFullSc;
  hider.SetInterval(1500);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.setting) + (c.fullScreen ? "" : " in a window") +
                 (c.settingsDialog ? " with a settings dialog" : ""));
    SetSlot(27, c.setting);
    form.m_bFullScreen = c.fullScreen;
    modMainStart::SettingsDialogOpen = c.settingsDialog;
    // Overlay and timer both start off, so wherever a case expects one on, the notice must have
    // turned it on.
    form.pctNumeroImagen.SetVisible(false);
    hider.SetEnabled(false);
    form.Notice({.stage = viewer::PagesNotice::Stage::Shown, .first = 2});
    EXPECT_EQ(form.pctNumeroImagen.Visible(), c.shown);
    EXPECT_EQ(hider.Enabled(), c.hiderRuns);
  }
  modMainStart::SettingsDialogOpen = false;
}

TEST_F(MainWindowTest, AnArchiveGoneStopsARunningSlideshowOnly) {
  frmMain& form = LoadMain();
  tk::TimerControl& slideshow = tk::FormOf<frmResources>().TimerAutoShow;
  // The second round makes sure that the notice does not act as a toggle: a slideshow that was
  // already stopped must not be started by it.
  for (bool running : {true, false}) {
    SCOPED_TRACE(running ? "running" : "stopped");
    form.menuAutoShow.SetChecked(running);
    slideshow.SetEnabled(running);
    form.Notice({.stage = viewer::PagesNotice::Stage::ArchiveGone});
    EXPECT_FALSE(form.menuAutoShow.Checked());
    EXPECT_FALSE(slideshow.Enabled());
  }
}

}  // namespace
