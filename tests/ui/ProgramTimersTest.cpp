// The resource window's timers as the program sets them, ticking through the toolkit on a fake clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/ResourceTimers.h"
#include "core/ConfigSlotNames.h"
#include "core/CoreHooks.h"
#include "core/HandOffHooks.h"
#include "core/OpenerHooks.h"
#include "core/modMainStartState.h"
#include "imaging/ImagingHooks.h"
#include "imaging/PictureCache.h"
#include "imaging/modConvertToASCII.h"
#include "mainwindow/frmMain.h"
#include "platform/desktop/Desktop.h"
#include "platform/instance/InstanceFolder.h"
#include "platform/shell/IdleInhibitor.h"
#include "platform/toolkit/PictureBox.h"
#include "platform/toolkit/Screen.h"
#include "slideshow/SlideshowHooks.h"
#include "support/BoundPageCache.h"
#include "support/CountingLane.h"
#include "support/PageWindowStandIn.h"
#include "support/TestFolders.h"
#include "support/WatchedPageWindow.h"
#include "ui/TimerTesting.h"
#include "viewer/PageFileWatch.h"
#include "viewer/PageWindow.h"
#include "viewer/RecordingEffects.h"
#include "viewer/TransitionEffects.h"
#include "viewer/modPageCache.h"
#include "viewer/modReadAhead.h"
#include "viewer/modViewerState.h"

namespace {

namespace fs = std::filesystem;
using modMainStart::FileList;

// A show the main window heard: the page chosen, when, and what came of it, in this order:
// "focus" (taken at the end), "drawn" (the page laid out on screen anew), "ahead" (pages read
// ahead), "turned" (a page turn played).
struct Shown {
  int16_t page;
  int64_t at;
  std::string effects;
  std::set<int16_t> emptySlots;  // the cache slots (from 1) empty when it was chosen
};

class FakeOpener : public core::OpenerHooks {
 public:
  explicit FakeOpener(const platform::Clock& clock) : clock_(clock) {}
  int MainPointer() override { return pointer; }
  void SetMainPointer(int p) override { pointer = p; }
  void StartViewingList(int16_t startPage, bool skipReadAhead) override {
    started.push_back({startPage, clock_.Milliseconds()});
    EXPECT_FALSE(skipReadAhead);
  }
  int pointer = tk::vbHourglass;
  std::vector<std::pair<int16_t, int64_t>> started;  // start page, when

 private:
  const platform::Clock& clock_;
};

class FakeCore : public core::CoreHooks {
 public:
  core::WindowHandle MainWindow() override { return 4242; }
};

// The main window taking the focus once the queue has shown what was handed over.
class FakeHandOff : public core::HandOffHooks {
 public:
  void FocusMainWindow() override { ++focused; }
  int focused = 0;
};

// Every page file loads as a small picture; the files read are noted.
class AnyPageLoads : public imaging::ImagingHooks {
 public:
  modVisualFunctions::PageLoadResult LoadPageImage(tk::PictureBox& target, const std::string& pageName,
                                                   const std::string&,
                                                   const modVisualFunctions::PageLoadOptions&) override {
    if (!fs::exists(pageName)) return {};
    read.push_back(pageName);
    tk::Bitmap32 page;
    page.Allocate(kWidth, kHeight);
    target.SetPicture(tk::MakePicture(page));
    return {.found = true};
  }
  // Larger than the stand-in's viewport at the zoom the fixture sets.
  static constexpr int kWidth = 10, kHeight = 12;
  std::vector<std::string> read;
};

class ProgramTimers : public uitest::TimerTest {
 protected:
  ProgramTimers() {
    viewer::FirstListShown = true;
    platform::RemoveReceiverFile();
    app::BindResourceTimers(resources);
    // A page is larger than the viewport, so the bars have a range; any page turn is the roulette.
    pageWindow.pctImageVisible.SetWidth(1500);
    pageWindow.pctImageVisible.SetHeight(1500);
    viewer::ZoomFactor = {20, 20};
    modMainStart::AppConfig.Slot(cfg::kTransitionSlot) = "18";
  }
  ~ProgramTimers() override {
    // The shown pictures bound to this test's windows are let go, then the slots.
    viewer::ResetViewerState();
  }

