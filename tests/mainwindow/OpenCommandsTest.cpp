// The main window's open commands with the openers recorded: what each command passes to OpenPath
// and OpenFolder, its dialogs' start folders and the settings it stores, drops, the frame around
// every dialog and window, the thumbnails' boss key, the print command, the two toggles, the
// clipboard copy and the name-order test.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "containers/jobs/modProcessProgress.h"
#include "core/modMainStartState.h"
#include "exports/frmToVideo.h"
#include "mainwindow/OpenCommandsFixture.h"
#include "manager/frmSearchCb.h"
#include "platform/printing/RecordingPrinter.h"
#include "platform/toolkit/EventLoop.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/Input.h"
#include "printing/frmPrint.h"
#include "printing/modPrint.h"
#include "slideshow/frmPreview.h"
#include "support/OpenModes.h"
#include "support/ScopedPathOpener.h"
#include "support/TestFolders.h"
#include "ui/frmResources.h"
#include "viewer/modViewerState.h"

namespace {

using pmtest::kArchive, pmtest::kImages, pmtest::kNothing;

using Command = void (frmMain::*)();

// The window's state while a command's dialog or window is open.
struct Seen {
  // The first five fields are read at the moment the dialog or window is open; the last is filled
  // in later by a deferred event.
  bool dropsTaken = false, arrow = false, cursorHider = false, slideshowTimer = false, slideshowOn = false;
  // Events let run while the window was disabled (after a system dialog).
  bool pumpedWhileDisabled = false;
  bool operator==(const Seen&) const = default;
};

// GoogleTest finds this by its name and parameters and uses it to print a Seen in a failure
// message, in place of raw bytes.
void PrintTo(const Seen& s, std::ostream* out) {
  *out << "drops " << s.dropsTaken << ", arrow " << s.arrow << ", pointer hider " << s.cursorHider
       << ", slideshow timer " << s.slideshowTimer << ", slideshow " << s.slideshowOn << ", pumped while disabled "
       << s.pumpedWhileDisabled;
}

// Each case queues the dialog answer or window it needs, runs one command and compares the whole
// log, so an opener call too many fails as well as a wrong one. In the entries, source 2 goes with
// the path that is shown and 1 with those put in the queue before it.
TEST_F(OpenCommandsTest, EachCommandPassesItsPathsToTheOpener) {
  // Both video commands open the same window and differ in this global, so it is read while the
  // window is open.
  const std::function<void(frmToVideo&)> noteVideoMode = [this](frmToVideo&) {
    log.push_back(modMainStart::VideoCreateMode ? "create" : "extract");
  };
  struct Case {
    const char* name;
    modMainStart::OpenModes openMode;
    std::function<void()> arrange;
    Command command;
    std::string expected;
    std::vector<std::pair<int, std::string>> stored;
  };
  const std::string comic = ComicAtPage("saga.cbz", 7);
  const std::string a = File("a.jpg"), b = File("b.jpg"), c = File("c.jpg"), pdf = File("book.pdf");
  const Case cases[] = {
      {"a comic opens at its remembered page",
       kNothing,
       [&] { AnswerFiles({comic}); },
       &frmMain::MenuAbrirComprimido_Click,
       "OpenPath " + comic + " T F 2 7 F",
       {}},
      {"one image shows at once; its folder is remembered",
       kNothing,
       [&] { AnswerFiles({a}); },
       &frmMain::MenuUnaImagen_Click,
       "OpenPath " + a + " T F 2 1 F",
       {{3, folder + "/"}}},
      {"three images while images are open: two queued, the last shows",
       kImages,
       [&] {
         // With several files the folder is stored without a closing slash, while a single choice
         // leaves one at the end.
         AnswerFiles({a, b, c});
       },
       &frmMain::MenuUnaImagen_Click,
       "OpenPath " + a + " T F 1 1 F, OpenPath " + b + " T F 1 1 F, OpenPath " + c + " T F 2 1 F",
       {{3, folder}}},
      {"a PDF opens at page 1; its folder is remembered",
       kNothing,
       [&] { AnswerFiles({pdf}); },
       &frmMain::MenuAbrirPDF_Click,
       "OpenPath " + pdf + " T F 2 1 F",
       {{42, folder + "/"}}},
      {"the comic manager's choice opens at its remembered page",
       kArchive,
       [&] { PlayWindow<frmSearchCb>([&](frmSearchCb&) { main.m_sOpenFileSearched = comic; }); },
       &frmMain::menuSearch_Click,
       "frmSearchCb over frmMain, OpenPath " + comic + " T F 2 7 F",
       {}},
      {"the comic manager closed without a choice",
       kArchive,
       [&] { PlayWindow<frmSearchCb>(); },
       &frmMain::menuSearch_Click,
       "frmSearchCb over frmMain",
       {}},
      {"the video's frames",
       kNothing,
       [&] { PlayWindow<frmToVideo>(noteVideoMode); },
       &frmMain::MenuAbrirVideo_Click,
       "frmToVideo over frmMain, extract",
       {}},
      {"a video of the pages",
       kArchive,
       [&] { PlayWindow<frmToVideo>(noteVideoMode); },
       &frmMain::menuCrearVideo_Click,
       "frmToVideo over frmMain, create",
       {}},
      {"a cancelled dialog opens and stores nothing",
       kNothing,
       [&] { AnswerFiles({}); },
       &frmMain::MenuUnaImagen_Click,
       "",
       {{3, ""}}},
  };
  // Inside the loop c is the case and hides the path of c.jpg. The functions in the table were
  // made before and still refer to the path.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Emptied before each case, so that a folder found there afterwards was stored by this
    // command, and an empty text after a cancel means nothing was.
    for (int slot : {3, 42}) SetSlot(slot, "");
    ClearDirty();
    modMainStart::OpenMode = c.openMode;
    // The comic manager hands its choice over in this member, so a path left from an earlier case
    // would look like a choice.
    main.m_sOpenFileSearched.clear();
    c.arrange();
    (main.*c.command)();
    EXPECT_EQ(TakeLog(), c.expected);
    for (const auto& [slot, text] : c.stored) EXPECT_EQ(Slot(slot), text) << "slot " << slot;
    EXPECT_FALSE(modMainStart::DropInProgress);
  }
}

