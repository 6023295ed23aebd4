// Starting a new list on the hidden main window: the state it resets, the view, colour and command
// states it leaves, the order of the calls it makes into other parts, and the work folders it
// deletes.
#include "viewer/modStartViewing.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/MainWindowHooks.h"
#include "containers/modMultiThreadingExtract.h"
#include "core/ConfigSlotNames.h"
#include "core/modMainStartCommandLine.h"
#include "core/modMainStartState.h"
#include "imaging/ImagingHooks.h"
#include "imaging/modVisualFunctions.h"
#include "mainwindow/MainWindowFixture.h"
#include "platform/Clock.h"
#include "platform/toolkit/Cursor.h"
#include "platform/toolkit/EventLoop.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/Input.h"
#include "support/FakeProcessRunner.h"
#include "support/KeptAsks.h"
#include "support/TestFolders.h"
#include "ui/frmResources.h"
#include "ui/modMainStartFolders.h"
#include "viewer/ViewerHooks.h"
#include "viewer/modDoublePages.h"
#include "viewer/modPageCache.h"
#include "viewer/modShowPage.h"
#include "viewer/modViewerState.h"

namespace {

namespace fs = std::filesystem;
using Texts = std::vector<std::string>;

// The main window's own hooks, with the calls into parts still to come recorded in order.
class RecordingHooks : public app::MainWindowViewerHooks {
 public:
  bool PrintSettingsSaved() override { return printSettingsSaved; }
  void ResetPrintRange() override { calls.push_back("print range"); }

  // One log for this object, the recording window and the worker's process runner, so a single
  // comparison checks the order across them.
  Texts calls;
  bool printSettingsSaved = false;
  // Runs while the panel is shown, as the events the panel's showing lets through.
  std::function<void()> whileShowingPanel;
};

// Pages whose names are in `ratios` load with that width / height; the main window's pointers
// are recorded at every load.
class FakePages : public imaging::ImagingHooks {
 public:
  explicit FakePages(platform::FakeClock& clock) : clock_(clock) {}
  // Every load is recorded, also one that fails. A page without an entry in `ratios` comes back
  // not found and leaves the picture's size alone; the others get a height of 3000 and a width
  // from the ratio, so 0.7 gives 2100 x 3000.
  modVisualFunctions::PageLoadResult LoadPageImage(tk::PictureBox& target, const std::string& pageName,
                                                   const std::string& /*container*/,
                                                   const modVisualFunctions::PageLoadOptions& options) override {
    // An empty record marks the first load, so a test that clears `loaded` gets a fresh snapshot
    // at the next load. The snapshot is needed because these globals can change again before
    // StartViewingList returns.
    if (loaded.empty()) {
      pageAtFirstLoad = modMainStart::CurrentPage;
      slotPagesAtFirstLoad.clear();
      for (const PictureCache& slot : viewer::PageCacheSlots) slotPagesAtFirstLoad.push_back(slot.mPagNumber);
    }
    loaded.push_back(pageName);
    if (options.thumbnailSize > 0) ++thumbnails;
    // Loading costs `stepMs` of fake time, which is what uses up a time budget; at the default 0
    // the clock stands still here.
    clock_.Advance(stepMs);
    if (frmMain* main = mainwindow::LoadedMainWindow())
      pointers.push_back({main->MousePointer(), main->ImageVisible.MousePointer()});
    auto found = ratios.find(pageName);
    if (found == ratios.end()) return {};
    target.SetHeight(3000);
    target.SetWidth(3000 * found->second);
    return {
        .found = true, .width = static_cast<int32_t>(target.Width()), .height = static_cast<int32_t>(target.Height())};
  }

  std::map<std::string, double> ratios;
  int64_t stepMs = 0;
  Texts loaded;
  int thumbnails = 0;
  std::vector<std::pair<int, int>> pointers;
  // The first page and the cache slots as they stand when the first page is loaded.
  std::array<int16_t, 2> pageAtFirstLoad{};
  std::vector<int16_t> slotPagesAtFirstLoad;

 private:
  platform::FakeClock& clock_;
};

// The main window with the routines a new list runs of it recorded into the hooks' log, in order
// with the hooks' calls, instead of run.
class RecordingWindow : public frmMain {
 public:
  // Must be set before the window is loaded, as loading already reaches the recording overrides,
  // which dereference it.
  RecordingHooks* hooks = nullptr;
  // As the command does, the running slideshow stops.
  void menuAutoShow_Click() override {
    hooks->calls.push_back("slideshow");
    menuAutoShow.SetChecked(false);
  }
  void menuFullScreen_Click() override { hooks->calls.push_back("full screen"); }
  using frmMain::FP_CargarListBox;
  void FP_CargarListBox() override { hooks->calls.push_back("fill panel"); }
  void FP_Mostrar() override {
    hooks->calls.push_back("show panel");
    if (hooks->whileShowingPanel) hooks->whileShowingPanel();
  }
  void UpdateMenuReduceMargin() override { hooks->calls.push_back("margin items"); }
  void MeterfrmControles() override { hooks->calls.push_back("hide toolbar"); }
};

// Joins the recorders to the program's global hooks for one test. Window() gives a fresh main
// window, Open() fills the page list, and the test then calls the routine under test and reads the
// log, the globals and the window's controls. Window() has to come first, since it empties the
// page list.
class StartViewingTest : public MainWindowTest {
 protected:
  StartViewingTest() : installedHooks(hooks), installedPages(pages) {
    viewer::ResetDoublePageState();
    // The background worker is this very program: its start goes into the log, read as the worker
    // reads its command line.
    processes.StandIn("exe", {.effect = [this](const platform::ProcessRequest& request) {
                        // The arguments go through the program's own command-line parser, so the
                        // log shows the page and archive a real worker would be given.
                        const modMainStart::WorkerJob job =
                            modMainStart::ParseCommandLine(request.arguments, "/").worker;
                        hooks.calls.push_back("extract from " + std::to_string(job.page) + " of " + job.archive);
                      }});
  }
  ~StartViewingTest() override {
    // This runs before the base fixture is torn down, so the slots let go of the resource window's
    // pictures first.
    UnbindSlots();
    viewer::ResetDoublePageState();
    modMultiThreadingExtract::EndBackgroundExtraction();
  }