  void SetBars(int vValue, int vMax, int hValue, int hMax) {
    pageWindow.VScroll1.SetMax(vMax);
    pageWindow.VScroll1.SetValue(vValue);
    pageWindow.HScroll1.SetMax(hMax);
    pageWindow.HScroll1.SetValue(hValue);
  }
  static std::set<int16_t> EmptySlots() {
    std::set<int16_t> empty;
    for (int16_t i = 0; i < viewer::kPageCacheSlotCount; ++i) {
      if (viewer::PageCacheSlots[static_cast<size_t>(i)].mPagNumber == -1) empty.insert(static_cast<int16_t>(i + 1));
    }
    return empty;
  }
  std::array<int, 2> BarValues() const { return {pageWindow.VScroll1.Value(), pageWindow.HScroll1.Value()}; }

  // A folder of page files named 1.jpg to n.jpg, and the page list of them.
  std::vector<std::string> MakePages(int count) {
    const std::string folder = pmtest::FreshFolder("pages");
    std::vector<std::string> pages;
    for (int i = 1; i <= count; ++i) {
      pages.push_back(folder + "/" + std::to_string(i) + ".jpg");
      pmtest::WriteFile(pages.back(), "page " + std::to_string(i));
    }
    SetPageList(pages);
    return pages;
  }
  static void SetPageList(const std::vector<std::string>& pages) {
    FileList().Clear();
    for (const std::string& page : pages) FileList().AddItem(page, -1);
  }
  // The next multiple of `period` after now, when a timer started at 0 ticks again.
  int64_t NextTick(int64_t period) const { return (Now() / period + 1) * period; }

  // The main window, loaded by the first touch of a control; until a test attaches it, as its
  // load does, the program's timers find no main window.
  frmMain& main = tk::FormOf<frmMain>();
  FakeOpener opener{clock};
  core::ScopedOpenerHooks useOpener{opener};
  FakeCore coreHooks;
  core::ScopedCoreHooks useCore{coreHooks};
  FakeHandOff handOff;
  core::ScopedHandOffHooks useHandOff{handOff};
  // The page engine shows pages on a stand-in of the main window, heard in front of it.
  AnyPageLoads loader;
  imaging::ScopedImagingHooks useLoader{loader};
  pmtest::CountingLane readAhead;
  pmtest::BoundPageCache cache;  // before the lane goes, what it reads ahead is dropped
  viewertest::RecordingEffects turns;
  viewer::ScopedTransitionEffects useTurns{turns};
  pmtest::PageWindowStandIn& pageWindow = tk::FormOf<pmtest::PageWindowStandIn>();
  viewer::ScopedPageWindow pageWindowAttached{pageWindow};
  std::vector<Shown> shows;
  pmtest::WatchedPageWindow watched{[this](const viewer::PagesNotice& notice) { Hear(notice); }};

 private:
  void Hear(const viewer::PagesNotice& notice) {
    using Stage = viewer::PagesNotice::Stage;
    if (notice.stage == Stage::Chosen) {
      shows.push_back({notice.first, Now(), "", EmptySlots()});
      drawn_ = false;
      readAhead.posted = 0;
      turns.calls.clear();
    } else if (notice.stage == Stage::LaidOut) {
      drawn_ = drawn_ || viewer::ShowingPage;
    } else if (notice.stage == Stage::Settled && viewer::ShowingPage && !shows.empty()) {
      std::string& effects = shows.back().effects;
      for (auto [on, name] : {std::pair{notice.takeFocus, "focus"}, std::pair{drawn_, "drawn"},
                              std::pair{readAhead.posted > 0, "ahead"}, std::pair{!turns.calls.empty(), "turned"}}) {
        if (on) effects += std::string(effects.empty() ? "" : " ") + name;
      }
    }
  }