// Slot 4 gives the start folder for comics, 3 for images and 42 for PDFs, and 2 is the images'
// second choice. Slot 78 at 1 leaves the start folder empty for the comic and image dialogs, and
// the comic dialog starts on the filter number in slot 76.
TEST_F(OpenCommandsTest, DialogsCarryTheirTitlesFiltersAndStartFolders) {
  const std::string comics = pmtest::FreshFolder("comics"), pictures = pmtest::FreshFolder("pictures"),
                    folders = pmtest::FreshFolder("folders"), pdfs = pmtest::FreshFolder("pdfs");
  SetSlot(2, folders);
  SetSlot(3, pictures);
  SetSlot(4, comics);
  SetSlot(42, pdfs);
  SetSlot(76, "3");
  struct Case {
    const char* name;
    const char* noStartFolders;  // setting 78
    Command command;
    std::string title, folder;
    int filterIndex;
    bool several;
  };
  const Case cases[] = {
      {"comic", "0", &frmMain::MenuAbrirComprimido_Click, "Open comic cb* file or zip/rar/7z/tar", comics, 3, false},
      {"comic, earlier folders not offered", "1", &frmMain::MenuAbrirComprimido_Click,
       "Open comic cb* file or zip/rar/7z/tar", "", 3, false},
      {"images", "0", &frmMain::MenuUnaImagen_Click, "Open image file", pictures, 1, true},
      {"images, earlier folders not offered", "1", &frmMain::MenuUnaImagen_Click, "Open image file", "", 1, true},
      {"PDF", "0", &frmMain::MenuAbrirPDF_Click, "Open images from a PDF (Beta)", pdfs, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetSlot(78, c.noStartFolders);
    // Each dialog is cancelled, so the commands store no new folder and the later cases find the
    // slots as set above.
    AnswerFiles({});
    (main.*c.command)();
    const tk::FileDialogRequest& asked = host.FileRequests().back();
    EXPECT_EQ(asked.title, c.title);
    EXPECT_EQ(asked.initialFolder, c.folder);
    EXPECT_EQ(asked.filterIndex, c.filterIndex);
    EXPECT_EQ(asked.multiSelect, c.several);
    EXPECT_TRUE(asked.fileMustExist);
    EXPECT_EQ(asked.owner, &main);
  }
  using Filters = std::vector<std::pair<std::string, std::string>>;
  // Requests are numbered in the order of the cases: 0 and 1 comic, 2 and 3 images, 4 PDF. A case
  // put in between shifts these numbers.
  const std::vector<tk::FileDialogRequest>& requests = host.FileRequests();
  EXPECT_EQ(
      requests[0].filters,
      (Filters{{"*.cbr;*.cbz;*.cb7;*.cbt;*.rar;*.zip;*.7z;*.tar", "*.cbr;*.cbz;*.cb7;*.cbt;*.rar;*.zip;*.7z;*.tar"},
               {"*.cbr;*.cbz;*.cb7;*.cbt", "*.cbr;*.cbz;*.cb7;*.cbt"},
               {"*.rar;*.zip;*.7z;*.tar", "*.rar;*.zip;*.7z;*.tar"},
               {"All files(*.*)", "*.*"}}));
  EXPECT_EQ(requests[2].filters, (Filters{{"*jpg;*.jpeg;*bmp;*.png;*.webp;*.tif;*.gif;*.heif;*.heic",
                                           "*.jpg;*.jpeg;*.bmp;*.png;*.webp;*.tif;*.gif;*.jfif;*.heif;*heic"}}));
  EXPECT_EQ(requests[4].filters, (Filters{{"*.pdf", "*.pdf"}}));

  // The images' second choice is the folder last opened as a folder; a missing folder is none.
  SetSlot(78, "0");
  // Slot 3 names a folder that does not exist, so the dialog starts in slot 2's folder. The PDF
  // command below has no second choice and starts with an empty one.
  SetSlot(3, folder + "/gone");
  AnswerFiles({});
  main.MenuUnaImagen_Click();
  EXPECT_EQ(host.FileRequests().back().initialFolder, folders);
  SetSlot(42, folder + "/gone");
  AnswerFiles({});
  main.MenuAbrirPDF_Click();
  EXPECT_EQ(host.FileRequests().back().initialFolder, "");
}

// Starting from 2, a cancel with filter 3 keeps 2, a confirmed 3 is stored and marked as changed,
// and a confirmed 2 leaves the slot unmarked.
TEST_F(OpenCommandsTest, TheComicFilterIsStoredWhenAConfirmedChoiceChangedIt) {
  const std::string comic = File("a.cbz");
  struct Case {
    const char* name;
    std::vector<std::string> chosen;
    int filterIndex;
    std::string stored;
    bool changed;
  };
  const Case cases[] = {
      {"cancelled after another filter was chosen", {}, 3, "2", false},
      {"confirmed with filter 3", {comic}, 3, "3", true},
      {"confirmed with the filter it opened with", {comic}, 2, "2", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Put back for each case, because the confirmed filter 3 would otherwise be the starting
    // filter of the next one.
    SetSlot(76, "2");
    ClearDirty();
    AnswerFiles(c.chosen, c.filterIndex);
    main.MenuAbrirComprimido_Click();
    EXPECT_EQ(host.FileRequests().back().filterIndex, 2);
    EXPECT_EQ(Slot(76), c.stored);
    EXPECT_EQ(modMainStart::AppConfig.ConfigDirty[76], c.changed);
    TakeLog();
  }
}

// The picker comes again at a folder without images until it is cancelled; the sub-folder box
// follows setting 243 and stores it.
TEST_F(OpenCommandsTest, TheFolderCommandAsksAgainUntilAFolderHasImagesOrItIsCancelled) {
  const std::string empty = pmtest::FreshFolder("empty"), pictures = pmtest::FreshFolder("pictures"),
                    earlier = pmtest::FreshFolder("earlier"), chosen = pmtest::FreshFolder("chosen");
  SetSlot(2, earlier);
  SetSlot(3, pictures);
  SetSlot(243, "1");
  // The opener's answers: no images in the first folder, images in the second. The first answer
  // makes the command show the picker again, the second ends it.
  folderAnswers = {false, true};
  // The last value is the sub-folder box. It is left ticked for the first folder, which is read
  // with T, and cleared for the second, which is read with F; slot 243 goes from 1 to 0 on the
  // way.
  host.AnswerFolder({true, empty, true});
  host.AnswerFolder({true, pictures, false});
  main.MenuDirectorio_Click();
  // The box's state is stored before the folder opens, so the second folder is read alone.
  EXPECT_EQ(TakeLog(), "OpenFolder " + empty + " \"\" T F 2, OpenFolder " + pictures + " \"\" F F 2");
  ASSERT_EQ(host.FolderRequests().size(), 2u);
  EXPECT_EQ(host.FolderRequests()[0].initialFolder, earlier);
  EXPECT_EQ(host.FolderRequests()[0].title, "Select folder which contains the image files");
  EXPECT_EQ(host.FolderRequests()[0].checkBoxCaption, "Open folder and subfolders");
  EXPECT_TRUE(host.FolderRequests()[0].checkBoxValue);
  EXPECT_EQ(host.FolderRequests()[1].initialFolder, empty);
  EXPECT_EQ(Slot(243), "0");

  // Earlier folders not offered: the images' folder all the same; a cancel ends at once.
  SetSlot(78, "1");
  folderAnswers = {false};
  host.AnswerFolder({true, chosen, false});
  host.AnswerFolder({});
  main.MenuDirectorio_Click();
  EXPECT_EQ(TakeLog(), "OpenFolder " + chosen + " \"\" F F 2");
  EXPECT_EQ(host.FolderRequests()[2].initialFolder, pictures);
  // The box follows the 0 that the first command stored in slot 243.
  EXPECT_FALSE(host.FolderRequests()[2].checkBoxValue);
  EXPECT_EQ(host.FolderRequests()[3].initialFolder, chosen);
}

// What the frame leaves while a command's dialog or window is open, and what comes back after,
// with a slideshow running and the pointer hidden.
TEST_F(OpenCommandsTest, TheFrameAroundEachCommandsDialogOrWindow) {
  struct Case {
    const char* name;
    std::function<void()> arrange;
    Command command;
    Seen during;
  };
  frmResources& resources = tk::FormOf<frmResources>();
  Seen seen;
  // Run while a dialog or window is open. The deferred part runs when events are next let through:
  // if that happens while the main window is still disabled, the last field turns true, and if it
  // first happens at DoEvents in the loop it stays false.
  const std::function<void()> note = [&] {
    seen = {main.OLEDropMode() == 1,
            main.ImageVisible.MousePointer() == tk::vbArrow,
            resources.TimerCursorNull.Enabled(),
            resources.TimerAutoShow.Enabled(),
            main.menuAutoShow.Checked(),
            false};
    tk::PostDeferred([&] { seen.pumpedWhileDisabled = !main.Enabled(); });
  };
  host.during = note;
  const auto cancel = [this] { AnswerFiles({}); };
  // Another part's window notes the state while it is open.
  const auto noted = [&](auto& /*window*/) { note(); };
  // The values are in the order of Seen. The comic, image and folder dialogs stop drops and the
  // pointer hider but let the slideshow run on; another part's window also stops its timer and
  // leaves the tick; thumbnails clear the tick too. The PDF command shows no arrow and leaves the
  // hider running.
  const Case cases[] = {
      {"comic: file dialog", cancel, &frmMain::MenuAbrirComprimido_Click, {false, true, false, true, true, true}},
      {"images: file dialog", cancel, &frmMain::MenuUnaImagen_Click, {false, true, false, true, true, true}},
      {"folder: picker",
       [this] { host.AnswerFolder({}); },
       &frmMain::MenuDirectorio_Click,
       {false, true, false, true, true, false}},
      {"PDF: file dialog, the pointer left alone",
       cancel,
       &frmMain::MenuAbrirPDF_Click,
       {false, false, true, true, true, true}},
      {"video frames: another part's window",
       [&] { PlayWindow<frmToVideo>(noted); },
       &frmMain::MenuAbrirVideo_Click,
       {false, true, false, false, true, false}},
      {"video of the pages",
       [&] { PlayWindow<frmToVideo>(noted); },
       &frmMain::menuCrearVideo_Click,
       {false, true, false, false, true, false}},
      {"comic manager",
       [&] { PlayWindow<frmSearchCb>(noted); },
       &frmMain::menuSearch_Click,
       {false, true, false, false, true, false}},
      {"thumbnails: the slideshow is switched off",
       [&] { PlayWindow<frmPreview>(noted); },
       &frmMain::mnuPreviews_Click,
       {false, true, false, false, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Started again for each case, since the hider stays off after a command that showed the
    // arrow.
    RunSlideshowWithHiddenPointer(main);
    // Cleared, so that a command that opened nothing cannot pass on the values of the case before.
    seen = {};
    c.arrange();
    (main.*c.command)();
    // Lets a deferred note that has not run yet run now, before the values are compared and before
    // the next case.
    tk::DoEvents();
    EXPECT_EQ(seen, c.during);
    EXPECT_TRUE(main.menuAutoShow.Checked());
    EXPECT_TRUE(resources.TimerAutoShow.Enabled());
    EXPECT_EQ(main.ImageVisible.MousePointer(), tk::vbCustom);
    // The custom pointer comes back in each case, but its hider does not start again by itself
    // after an arrow; for the PDF command, which left the pointer alone, it is still running.
    EXPECT_EQ(resources.TimerCursorNull.Enabled(), !c.during.arrow);
    EXPECT_EQ(main.OLEDropMode(), 1);
    EXPECT_EQ(main.ScaleMode(), tk::vbTwips);
    TakeLog();
  }
}

// The splash window opens it through the main window.
TEST_F(OpenCommandsTest, TheSplashReachesTheComicManager) {
  PlayWindow<frmSearchCb>();
  app::MainWindowSplashHooks().menuSearch_Click();
  EXPECT_EQ(TakeLog(), "frmSearchCb over frmMain");
}

// The flag raised while the window is open is what marks a close by the shortcut. The first
// showing leaves it down and counts 0; the second raises it, counts 1 and finds it lowered
// afterwards.
TEST_F(OpenCommandsTest, ThumbnailsRunTheBossKeyOnlyWhenItClosedThem) {
  modMainStart::PreviewClosedByShortcut = true;  // left over: cleared before the window opens
  PlayWindow<frmPreview>();
  main.mnuPreviews_Click();
  EXPECT_EQ(main.bossKeys, 0);
  PlayWindow<frmPreview>([](frmPreview&) { modMainStart::PreviewClosedByShortcut = true; });
  main.mnuPreviews_Click();
  EXPECT_EQ(main.bossKeys, 1);
  EXPECT_FALSE(modMainStart::PreviewClosedByShortcut);
  EXPECT_EQ(TakeLog(), "frmPreview over frmMain, frmPreview over frmMain");
}

// The last path shows; the others wait in the queue. Folders from the second on are added to the
// list; only a single comic opens at its remembered page.
TEST_F(OpenCommandsTest, ADropOpensEveryPathQueuingAllButTheLast) {
  // The second comic has page 5 remembered and still opens at 1 in the three-path drop, so the
  // position is used for a drop of a single comic alone.
  const std::string comic = ComicAtPage("saga.cbz", 7), other = ComicAtPage("other.cbz", 5);
  const std::string pictures = pmtest::FreshFolder("pictures");
  struct Case {
    const char* name;
    std::vector<std::string> files;
    std::string expected;
  };
  const Case cases[] = {
      {"nothing dropped", {}, ""},
      {"one comic", {comic}, "OpenPath " + comic + " T F 2 7 F (drop, page 4)"},
      {"three paths",
       {pictures, other, comic},
       "OpenPath " + pictures + " T F 1 1 F (drop, page 4), OpenPath " + other +
           " T F 1 1 T (drop, page 4), OpenPath " + comic + " T F 2 1 T (drop, page 4)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    modMainStart::FileList().Clear();
    for (const char* page : {"1.jpg", "2.jpg", "3.jpg"}) modMainStart::FileList().AddItem(page, -1);
    // A value the drop has to replace: with 3 pages in the list, the first new page is 3 + 1 = 4,
    // as the entries show.
    modMainStart::QueuedOpenPage = 1;
    tk::input::Drop(main, c.files, tk::vbLeftButton, 0, 5, 5);
    EXPECT_EQ(TakeLog(), c.expected);
    EXPECT_FALSE(modMainStart::DropInProgress);
  }
}

// A drop on the magnifier frame logs nothing; the other six targets open the file. The page list
// is empty here, so the queued page is 0 + 1 = 1.
TEST_F(OpenCommandsTest, EveryDropTargetButTheMagnifierFrameOpensWhatIsDropped) {
  const std::string comic = File("a.cbz");
  struct Case {
    const char* name;
    tk::Control* target;
    bool opens;
  };
  const Case cases[] = {
      {"window", &main, true},
      {"toolbar", &main.frmControles, true},
      {"viewport", &main.pctImageVisible, true},
      {"page", &main.ImageVisible, true},
      {"magnifier picture", &main.ImageLupa, true},
      {"page list", &main.List_FP, true},
      {"magnifier frame", &main.pctLupa, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tk::input::Drop(*c.target, {comic}, tk::vbLeftButton, 0, 1, 1);
    EXPECT_EQ(TakeLog(), c.opens ? "OpenPath " + comic + " T F 2 1 F (drop, page 1)" : "");
  }
}

// A failure outside the opener ends the drop with its description; the drop is over all the same.
TEST_F(OpenCommandsTest, AFailingDropIsToldAndEndsTheDrop) {
  const std::string a = File("a.jpg"), b = File("b.jpg");
  // Takes the place of the recorder. Both paths would fail, yet a single message is expected, so
  // the first failure ends the drop and b.jpg is not tried.
  pmtest::ScopedPathOpener failing([](const std::string&, bool, bool, int32_t, int16_t, bool) {
    throw std::runtime_error("the list cannot take more pages");
  });
  host.AnswerMsgBox(tk::vbOK);
  tk::input::Drop(main.ImageVisible, {a, b}, tk::vbLeftButton, 0, 1, 1);
  ASSERT_EQ(host.MsgBoxes().size(), 1u);
  EXPECT_EQ(host.MsgBoxes()[0].prompt, "the list cannot take more pages");
  EXPECT_EQ(host.MsgBoxes()[0].buttons, tk::vbExclamation);
  EXPECT_FALSE(modMainStart::DropInProgress);
}

// The three clicks build on one another: checked, unchecked, checked again. Slot 25 follows the
// check each time, while the panel appears at the third click alone, when a document is open.
TEST_F(OpenCommandsTest, ThePageListItemShowsHidesOrRemembersThePanel) {
  main.FP_Ocultar();
  ClearDirty();
  // Nothing open: only the check and the setting, for the next document.
  modMainStart::OpenMode = kNothing;
  main.menuVerLista_Click();
  EXPECT_TRUE(main.menuVerLista.Checked());
  EXPECT_FALSE(main.pct_FPVisible);
  EXPECT_EQ(Slot(25), "1");
  EXPECT_TRUE(modMainStart::AppConfig.ConfigDirty[25]);
  // Checked: hidden and stored.
  main.menuVerLista_Click();
  EXPECT_FALSE(main.menuVerLista.Checked());
  EXPECT_EQ(Slot(25), "0");
  // A document open: shown.
  modMainStart::OpenMode = kArchive;
  main.menuVerLista_Click();
  EXPECT_TRUE(main.pct_FPVisible);
  EXPECT_TRUE(main.menuVerLista.Checked());
  EXPECT_EQ(Slot(25), "1");
}

TEST_F(OpenCommandsTest, TheInformationItemFlipsItsCheckAndSetting) {
  for (const bool checkedBefore : {false, true}) {
    SCOPED_TRACE(checkedBefore);
    main.mnuShowFileInfo.SetChecked(checkedBefore);
    // Cleared on each pass, so the second click has to mark the slot itself.
    ClearDirty();
    main.mnuShowFileInfo_Click();
    EXPECT_EQ(main.mnuShowFileInfo.Checked(), !checkedBefore);
    EXPECT_EQ(Slot(64), checkedBefore ? "0" : "1");
    EXPECT_TRUE(modMainStart::AppConfig.ConfigDirty[64]);
  }
}

TEST_F(OpenCommandsTest, CopyPutsTheShownPageOrTheComposedPairOnTheClipboard) {
  frmResources& resources = tk::FormOf<frmResources>();
  tk::PictureBox& page = resources.pctSourceComputeRatio;
  page.SetScaleMode(tk::vbPixels);
  page.SetPicture(tk::MakePicture(tk::Bitmap32(40, 60, std::vector<uint32_t>(40 * 60, 0x336699))));
  viewer::ShownPictures = {&page, nullptr};
  // 90 by 70 pixels in twips, at 15 to a pixel. The page is 40 by 60, so the size on the clipboard
  // tells which of the two was copied.
  main.ImageVisible.SetWidth(90 * 15);
  main.ImageVisible.SetHeight(70 * 15);
  main.ImageVisible.Image();
  tk::MemoryClipboard& clipboard = host.ClipboardContents();
  // Text left in place shows that nothing was copied; once a page is copied the text is gone.
  clipboard.SetText("kept", "");

  modMainStart::OpenMode = kNothing;
  main.mnuCopiarPortapapeles_Click();
  EXPECT_EQ(clipboard.GetText(), "kept");

  modMainStart::OpenMode = kImages;
  main.mnuCopiarPortapapeles_Click();
  EXPECT_EQ(clipboard.GetText(), "");
  EXPECT_EQ(clipboard.Image().Width(), 40);
  EXPECT_EQ(clipboard.Image().Height(), 60);

  main.menuDoublePage.SetChecked(true);
  main.mnuCopiarPortapapeles_Click();
  EXPECT_EQ(clipboard.Image().Width(), 90);
  EXPECT_EQ(clipboard.Image().Height(), 70);
}

// The print dialog over the main window with the slideshow off; the progress window comes after it
// only for a job the dialog stored, and runs it.
TEST_F(OpenCommandsTest, ThePrintCommandShowsTheProgressWindowOnlyForAStoredJob) {
  platform::printing::RecordingPrinter printer;
  platform::printing::ScopedPrinter printerInstalled(printer);
  struct CountedJobs : modProcessProgress::JobRunners {
    int printed = 0;
    void PrintPages(tk::ListBox&, int16_t&, int16_t&, int16_t&, int16_t&, int16_t&, int16_t&, int16_t, int16_t,
                    int16_t) override {
      ++printed;
    }
  } jobs;
  modProcessProgress::ScopedJobRunners jobsInstalled(jobs);
  for (bool ok : {false, true}) {
    SCOPED_TRACE(ok ? "OK" : "Cancel");
    // The click toggles, so the check is cleared first and the slideshow is on in both passes.
    main.menuAutoShow.SetChecked(false);
    main.menuAutoShow_Click();
    // The owner and the slideshow state both start at values that fail the checks below, in case
    // the dialog is not shown at all.
    tk::Form* owner = nullptr;
    bool slideshowDuring = true;
    host.OnModal<frmPrint>([&](frmPrint& dialog) {
      owner = dialog.Owner();
      slideshowDuring = main.menuAutoShow.Checked();
      (ok ? dialog.cmdAceptar : dialog.cmdCancelar).SetValue(true);
    });
    main.menuImprimir_Click();
    EXPECT_EQ(owner, &main);
    EXPECT_FALSE(slideshowDuring);
    EXPECT_TRUE(main.menuAutoShow.Checked());
    // The count runs on over both passes; it reads 0 and then 1 because Cancel comes first.
    EXPECT_EQ(jobs.printed, ok ? 1 : 0);
    EXPECT_FALSE(modProcessProgress::PrintJobPending);
  }
  modProcessProgress::JobList = nullptr;
  modPrint::ClearPrintSettings();
}

// Names must rise strictly, without regard to letter case: 10.jpg comes before 9.jpg because 1
// sorts before 9, and two equal names are out of order. The separator depends on the open mode:
// z\a.jpg is compared as a.jpg in an archive, but as the whole z\a.jpg on disk, where it falls
// after a\b.jpg.
TEST_F(OpenCommandsTest, PagesAreInNameOrderWhenTheySortAsAListDoes) {
  struct Case {
    const char* name;
    modMainStart::OpenModes openMode;
    std::vector<std::string> pages;
    bool sorted;
  };
  const Case cases[] = {
      {"letter case is not looked at", kImages, {"/p/a.jpg", "/p/B.jpg"}, true},
      {"digits compare as text", kImages, {"/p/10.jpg", "/p/9.jpg"}, true},
      {"out of order", kImages, {"/p/B.jpg", "/p/a.jpg"}, false},
      {"the same name twice", kImages, {"/p/a.jpg", "/q/a.jpg"}, false},
      {"names, not folders, are compared", kImages, {"/z/a.jpg", "/a/b.jpg"}, true},
      {"a backslash separates inside an archive", kArchive, {"z\\a.jpg", "a\\b.jpg"}, true},
      {"a backslash is part of a file name on disk", kImages, {"/p/z\\a.jpg", "/p/a\\b.jpg"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    modMainStart::OpenMode = c.openMode;
    modMainStart::FileList().Clear();
    for (const std::string& page : c.pages) modMainStart::FileList().AddItem(page, -1);
    EXPECT_EQ(main.IsFilesInListSorted(modMainStart::FileList()), c.sorted);
  }
}

}  // namespace