  // A freshly loaded main window before its first list: the slots of an earlier window's
  // resource window are gone with it.
  frmMain& Window() {
    // The slots point at pictures in the resource window, so they are emptied before
    // DestroyWindows takes those pictures away.
    UnbindSlots();
    viewer::ResetViewerState();
    DestroyWindows();
    RecordingWindow& main = tk::FormOf<RecordingWindow>();
    main.hooks = &hooks;
    tk::Load(main);
    hooks.calls.clear();  // the load's own calls are not the new list's
    modMainStart::FileList().Clear();
    return main;
  }
  // A new document of `count` pages "<container>/p<i>.jpg", each a single page of ratio 0.7.
  void Open(modMainStart::OpenModes mode, const std::string& container, int count) {
    modMainStart::IFileList& list = modMainStart::FileList();
    list.Clear();
    list.SetTag(container);
    for (int i = 1; i <= count; ++i) {
      list.AddItem(PageName(container, i), -1);
      // The ratio is stored under the very name put in the list, so FakePages finds the page; a
      // test makes a page unloadable by erasing the entry.
      pages.ratios[PageName(container, i)] = 0.7;
    }
    modMainStart::OpenMode = mode;
  }
  static void UnbindSlots() { viewer::PageCacheSlots.fill(PictureCache{}); }
  static std::string PageName(const std::string& container, int page) {
    return container + "/p" + std::to_string(page) + ".jpg";
  }
  // The colours are worked out from cmdSig's present one, so the checks hold for whatever button
  // colour the window loads with. cmdSig itself must stay unlit for this.
  static uint32_t Lit(frmMain& main) { return frmResources::GetColorActivado(main.cmdSig.BackColor()); }
  static uint32_t Plain(frmMain& main) { return main.cmdSig.BackColor(); }