  bool drawn_ = false;
};

TEST_F(ProgramTimers, QueuedImageTickShowsWhatWasQueued) {
  struct Case {
    const char* name;
    std::array<int16_t, 2> shown;
    bool adding;
    int queuedPath;  // the page whose path is queued, 0 for none
    int16_t queuedPage;
    bool firstListShown, folderPending;
    std::string show;  // "page: effects" (Shown), "" for none
    int16_t started;   // the page the new list starts at, 0 for none
  };
  const Case cases[] = {
      {"images added while pages 3 and 4 show", {3, 4}, true, 0, 0, true, false, "5: focus drawn turned"},
      {"images added while page 3 shows alone", {3, -1}, true, 0, 0, true, false, "4: focus drawn turned"},
      {"the first queued image is in the list", {1, -1}, false, 2, 6, true, false, "2: focus drawn turned"},
      {"the first queued image is the page on screen", {2, -1}, false, 2, 6, true, false, "2: focus"},
      {"the queued page", {1, -1}, false, 0, 6, true, false, "6: focus drawn turned"},
      {"the queued page is on screen: it is drawn again", {6, -1}, false, 0, 6, true, false, "6: focus drawn"},
      {"the queued page lies past the list", {1, -1}, false, 0, 7, true, false, ""},
      {"no list shown since the start", {-1, -1}, false, 0, 6, false, false, "", 1},
      {"the list was replaced", {1, -1}, false, 0, 6, true, true, "", 1},
  };
  const std::vector<std::string> pages = MakePages(6);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    shows.clear();
    handOff.focused = 0;
    opener.started.clear();
    opener.pointer = tk::vbHourglass;
    for (PictureCache& slot : viewer::PageCacheSlots) slot.Reset();
    modMainStart::CurrentPage = c.shown;
    viewer::FirstListShown = c.firstListShown;
    modMainStart::AddingToList = c.adding;
    modMainStart::QueuedOpenPath = c.queuedPath > 0 ? pages[static_cast<size_t>(c.queuedPath - 1)] : "";
    modMainStart::QueuedOpenPage = c.queuedPage;
    modMainStart::FolderOpenPending = c.folderPending;
    modMainStart::OpenedFromExplorer = true;
    resources.TimerCursorNull.SetEnabled(false);
    resources.timerVerImagEncoladas.SetEnabled(true);

    resources.timerVerImagEncoladas.Timer();
    std::vector<std::string> shown;
    for (const Shown& show : shows) shown.push_back(std::to_string(show.page) + ": " + show.effects);
    EXPECT_EQ(shown, c.show.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.show});
    std::vector<int16_t> started;
    for (const auto& [page, at] : opener.started) started.push_back(page);
    EXPECT_EQ(started, c.started > 0 ? std::vector<int16_t>{c.started} : std::vector<int16_t>{});
    EXPECT_FALSE(resources.timerVerImagEncoladas.Enabled());
    EXPECT_EQ(modMainStart::QueuedOpenPath, "");
    EXPECT_EQ(opener.pointer, tk::vbArrow);
    EXPECT_TRUE(resources.TimerCursorNull.Enabled());
    EXPECT_EQ(handOff.focused, 1);
    EXPECT_FALSE(modMainStart::OpenedFromExplorer);
    EXPECT_FALSE(modMainStart::FolderOpenPending);
  }
}

TEST_F(ProgramTimers, ImagesHandedOverWithin300msGiveOneTick300msAfterTheLast) {
  const std::string folder = pmtest::FreshFolder("handed");
  for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) pmtest::WriteFile(folder + "/" + name, "x");
  struct Case {
    const char* name;
    std::vector<std::string> list;
    const char* first;  // the first image handed over
    int16_t shown;      // shown from the list, or
    int16_t started;    // its folder's list started at this page
  };
  const Case cases[] = {
      {"the first image is in the list", {folder + "/a.jpg", folder + "/b.jpg"}, "b.jpg", 2, 0},
      {"its folder opens at it", {"/elsewhere/x.jpg"}, "c.jpg", 0, 3},
      {"names are compared with their case", {folder + "/B.jpg"}, "b.jpg", 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetPageList(c.list);
    shows.clear();
    opener.started.clear();
    modMainStart::QueuedOpenPath.clear();
    modMainStart::FolderOpenPending = false;
    // As the path opener queues a batch: the first path, and a fresh 300-ms interval each time.
    const int64_t start = Now();
    for (const char* name : {c.first, "a.jpg", "c.jpg"}) {
      if (modMainStart::QueuedOpenPath.empty()) modMainStart::QueuedOpenPath = folder + "/" + name;
      resources.timerVerImagEncoladas.SetEnabled(false);
      resources.timerVerImagEncoladas.SetInterval(300);
      resources.timerVerImagEncoladas.SetEnabled(true);
      Pass(100);
    }
    PassUntil(start + 499);
    EXPECT_TRUE(shows.empty());
    EXPECT_TRUE(opener.started.empty());
    Pass(2000);
    if (c.shown > 0) {
      ASSERT_EQ(shows.size(), 1u);
      EXPECT_EQ(shows[0].page, c.shown);
      EXPECT_EQ(shows[0].at, start + 500);
      EXPECT_TRUE(opener.started.empty());
    } else {
      ASSERT_EQ(opener.started.size(), 1u);
      EXPECT_EQ(opener.started[0], std::make_pair(c.started, start + 500));
      EXPECT_EQ(FileList().ListCount(), 3);
      EXPECT_EQ(FileList().List(0), folder + "/a.jpg");
      EXPECT_TRUE(shows.empty());
    }
  }
}

TEST_F(ProgramTimers, AChangedPageFileIsShownAgainWhenOnScreenAndOnlyDroppedOtherwise) {
  struct Case {
    const char* name;
    modMainStart::OpenModes openMode;
    std::array<int16_t, 2> shown;
    std::vector<int16_t> rewritten;  // written 1 microsecond after the time the slot recorded
    std::vector<int16_t> removed;
    std::set<int16_t> dropped;  // pages whose slot was reset
    bool shownAgain;            // the first shown page, 1 s after the reset
    std::array<int, 2> bars{};  // then: the bars at 30 % and 50 % of the ranges of what is shown
  };
  const Case cases[] = {
      {"the shown page", modMainStart::OpenModes::Images, {3, -1}, {3}, {}, {3}, true, {4, 5}},
      {"the second page of the pair", modMainStart::OpenModes::Images, {3, 4}, {4}, {}, {4}, true, {4, 11}},
      {"a cached page that is not shown", modMainStart::OpenModes::Images, {3, -1}, {5}, {}, {5}, false},
      {"a page touched to the time it had", modMainStart::OpenModes::Images, {3, -1}, {}, {}, {}, false},
      {"pages of an archive", modMainStart::OpenModes::Archive, {3, -1}, {3}, {}, {}, false},
      {"a page file gone ends the tick", modMainStart::OpenModes::Images, {3, -1}, {1, 4}, {2}, {1}, false},
  };
  std::array<PictureCache, 6>& slots = viewer::PageCacheSlots;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::string> pages = MakePages(6);
    modMainStart::OpenMode = modMainStart::OpenModes::Images;
    for (int16_t i = 0; i < 6; ++i) {
      slots[static_cast<size_t>(i)].Init(static_cast<int16_t>(i + 1));
      ASSERT_TRUE(slots[static_cast<size_t>(i)].LoadPct(static_cast<int16_t>(i + 1), FileList(), false,
                                                        PageRotation::None, {}));
    }
    modMainStart::OpenMode = c.openMode;
    modMainStart::CurrentPage = c.shown;
    pageWindow.settings.doublePage = c.shown[1] != -1;  // a pair on screen: pages are seen in pairs
    // The reader has scrolled the page: the bars stand at 30 % and 50 %.
    SetBars(30, 100, 5, 10);
    shows.clear();
    loader.read.clear();
    PassUntil(NextTick(500));  // just after a tick of the watcher
    const int64_t changed = Now();
    for (int16_t page = 1; page <= 6; ++page) {
      const std::string& file = pages[static_cast<size_t>(page - 1)];
      const auto recorded = fs::last_write_time(file);
      const bool rewritten = std::count(c.rewritten.begin(), c.rewritten.end(), page) > 0;
      fs::last_write_time(file, rewritten ? recorded + std::chrono::microseconds(1) : recorded);
    }
    for (int16_t page : c.removed) fs::remove(pages[static_cast<size_t>(page - 1)]);

    Pass(3000);
    // Slot i held page i: the slots the watcher emptied, as a show found them.
    EXPECT_EQ(shows.empty() ? EmptySlots() : shows[0].emptySlots, c.dropped);
    if (c.shownAgain) {
      ASSERT_EQ(shows.size(), 1u);
      EXPECT_EQ(shows[0].page, c.shown[0]);
      // Drawn again where it was scrolled to, with nothing read ahead, no page turn, the focus left alone.
      EXPECT_EQ(shows[0].effects, "drawn");
      EXPECT_EQ(shows[0].at, changed + 500 + 1000);
      EXPECT_EQ(BarValues(), c.bars);
      // The changed page is shown from its new file.
      std::vector<std::string> changedFiles;
      for (int16_t page : c.dropped) changedFiles.push_back(pages[static_cast<size_t>(page - 1)]);
      EXPECT_EQ(loader.read, changedFiles);
    } else {
      EXPECT_TRUE(shows.empty());
      EXPECT_TRUE(loader.read.empty());
    }
  }
  slots.fill(PictureCache{});
}