  // Declaration order matters: each scoped installer follows the object it installs and is
  // therefore destroyed before it, and `pages` keeps a reference to `clock`.
  platform::FakeClock clock{1000};
  platform::ScopedClock useClock{clock};
  RecordingHooks hooks;
  viewer::ScopedViewerHooks installedHooks;
  FakePages pages{clock};
  imaging::ScopedImagingHooks installedPages;
  pmtest::FakeProcessRunner processes{[](const std::string& message) { ADD_FAILURE() << message; }};
};

TEST_F(StartViewingTest, TheCallsIntoOtherPartsComeInTheirOrderAndTheFirstListsOnlyOnce) {
  const std::string folder = pmtest::FreshFolder("comics");
  for (const char* name : {"a.cbz", "b.cbz"}) ASSERT_TRUE(pmtest::WriteFile(folder + "/" + name, "archive"));
  frmMain& main = Window();
  // The full-screen start, the running slideshow, the list panel and the saved print settings are
  // all on, so that their steps appear in the log and their order can be compared.
  main.mnuInitFullScreen.SetChecked(true);
  main.menuAutoShow.SetChecked(true);
  main.menuVerLista.SetChecked(true);
  hooks.printSettingsSaved = true;
  Open(modMainStart::OpenModes::Archive, folder + "/a.cbz", 5);
  viewer::StartViewingList(3, true);
  EXPECT_EQ(hooks.calls, (Texts{"slideshow", "full screen", "fill panel", "show panel", "margin items",
                                "extract from 3 of " + folder + "/a.cbz", "hide toolbar", "print range"}));
  EXPECT_TRUE(viewer::FirstListShown);
  // The slide was recorded instead of run, so the toolbar is still there.
  EXPECT_TRUE(main.frmControles.Visible());

  // A later list: full screen and the toolbar's slide belong to the first one only.
  hooks.calls.clear();
  // The recorded show leaves this flag alone, so the test sets it. The later log then has no "show
  // panel"; it has no "slideshow" either, as the recording override unchecked that item during the
  // first list.
  main.pct_FPVisible = true;
  hooks.printSettingsSaved = false;
  Open(modMainStart::OpenModes::Archive, folder + "/b.cbz", 5);
  viewer::StartViewingList(9, true);
  EXPECT_EQ(hooks.calls, (Texts{"fill panel", "margin items", "extract from 9 of " + folder + "/b.cbz"}));
}

// A key held while the program starts on a folder: its page command comes while the first list is
// still being set up, before the cache slots have their surfaces, and is done once the first page
// is shown.
TEST_F(StartViewingTest, APageCommandWhileTheFirstListIsSetUpLeavesTheListWholeAndComesAfterIt) {
  frmMain& main = Window();
  main.menuVerLista.SetChecked(true);
  // The pages are on disk, as the kept command's show reads the next ones ahead from there.
  const std::string folder = pmtest::FreshFolder("pictures");
  Open(modMainStart::OpenModes::Images, folder, 5);
  for (int i = 1; i <= 5; ++i) ASSERT_TRUE(pmtest::WriteFile(PageName(folder, i), "page"));
  int commands = 0;
  // The panel's showing lies in the middle of StartViewingList, so the command arrives with the
  // set-up half done. The counter proves that the callback ran, which keeps the test from passing
  // without a command.
  hooks.whileShowingPanel = [&main, &commands] {
    ++commands;
    tk::input::Command(main.MenuSiguiente);
  };
  {
    // While this object lives, the command counts as coming in the middle of program code and is
    // kept; its scope ends before DoKeptAsks carries the command out.
    const tk::ProgramCodeRunning start;
    viewer::StartViewingList(1, true);
  }
  pmtest::DoKeptAsks();
  EXPECT_EQ(commands, 1);
  EXPECT_EQ(modMainStart::FileList().ListCount(), 5);
  // Page 1 is loaded for the list and page 2 for the kept command, in that order and once each.
  EXPECT_EQ(pages.loaded, (Texts{PageName(folder, 1), PageName(folder, 2)}));
  EXPECT_EQ(modMainStart::CurrentPage[0], 2);
  EXPECT_FALSE(viewer::ShowingPage);
}

TEST_F(StartViewingTest, FullScreenAtStartWaitsForTheFirstListAndAWindowNotInFullScreen) {
  struct Case {
    const char* name;
    bool initFullScreen, alreadyFullScreen;
    int calls;
  };
  const Case cases[] = {
      {"start in full screen", true, false, 1},
      {"already in full screen", true, true, 0},
      {"not asked for", false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    frmMain& main = Window();
    main.mnuInitFullScreen.SetChecked(c.initFullScreen);
    main.MenuFullScreen.SetChecked(c.alreadyFullScreen);
    hooks.calls.clear();
    Open(modMainStart::OpenModes::Images, "/pictures", 3);
    // The second call stands for a later list in the same window, so a count of 1 shows that only
    // the first list went to full screen. The recording override leaves the full-screen item
    // unchecked, so it is not that item which holds the second call back.
    viewer::StartViewingList(1, false);
    viewer::StartViewingList(1, false);
    EXPECT_EQ(std::count(hooks.calls.begin(), hooks.calls.end(), "full screen"), c.calls);
  }
}

TEST_F(StartViewingTest, TheOldDocumentsStateIsResetAndItsPageTimeSpreadOverTheNewPages) {
  frmMain& main = Window();
  // Entry 0 belongs to no page. The time of page 1, 3.5, is spread over the five new pages, while
  // 7 and 9 are dropped.
  modMainStart::PageShowTimes = {0, 3.5, 7, 9};
  modMainStart::VideoPageDurations = {0, 1, 2};
  modMainStart::PresentationRunning = {true, true};
  modMainStart::PresentationFlags = {true, true};
  modMainStart::SinglePageMarks = {"/old/p4.jpg"};
  modMainStart::CurrentPage = {4, 5};
  viewer::CurrentPageRotation = {PageRotation::Half, PageRotation::Half};
  viewer::SavedScrollPos = {0.5, 0.25};
  viewer::ZoomBusy = true;
  main.menuDoublePage.SetEnabled(false);
  main.cmdDoublePage.SetEnabled(false);
  main.cmdDoublePagePairs.SetEnabled(false);
  main.menuSelecIntervaloAutoShow.SetEnabled(false);
  tk::FormOf<frmResources>().tmrUpdateDesktopCover.SetEnabled(false);
  Open(modMainStart::OpenModes::Images, "/pictures", 5);

  viewer::StartViewingList(1, false);
  EXPECT_EQ(modMainStart::PageShowTimes, (std::vector<double>{0, 3.5, 3.5, 3.5, 3.5, 3.5}));
  EXPECT_EQ(modMainStart::VideoPageDurations.size(), 1u);
  EXPECT_FALSE(modMainStart::PresentationRunning[0]);
  EXPECT_TRUE(modMainStart::PresentationFlags[0]);  // the loop flag is the opener's
  EXPECT_FALSE(modMainStart::PresentationFlags[1]);
  EXPECT_TRUE(modMainStart::SinglePageMarks.empty());
  // Read from the snapshot at the first load, when no page counts as shown yet; the value after
  // the call would not tell that.
  EXPECT_EQ(pages.pageAtFirstLoad, (std::array<int16_t, 2>{-1, -1}));
  EXPECT_EQ(viewer::CurrentPageRotation[0], PageRotation::None);
  EXPECT_EQ(viewer::CurrentPageRotation[1], PageRotation::None);
  EXPECT_EQ(viewer::SavedScrollPos, (std::array<double, 2>{0, 0}));
  EXPECT_FALSE(viewer::ZoomBusy);
  EXPECT_TRUE(main.menuDoublePage.Enabled());
  EXPECT_TRUE(main.cmdDoublePage.Enabled());
  EXPECT_FALSE(main.cmdDoublePagePairs.Enabled());  // only with double pages on
  EXPECT_TRUE(main.menuSelecIntervaloAutoShow.Enabled());
  EXPECT_TRUE(tk::FormOf<frmResources>().tmrUpdateDesktopCover.Enabled());
  EXPECT_EQ(main.MousePointer(), tk::vbDefault);
}

TEST_F(StartViewingTest, AListOfNoPagesResetsTheStateAndKeepsThePageTimeForTheNextList) {
  frmMain& main = Window();
  modMainStart::PageShowTimes = {0, 4, 4};
  modMainStart::SinglePageMarks = {"x"};
  Open(modMainStart::OpenModes::Images, "/pictures", 0);
  viewer::StartViewingList(1, false);
  // With no pages to spread over, the time is kept as entry 1, which is where the next list looks
  // for it: the two pages below get 4 each.
  EXPECT_EQ(modMainStart::PageShowTimes, (std::vector<double>{0, 4}));
  EXPECT_EQ(modMainStart::CurrentPage, (std::array<int16_t, 2>{-1, -1}));
  EXPECT_TRUE(modMainStart::SinglePageMarks.empty());
  EXPECT_TRUE(pages.loaded.empty());
  EXPECT_EQ(main.MousePointer(), tk::vbDefault);

  Open(modMainStart::OpenModes::Images, "/pictures", 2);
  viewer::StartViewingList(1, false);
  EXPECT_EQ(modMainStart::PageShowTimes, (std::vector<double>{0, 4, 4}));
}

TEST_F(StartViewingTest, WithoutAnyPageTimeTheSlideshowIntervalIsSpread) {
  Window();
  // There is no entry 1 to take a time from, so the interval in the setting, 2.5, goes to both
  // pages.
  modMainStart::PageShowTimes = {0};
  SetSlot(8, "2.5");
  Open(modMainStart::OpenModes::Images, "/pictures", 2);
  viewer::StartViewingList(1, false);
  EXPECT_EQ(modMainStart::PageShowTimes, (std::vector<double>{0, 2.5, 2.5}));
}

TEST_F(StartViewingTest, ColourNormalisationFollowsComicArchivesWhenItIsForComicsOnly) {
  struct Case {
    const char* name;
    modMainStart::OpenModes mode;
    const char* container;
    const char* normColor;
    const char* onlyComics;
    bool checkedBefore;
    bool checked;
    bool lit;
  };
  // With the setting for comics only, both the mode and the extension count: an archive ending in
  // .cbz or .cbr, whatever the case of the letters, switches normalisation on, and the other
  // documents switch it off, even an image list whose container ends in .cbz. The last two rows
  // lack one of the settings and keep the state they started with.
  const Case cases[] = {
      {"comic.CBZ", modMainStart::OpenModes::Archive, "/c/comic.CBZ", "1", "1", false, true, true},
      {"comic.cbr", modMainStart::OpenModes::Archive, "/c/comic.cbr", "1", "1", false, true, true},
      {"a zip is no comic", modMainStart::OpenModes::Archive, "/c/book.zip", "1", "1", true, false, false},
      {"a folder of images", modMainStart::OpenModes::Images, "/c/comic.cbz", "1", "1", true, false, false},
      {"for every document: untouched", modMainStart::OpenModes::Images, "/pictures", "1", "0", true, true, true},
      {"normalisation off: untouched", modMainStart::OpenModes::Archive, "/c/comic.cbz", "0", "1", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    frmMain& main = Window();
    SetSlot(86, c.normColor);
    SetSlot(217, c.onlyComics);
    main.mnuNormColor.SetChecked(c.checkedBefore);
    // The button must match the item at the outset, as the rows that change nothing are checked
    // for the colour they began with.
    main.cmdFilter.SetBackColor(c.checkedBefore ? Lit(main) : Plain(main));
    Open(c.mode, c.container, 3);
    viewer::StartViewingList(1, false);
    EXPECT_EQ(main.mnuNormColor.Checked(), c.checked);
    EXPECT_EQ(main.cmdFilter.BackColor(), c.lit ? Lit(main) : Plain(main));
    // The menu item changes, the stored setting does not, so the choice outlives a document that
    // is no comic.
    EXPECT_EQ(Slot(cfg::kNormColorSlot), c.normColor);
  }
}

TEST_F(StartViewingTest, TheReduceMarginButtonLightsForEveryDocumentOrForComicsOnly) {
  struct Case {
    const char* name;
    bool reduce, onlyComics;
    const char* container;
    bool lit;
  };
  // The comics-only item outranks the general one: with it checked, a comic lights the button
  // though the general item is off, and a .zip leaves it dark though the general item is on.
  const Case cases[] = {
      {"on for every document", true, false, "/c/book.zip", true},
      {"off", false, false, "/c/comic.cbz", false},
      {"comics only: a comic", false, true, "/c/comic.cbz", true},
      {"comics only: another archive", true, true, "/c/book.zip", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    frmMain& main = Window();
    main.mnuReduceMargin.SetChecked(c.reduce);
    main.mnuReduceMarginOnlyCb.SetChecked(c.onlyComics);
    Open(modMainStart::OpenModes::Archive, c.container, 3);
    viewer::StartViewingList(1, false);
    EXPECT_EQ(main.CmdReduceMargin.BackColor(), c.lit ? Lit(main) : Plain(main));
  }
}

TEST_F(StartViewingTest, TheFirstListAndAListWithoutAViewModeOpenInTheDefaultView) {
  // The order must match the `items` array below, which is checked by index against this value.
  enum Mode { Width, Page, Actual, Height, Jump };
  struct Case {
    const char* name;
    modMainStart::OpenModes mode;
    const char* setting;
    Mode checked;
    // A member pointer rather than a button, because Window() builds a new window for each row. It
    // is null for the fit to height and the line jump, where none of the three buttons is lit.
    tk::CommandButton frmMain::*lit;
  };
  // The setting is followed for archives and PDFs, with 2 for height and 3 for actual size, which
  // is not the order of the enum; image lists and video frames fit the page whatever it says.
  const Case cases[] = {
      {"an archive, \"0\"", modMainStart::OpenModes::Archive, "0", Width, &frmMain::cmdAjustar},
      {"an archive, \"1\"", modMainStart::OpenModes::Archive, "1", Page, &frmMain::cmdAjustarAmbos},
      {"an archive, \"2\"", modMainStart::OpenModes::Archive, "2", Height, nullptr},
      {"an archive, \"3\"", modMainStart::OpenModes::Archive, "3", Actual, &frmMain::cmd100},
      {"a PDF, \"4\"", modMainStart::OpenModes::Pdf, "4", Jump, nullptr},
      {"images always fit the page", modMainStart::OpenModes::Images, "3", Page, &frmMain::cmdAjustarAmbos},
      {"video frames fit the page", modMainStart::OpenModes::Video, "0", Page, &frmMain::cmdAjustarAmbos},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    frmMain& main = Window();
    SetSlot(68, c.setting);
    // The window begins with the height view checked and the width button lit, so the rows
    // expecting another view show that the first list replaces what it finds.
    main.MenuVerAlto.SetChecked(true);
    main.cmdAjustar.SetBackColor(Lit(main));
    Open(c.mode, "/c/a.cbz", 3);
    viewer::StartViewingList(1, false);
    const std::array<tk::Menu*, 5> items = {&main.MenuVerAncho, &main.menuVerAmbos, &main.MenuVista100,
                                            &main.MenuVerAlto, &main.MenuVerSalto};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(items[static_cast<size_t>(i)]->Checked(), i == c.checked) << i;
    for (tk::CommandButton frmMain::*button : {&frmMain::cmdAjustar, &frmMain::cmdAjustarAmbos, &frmMain::cmd100})
      EXPECT_EQ((main.*button).BackColor(), button == c.lit ? Lit(main) : Plain(main));
  }
}

TEST_F(StartViewingTest, ALaterListKeepsTheViewTheReaderChose) {
  frmMain& main = Window();
  SetSlot(68, "3");
  Open(modMainStart::OpenModes::Archive, "/c/a.cbz", 3);
  viewer::StartViewingList(1, false);
  ASSERT_TRUE(main.MenuVista100.Checked());
  main.MenuVista100.SetChecked(false);
  main.MenuVerAncho.SetChecked(true);

  Open(modMainStart::OpenModes::Archive, "/c/b.cbz", 3);
  viewer::StartViewingList(1, false);
  EXPECT_TRUE(main.MenuVerAncho.Checked());
  EXPECT_FALSE(main.MenuVista100.Checked());

  // With no mode checked the default comes back.
  main.MenuVerAncho.SetChecked(false);
  Open(modMainStart::OpenModes::Archive, "/c/c.cbz", 3);
  viewer::StartViewingList(1, false);
  EXPECT_TRUE(main.MenuVista100.Checked());
}

TEST_F(StartViewingTest, TheCommandsFollowWhatIsOpen) {
  struct Case {
    const char* name;
    modMainStart::OpenModes mode;
    const char* container;
    bool bookmark, comicFiles, fileInfo, panelEdits;
    const char* openItem;
  };
  // Bookmarks go with archives and PDFs, the next and previous file commands with archives of
  // either kind, file information with comic archives alone, and the panel's editing commands with
  // a list of images, which is also what turns the open item into an add item.
  const Case cases[] = {
      {"a list of images", modMainStart::OpenModes::Images, "/pictures", false, false, false, true,
       "Add image files\tCtrl+A"},
      {"a comic archive", modMainStart::OpenModes::Archive, "/c/comic.CBZ", true, true, true, false,
       "Open image file\tCtrl+A"},
      {"another archive", modMainStart::OpenModes::Archive, "/c/book.zip", true, true, false, false,
       "Open image file\tCtrl+A"},
      {"a PDF", modMainStart::OpenModes::Pdf, "/c/book.pdf", true, false, false, false, "Open image file\tCtrl+A"},
      {"video frames", modMainStart::OpenModes::Video, "/c/film.mp4", false, false, false, false,
       "Open image file\tCtrl+A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    frmMain& main = Window();
    SetSlot(115, "1");
    SetSlot(161, "13");
    const std::vector<tk::Menu*> always = {&main.MenuSiguiente,
                                           &main.MenuAumentar,
                                           &main.MenuReducir,
                                           &main.MenuPagina,
                                           &main.MenuVerAncho,
                                           &main.MenuVista100,
                                           &main.menuAutoShow,
                                           &main.mnuAutoOcultarBarra,
                                           &main.menuCrearComprimido,
                                           &main.menuCrearVideo,
                                           &main.menuImprimir,
                                           &main.MenuVerAlto,
                                           &main.menuVerAmbos,
                                           &main.mnuCopiarPortapapeles,
                                           &main.mnuPopupCopyClipboard,
                                           &main.mnuCopiarPortapapelesASCII,
                                           &main.mnuPopUpCopiarPortapapelesASCII,
                                           &main.menuGirarAntihorario,
                                           &main.menuGirarHorario,
                                           &main.menuExtraerACarpeta,
                                           &main.menuSetDesktop,
                                           &main.MenuFullScreen,
                                           &main.mnuLupaActivate,
                                           &main.mnuPreviews};
    // Disabled first, so that finding them enabled proves the new list did it.
    for (tk::Menu* item : always) item->SetEnabled(false);
    Open(c.mode, c.container, 3);
    viewer::StartViewingList(1, false);
    for (tk::Menu* item : always) EXPECT_TRUE(item->Enabled()) << item->Name();
    EXPECT_EQ(main.menuBookMark.Enabled(), c.bookmark);
    EXPECT_EQ(main.mnuNextCBFile.Enabled(), c.comicFiles);
    EXPECT_EQ(main.mnuPrevCBFile.Enabled(), c.comicFiles);
    EXPECT_EQ(main.menuFileInfo.Enabled(), c.fileInfo);
    for (tk::Menu* item : {&main.menuListFPAddImage, &main.menuListFPRenameImage, &main.menuListFPRenameImageAll,
                           &main.menuListFPBorrarDelDisco})
      EXPECT_EQ(item->Enabled(), c.panelEdits) << item->Name();
    EXPECT_EQ(main.MenuUnaImagen.Caption(), c.openItem);
    EXPECT_TRUE(main.MenuUnaImagen.Visible());
  }
}

TEST_F(StartViewingTest, TheLineJumpFitAndThePairSwitchAreOnlyEverEnabledHere) {
  struct Case {
    const char* name;
    const char* lineJumps;
    bool doublePage;
    bool enabledBefore;
    bool lineJumpEnabled, changePairsEnabled;
  };
  // The first row enables the two items through their own conditions, the line-jump setting and
  // double pages. In the other rows neither condition holds, and the items keep the state they
  // had: nothing is disabled.
  const Case cases[] = {
      {"line jumps available, double pages on", "1", true, false, true, true},
      {"not available and disabled: stays disabled", "0", false, false, false, false},
      {"not available but enabled: stays enabled", "0", false, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    frmMain& main = Window();
    SetSlot(249, c.lineJumps);
    main.menuDoublePage.SetChecked(c.doublePage);
    main.MenuVerSalto.SetEnabled(c.enabledBefore);
    main.menuDoublePageChangePairs.SetEnabled(c.enabledBefore);
    Open(modMainStart::OpenModes::Images, "/pictures", 3);
    viewer::StartViewingList(1, false);
    EXPECT_EQ(main.MenuVerSalto.Enabled(), c.lineJumpEnabled);
    EXPECT_EQ(main.menuDoublePageChangePairs.Enabled(), c.changePairsEnabled);
  }
}

TEST_F(StartViewingTest, TheFirstListBindsSixSlotsAndLaterListsEmptyThem) {
  Window();
  Open(modMainStart::OpenModes::Images, "/pictures", 3);
  viewer::StartViewingList(1, true);
  frmResources& resources = tk::FormOf<frmResources>();
  for (size_t i = 0; i < viewer::PageCacheSlots.size(); ++i) {
    ASSERT_EQ(viewer::PageCacheSlots[i].mPictureData, &resources.pctCache[static_cast<int>(i + 1)]) << i;
    // Pretends that pages 1 to 6 are cached, so that their removal by the next list shows.
    viewer::PageCacheSlots[i].mPagNumber = static_cast<int16_t>(i + 1);
  }
  Open(modMainStart::OpenModes::Images, "/other", 3);
  // An empty record makes FakePages take its snapshot again at the next load, which shows the
  // slots before a page of the new list can fill them; -1 is the number of an empty slot.
  pages.loaded.clear();
  pages.slotPagesAtFirstLoad.clear();
  viewer::StartViewingList(1, true);
  EXPECT_EQ(pages.slotPagesAtFirstLoad, std::vector<int16_t>(6, -1));
  for (size_t i = 0; i < viewer::PageCacheSlots.size(); ++i)
    EXPECT_EQ(viewer::PageCacheSlots[i].mPictureData, &resources.pctCache[static_cast<int>(i + 1)]) << i;
}

TEST_F(StartViewingTest, OnlyTheProgramsOwnWorkFoldersOfAPdfOrAVideoAreDeleted) {
  pmtest::IsolatedEnvironment environment;
  Window();
  const std::string temp = environment.temp + "/", pid = std::to_string(getpid());
  // Both names have the form of a work folder with this process's id; what matters is the parent.
  // The folder in the home directory is left alone and the one in the temp directory is deleted.
  const std::string inHome = environment.home + "/PMTEMPPDF" + pid + "aB3dE9";
  const std::string frames = temp + "PMTEMPVIDEO" + pid + "aB3dE9";
  for (const std::string& folder : {inHome, frames}) {
    fs::create_directories(folder);
    ASSERT_TRUE(pmtest::WriteFile(folder + "/1.jpg", "page"));
  }
  modMainStart::PdfTempFolder = inHome;
  modMainStart::VideoFramesFolder = frames + "/";
  Open(modMainStart::OpenModes::Images, "/pictures", 3);
  viewer::StartViewingList(1, false);
  EXPECT_TRUE(fs::exists(inHome + "/1.jpg"));
  EXPECT_FALSE(fs::exists(frames));

  // The run's own folder is not a PDF's to delete.
  modMainStart::TempFolder = temp + "PMTEMP" + pid + "q7Rt2x/";
  fs::create_directories(modMainStart::TempFolder);
  // Here the two settings name the same folder. It lies in the temp directory and carries this
  // process's id, yet it must survive the new list.
  modMainStart::PdfTempFolder = modMainStart::TempFolder;
  viewer::StartViewingList(1, false);
  EXPECT_TRUE(fs::exists(modMainStart::TempFolder));
}

TEST_F(StartViewingTest, DoublePagesLearnTheRatioWithinTheirBudgetBeforeTheMarksAreEmptied) {
  struct Case {
    const char* name;
    bool nextPrevFile;
    int sampled;
  };
  // 50 ms a thumbnail: 1200 ms pass after 25 samples, 700 ms after 16 (checks every third page).
  const Case cases[] = {{"opened as a list", false, 25}, {"opened by next or previous file", true, 16}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Drops the ratio learned in the previous row, so that this row has to sample again.
    viewer::ResetDoublePageState();
    frmMain& main = Window();
    main.menuDoublePage.SetChecked(true);
    SetSlot(cfg::kSpreadDetectionSlot, "1");
    modMainStart::OpenedByNextPrevFile = c.nextPrevFile;
    modMainStart::SinglePageMarks = {"/c/a.cbz/p4.jpg"};
    // Sixty pages are more than either budget allows, so the clock and not the end of the list
    // stops the sampling: 25 samples take 1250 ms and 16 take 800 ms.
    Open(modMainStart::OpenModes::Archive, "/c/a.cbz", 60);
    pages.thumbnails = 0;
    pages.stepMs = 50;
    viewer::StartViewingList(1, true);
    EXPECT_EQ(pages.thumbnails, c.sampled);
    EXPECT_DOUBLE_EQ(viewer::SinglePageRatio, 0.7);
    EXPECT_TRUE(modMainStart::SinglePageMarks.empty());
  }
}

TEST_F(StartViewingTest, LearningShowsTheHourglassAndPutsThePointersBack) {
  frmMain& main = Window();
  SetSlot(cfg::kSpreadDetectionSlot, "1");
  Open(modMainStart::OpenModes::Archive, "/c/a.cbz", 8);
  // Two different shapes, so that swapping them or setting both to the default would be noticed.
  main.SetMousePointer(tk::vbArrow);
  main.ImageVisible.SetMousePointer(tk::vbCustom);
  viewer::LearnSinglePageRatio(true, 1200, 1, main.Settings());
  ASSERT_FALSE(pages.pointers.empty());
  for (auto [window, page] : pages.pointers) {
    EXPECT_EQ(window, tk::vbHourglass);
    EXPECT_EQ(page, tk::vbHourglass);
  }
  EXPECT_EQ(main.MousePointer(), tk::vbArrow);
  EXPECT_EQ(main.ImageVisible.MousePointer(), tk::vbCustom);
  EXPECT_DOUBLE_EQ(viewer::SinglePageRatio, 0.7);
}

TEST_F(StartViewingTest, PairingReadsTheDoublePageItemsTheMarksByNameAndFlipsOnlyInMemory) {
  frmMain& main = Window();
  main.menuDoublePage.SetChecked(true);
  main.menuDoublePageShowLast.SetChecked(true);
  Open(modMainStart::OpenModes::Archive, "/c/a.cbz", 9);
  // Pairing "1" leaves page 1 alone and pairs 2-3, 4-5, 6-7, 8-9; pairing "0" pairs 1-2, 3-4 and
  // so on.
  SetSlot(cfg::kPairingSlot, "1");
  modMainStart::SinglePageMarks = {PageName("/c/a.cbz", 6)};

  // With detection on, the mark makes page 6 stand alone, so the pairing starts anew at 7 and
  // gives 7-8. With it off the mark is ignored and 7 is the second page of 6-7.
  SetSlot(cfg::kSpreadDetectionSlot, "1");
  viewer::PagePair pair = viewer::PairForPage(7, main.Settings());
  EXPECT_EQ(pair.first, 7);
  EXPECT_EQ(pair.second, 8);
  SetSlot(cfg::kSpreadDetectionSlot, "0");
  pair = viewer::PairForPage(7, main.Settings());
  EXPECT_EQ(pair.first, 6);
  EXPECT_EQ(pair.second, 7);

  modMainStart::AppConfig.ConfigChanged = false;
  // Pages 2 and 3 are on screen and 4 is asked for. Pairing "1" would show 4-5; flipping it to "0"
  // gives 3-4, which keeps page 3, the last one shown, in view.
  modMainStart::CurrentPage = {2, 3};
  viewer::AdjustPairingForShowLast(4, main.Settings());
  EXPECT_EQ(Slot(cfg::kPairingSlot), "0");
  // The flip lives in the loaded settings but is not marked as a change, so it does not count as
  // something to save.
  EXPECT_FALSE(modMainStart::AppConfig.ConfigDirty[cfg::kPairingSlot]);
  EXPECT_FALSE(modMainStart::AppConfig.ConfigChanged);

  // Without the show-last item, or in single-page mode, nothing flips.
  main.menuDoublePageShowLast.SetChecked(false);
  viewer::AdjustPairingForShowLast(4, main.Settings());
  EXPECT_EQ(Slot(cfg::kPairingSlot), "0");
  main.menuDoublePageShowLast.SetChecked(true);
  main.menuDoublePage.SetChecked(false);
  viewer::AdjustPairingForShowLast(4, main.Settings());
  EXPECT_EQ(Slot(cfg::kPairingSlot), "0");
  pair = viewer::PairForPage(7, main.Settings());
  EXPECT_EQ(pair.first, 7);
  EXPECT_EQ(pair.second, -1);
}

// --- With the page cache and ShowPage built (their stand-ins load and show nothing) ---

class StartViewingShowTest : public StartViewingTest {
 protected:
  // A double-page window over `count` single pages of ratio 0.7 with spread detection on, the slots
  // bound and the single-page ratio learned.
  frmMain& SpreadWindow(int count) {
    frmMain& main = Window();
    main.menuDoublePage.SetChecked(true);
    SetSlot(cfg::kSpreadDetectionSlot, "1");
    Open(modMainStart::OpenModes::Archive, "/c/a.cbz", count);
    // The pairing tests do not go through StartViewingList, which would otherwise bind the slots,
    // so it is done here.
    for (size_t i = 0; i < viewer::PageCacheSlots.size(); ++i)
      viewer::PageCacheSlots[i].Init(static_cast<int16_t>(i + 1));
    viewer::SinglePageRatio = 0.7;
    return main;
  }
  // What ShowPage does with a page asked for before it loads the pages to show.
  static viewer::PagePair Pair(int16_t asked) {
    const viewer::ViewSettings settings = viewer::CurrentViewSettings();
    // The adjustment comes first because it can flip the pairing that PairForPage goes by.
    // ApplySpreadTest then takes the pair by reference and can drop the partner or flip the
    // pairing itself.
    viewer::AdjustPairingForShowLast(asked, settings);
    viewer::PagePair pair = viewer::PairForPage(asked, settings);
    viewer::ApplySpreadTest(asked, pair, settings);
    return pair;
  }
  // Whether the page cache loads a page it can find; its stand-in never does.
  bool PageCacheBuilt() {
    // A cache of its own keeps the probe out of the program's slots. Page 1 of the current list
    // must be loadable, since a failed load gives the same -1 as a cache that loads nothing.
    std::array<PictureCache, 1> probe;
    probe[0].Init(6);
    const bool built =
        viewer::GetCachedPage(1, 1, 1, probe, modMainStart::FileList(), false, PageRotation::None, {}) != -1;
    probe[0].Reset();
    // Removes the probe's load, as FirstPageLoaded reads the front of this record.
    pages.loaded.clear();
    return built;
  }
  bool SlotHolds(int16_t page) const {
    return std::any_of(viewer::PageCacheSlots.begin(), viewer::PageCacheSlots.end(),
                       [page](const PictureCache& slot) { return slot.mPagNumber == page; });
  }
  // The first page loaded whole (not as a thumbnail for learning).
  std::string FirstPageLoaded() const { return pages.loaded.empty() ? "" : pages.loaded.front(); }
};

// A macro because GTEST_SKIP returns from the function it stands in; inside a helper it would
// leave the test running.
#define SKIP_WITHOUT_PAGE_CACHE() \
  if (!PageCacheBuilt()) GTEST_SKIP() << "the page cache is still a stand-in here"

TEST_F(StartViewingShowTest, ASpreadAskedForAsASecondPageShowsAloneAndRepairsThePagesBeforeIt) {
  SpreadWindow(9);
  SKIP_WITHOUT_PAGE_CACHE();
  // Twice the learned 0.7, so page 4 counts as a spread.
  pages.ratios[PageName("/c/a.cbz", 4)] = 1.4;
  SetSlot(cfg::kPairingSlot, "0");
  modMainStart::AppConfig.ConfigChanged = false;

  // Under pairing "0" page 4 is the second of 3-4. As a spread it is shown alone and marked, and
  // the pairing flips to "1" so that 2-3 go together and page 3 is not left without a partner.
  // After the mark the pairs start anew with 5-6.
  viewer::PagePair pair = Pair(4);
  EXPECT_EQ(pair.first, 4);
  EXPECT_EQ(pair.second, -1);
  EXPECT_EQ(Slot(cfg::kPairingSlot), "1");
  EXPECT_FALSE(modMainStart::AppConfig.ConfigDirty[cfg::kPairingSlot]);
  EXPECT_FALSE(modMainStart::AppConfig.ConfigChanged);
  EXPECT_EQ(modMainStart::SinglePageMarks, std::set<std::string>{PageName("/c/a.cbz", 4)});
  pair = Pair(5);
  EXPECT_EQ(pair.first, 5);
  EXPECT_EQ(pair.second, 6);
  pair = Pair(3);
  EXPECT_EQ(pair.first, 2);
  EXPECT_EQ(pair.second, 3);
}

TEST_F(StartViewingShowTest, APartnerThatIsASpreadIsMarkedAndOneThatCannotLoadLeavesThePair) {
  struct Case {
    const char* name;
    bool partnerLoads;
    int16_t second;
    size_t marks;
  };
  // Pairing "0" puts 4 beside 3. If 4 loads and is too wide, it is marked and 3 stands alone; if
  // it cannot be loaded there is no shape to judge, so the pair stays and no mark is set.
  const Case cases[] = {{"a spread partner", true, -1, 1}, {"a partner that cannot be loaded", false, 4, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SpreadWindow(9);
    SKIP_WITHOUT_PAGE_CACHE();
    SetSlot(cfg::kPairingSlot, "0");
    modMainStart::SinglePageMarks.clear();
    if (c.partnerLoads)
      pages.ratios[PageName("/c/a.cbz", 4)] = 1.4;
    else
      pages.ratios.erase(PageName("/c/a.cbz", 4));
    const viewer::PagePair pair = Pair(3);
    EXPECT_EQ(pair.first, 3);
    EXPECT_EQ(pair.second, c.second);
    EXPECT_EQ(modMainStart::SinglePageMarks.size(), c.marks);
    EXPECT_EQ(Slot(cfg::kPairingSlot), "0");
  }
}

// Stacked pages are compared by height over width: single pages of ratio 0.7 stand, inverted, at
// twice the learned 0.7.
TEST_F(StartViewingShowTest, StackedPairsJudgeASpreadByItsHeight) {
  frmMain& main = SpreadWindow(9);
  SKIP_WITHOUT_PAGE_CACHE();
  SetSlot(cfg::kPairingSlot, "0");
  main.menuDoublePageV.SetChecked(true);
  // Page 4 is 2100 x 3000, so its height over width is about 1.43 against the learned 0.7; it
  // counts as a spread and leaves page 3 alone.
  const viewer::PagePair pair = Pair(3);
  EXPECT_EQ(pair.first, 3);
  EXPECT_EQ(pair.second, -1);
}

TEST_F(StartViewingShowTest, AStartPageBeyondTheEndShowsPage1) {
  Window();
  Open(modMainStart::OpenModes::Images, "/pictures", 3);
  for (size_t i = 0; i < viewer::PageCacheSlots.size(); ++i)
    viewer::PageCacheSlots[i].Init(static_cast<int16_t>(i + 1));
  SKIP_WITHOUT_PAGE_CACHE();
  // The list has 3 pages, so 9 lies past the end and the list opens at page 1.
  viewer::StartViewingList(9, true);
  EXPECT_EQ(FirstPageLoaded(), PageName("/pictures", 1));
  EXPECT_TRUE(SlotHolds(1));
}

TEST_F(StartViewingShowTest, OpeningAFolderThroughTheProgramsHooksShowsPage1) {
  pmtest::IsolatedEnvironment environment;
  Window();
  const std::string folder = pmtest::FreshFolder("images");
  for (const char* name : {"2.jpg", "1.jpg", "10.jpg"}) {
    ASSERT_TRUE(pmtest::WriteFile(folder + "/" + name, "page"));
    pages.ratios[folder + "/" + name] = 0.7;
  }
  // A throwaway list of one loadable page, needed by the probe of the page cache; it is cleared
  // again before the folder is opened.
  Open(modMainStart::OpenModes::Images, "/probe", 1);
  for (size_t i = 0; i < viewer::PageCacheSlots.size(); ++i)
    viewer::PageCacheSlots[i].Init(static_cast<int16_t>(i + 1));
  SKIP_WITHOUT_PAGE_CACHE();
  modMainStart::FileList().Clear();

  app::MainWindowOpenerHooks opener;
  core::ScopedOpenerHooks installedOpener(opener);
  ASSERT_TRUE(ui::OpenFolder(folder, "", false, false, 2));
  EXPECT_EQ(modMainStart::OpenMode, modMainStart::OpenModes::Images);
  EXPECT_EQ(FirstPageLoaded(), folder + "/1.jpg");
  EXPECT_TRUE(SlotHolds(1));
}

}  // namespace