TEST_F(ProgramTimers, TheAsciiLibraryIsFreedSixtySecondsAfterTheViewWasSwitchedOff) {
  struct Case {
    const char* name;
    std::vector<std::pair<int64_t, bool>> switches;  // when, and the view on afterwards
    int64_t freed;                                   // 0: kept
  };
  const Case cases[] = {
      {"left off", {{0, false}}, 60001},
      {"switched on again within 60 s", {{0, false}, {40000, true}}, 0},
      {"switched off again later", {{0, false}, {40000, true}, {100000, false}}, 160001},
      {"switched off twice", {{0, false}, {30500, false}}, 90501},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    modConvertToASCII::ASCIICalibrated = true;  // freeing the library drops its calibration
    const int64_t start = Now();
    for (const auto& [at, viewOn] : c.switches) {
      PassUntil(start + at);
      if (viewOn) {
        resources.tmrUnloadASCII.SetEnabled(false);
      } else {
        resources.tmrUnloadASCII.SetInterval(1);
        resources.tmrUnloadASCII.SetEnabled(true);
      }
    }
    if (c.freed > 0) {
      PassUntil(start + c.freed - 1);
      EXPECT_TRUE(modConvertToASCII::ASCIICalibrated);
      PassUntil(start + c.freed);
      EXPECT_FALSE(modConvertToASCII::ASCIICalibrated);
    }
    PassUntil(start + 300000);
    EXPECT_EQ(modConvertToASCII::ASCIICalibrated, c.freed == 0);
    EXPECT_FALSE(resources.tmrUnloadASCII.Enabled());
  }
}

TEST_F(ProgramTimers, ThePointerHidesTwoSecondsAfterTheHiderStartsUnlessZoomingOrDragging) {
  const tk::CursorRef hidden = resources.ImageCursorNull.MouseIcon();
  const tk::CursorRef open = resources.ImageHandCursor2.MouseIcon();
  const tk::CursorRef closed = resources.ImageHandCursor3.MouseIcon();
  struct Case {
    const char* name;
    bool zoomMode;
    int pointer;
    tk::CursorRef icon;
    bool hides;
  };
  const Case cases[] = {
      {"the default pointer", false, tk::vbDefault, nullptr, true},
      {"the open hand", false, tk::vbCustom, open, true},
      {"the closed hand of a page being dragged", false, tk::vbCustom, closed, false},
      {"zoom mode", true, tk::vbDefault, nullptr, false},
  };
  viewer::ScopedPageWindow attachMain{main};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    main.m_bModoZoom = c.zoomMode;
    main.ImageVisible.SetMousePointer(c.pointer);
    main.ImageVisible.SetMouseIcon(c.icon);
    main.pctImageVisible.SetMousePointer(tk::vbCustom);
    main.pctImageVisible.SetMouseIcon(hidden);
    const int64_t start = Now();
    resources.TimerCursorNull.SetEnabled(true);
    PassUntil(start + 1999);
    EXPECT_EQ(main.ImageVisible.MousePointer(), c.pointer);
    Pass(1);
    EXPECT_FALSE(resources.TimerCursorNull.Enabled());
    EXPECT_EQ(main.ImageVisible.MousePointer(), c.hides ? tk::vbCustom : c.pointer);
    EXPECT_EQ(main.ImageVisible.MouseIcon(), c.hides ? hidden : c.icon);
    // The viewport follows the page.
    EXPECT_EQ(main.pctImageVisible.MousePointer(), c.hides ? tk::vbCustom : tk::vbDefault);
    if (c.hides) {
      EXPECT_EQ(main.pctImageVisible.MouseIcon(), hidden);
    }
  }
}

TEST_F(ProgramTimers, TheSlideshowTurnsThePageOnceItHasHadItsTime) {
  // The slideshow on, a page of 0.2 s shown: the third tick of 100 ms turns it.
  struct Slideshow : slideshow::SlideshowHooks {
    const platform::Clock* clock = nullptr;
    std::vector<int64_t> turns;
    bool IsAutoShowChecked() override { return true; }
    void MenuSiguiente_Click() override { turns.push_back(clock->Milliseconds()); }
  } slideshow;
  slideshow.clock = &clock;
  slideshow::ScopedSlideshowHooks useSlideshow{slideshow};
  platform::FakeIdleInhibitor idle;
  platform::ScopedIdleInhibitor useIdle{idle};
  modMainStart::PageShowTimes = {0, 0.2};
  modMainStart::CurrentPage = {1, -1};
  const int64_t start = Now();
  resources.TimerAutoShow.SetInterval(100);
  Restart(resources.TimerAutoShow);
  PassUntil(start + 650);
  EXPECT_EQ(slideshow.turns, (std::vector<int64_t>{start + 300, start + 600}));
  EXPECT_TRUE(resources.TimerAutoShow.Enabled());
}

TEST_F(ProgramTimers, DesktopCoverFollowsTheLoadAndEveryNewPageList) {
  // The cover of the open images set as the wallpaper on opening, on a fake desktop and screen.
  const std::string folder = pmtest::FreshFolder("cover");
  platform::FileDesktop desktop{folder + "/desktop"};
  platform::ScopedDesktop useDesktop{desktop};
  tk::FixedScreen screen;
  tk::SetScreenService(&screen);
  modMainStart::AppConfig.ConfigFile.b_SetPath(folder + "/pelmorad.cfg", false, false);
  modMainStart::AppConfig.Slot(cfg::kAutoWallpaperSlot) = "2";
  modMainStart::AppConfig.Slot(cfg::kWallpaperWhileOpenSlot) = "0";
  modMainStart::OpenMode = modMainStart::OpenModes::Images;
  MakePages(2);
  const auto setsBy = [&](int64_t at) {
    PassUntil(at);
    return desktop.sets.size();
  };
  EXPECT_EQ(setsBy(3999), 0u);
  EXPECT_EQ(setsBy(4000), 1u);
  EXPECT_EQ(setsBy(10000), 1u);
  Restart(resources.tmrUpdateDesktopCover);  // as a new page list does
  EXPECT_EQ(setsBy(13999), 1u);
  EXPECT_EQ(setsBy(14000), 2u);
  const size_t sets = setsBy(30000);
  tk::SetScreenService(nullptr);
  ASSERT_EQ(sets, 2u);
  EXPECT_EQ(desktop.sets[0].path, folder + "/pm_desktopimage.bmp");
}

TEST_F(ProgramTimers, ThePageNumberHides1500msAfterAPage) {
  viewer::ScopedPageWindow attachMain{main};
  main.pctNumeroImagen.SetVisible(true);
  const int64_t start = Now();
  Restart(resources.timerAutoHidePagFullSc);  // as each page shown does
  PassUntil(start + 1499);
  EXPECT_TRUE(main.pctNumeroImagen.Visible());
  Pass(1);
  EXPECT_FALSE(main.pctNumeroImagen.Visible());
}

TEST_F(ProgramTimers, TheReceiverIsStoredAgainOnlyWhileThisWindowIsTheReceiver) {
  PassUntil(4999);
  EXPECT_EQ(platform::ReadReceiverFile(), "");
  modMainStart::HandleRegistered = true;
  PassUntil(6000);
  EXPECT_EQ(platform::ReadReceiverFile(), "4242");
  // A copy that closed cleared it: the next tick names this window again.
  ASSERT_TRUE(platform::WriteReceiverFile("0"));
  PassUntil(7999);
  EXPECT_EQ(platform::ReadReceiverFile(), "0");
  PassUntil(8000);
  EXPECT_EQ(platform::ReadReceiverFile(), "4242");
}

// The pointer hider and the page-number hider among them with no main window to act on.
TEST_F(ProgramTimers, OneShotTimersSwitchThemselvesOff) {
  for (tk::TimerControl* timer :
       {&resources.timerVerImagEncoladas, &resources.TimerCursorNull, &resources.timerAutoHidePagFullSc,
        &resources.tmrListActions, &resources.tmrUpdateDesktopCover, &resources.tmrShowTitle}) {
    SCOPED_TRACE(timer->Name());
    const int64_t start = Now();
    Restart(*timer);
    PassUntil(start + timer->Interval() - 1);
    EXPECT_TRUE(timer->Enabled());
    Pass(1);
    EXPECT_FALSE(timer->Enabled());
  }
}

}  // namespace
