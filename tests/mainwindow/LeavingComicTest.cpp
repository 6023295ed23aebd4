// Leaving a comic through the path opener, with the main window's hooks: the reading position
// and the rating reach the comic manager's stores, and the rating dialog stands over the window.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "app/MainWindowHooks.h"
#include "app/modMainStartOpen.h"
#include "containers/modManageCompressFiles.h"
#include "core/ConfigSlotNames.h"
#include "core/CoreHooks.h"
#include "core/OpenerHooks.h"
#include "core/modMainStartState.h"
#include "mainwindow/MainWindowEngineFixture.h"
#include "mainwindow/MainWindowFixture.h"
#include "mainwindow/commands/PageCommandsShared.h"
#include "manager/ManagerHooks.h"
#include "manager/StoreFiles.h"
#include "manager/frmAskRating.h"
#include "manager/modSearchCache.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/TestHost.h"
#include "support/TestFolders.h"
#include "support/WatchedPageWindow.h"
#include "ui/frmResources.h"
#include "viewer/modViewerState.h"

namespace {

class LeavingComicTest : public MainWindowTest {
 protected:
  LeavingComicTest() : folder(pmtest::FreshFolder("leave")) {
    modMainStart::AppConfig.ConfigFile.b_SetPath(folder + "/pelmorad.cfg", false, true);
    modMainStart::TempFolder = pmtest::FreshFolder("work") + "/";
    modSearchCache::ResetSearchCacheState();
    SetSlot(cfg::kRememberPositionsSlot, "1");
  }
  ~LeavingComicTest() override {
    host.ExpectAllUsed();
    modSearchCache::ResetSearchCacheState();
  }

  // A comic archive made by the zip program, its pages holding their own names.
  std::string Comic(const std::string& name, int pages) const {
    std::vector<std::pair<std::string, std::string>> entries;
    for (int i = 1; i <= pages; ++i) {
      const std::string page = "0" + std::to_string(i) + ".jpg";
      entries.emplace_back(page, name + page);
    }
    return ZipArchive(folder + "/" + name, entries);
  }
  // Opens the path as the open command does; the shown pages stand in for the page engine's.
  static void Open(const std::string& path, int16_t shown) {
    app::OpenPath(path, false, false, 0, 1, false);
    modMainStart::RatingAskedForOpenComic = false;
    modMainStart::CurrentPage = {shown, -1};
  }
  int16_t StoredRating(const std::string& comic) const {
    modSearchCache::LoadRatings();
    return modSearchCache::GetRating(modManageCompressFiles::GetFileQuickId(comic).value_or(-1));
  }
  std::string Positions() const { return pmtest::ReadFile(folder + "/" + manager::kPagePositionsFileName); }
  static std::vector<int> DropModes(frmMain& form) {
    std::vector<int> modes;
    for (tk::Control* target : form.DropTargets()) modes.push_back(target->OLEDropMode());
    return modes;
  }

  std::string folder;
  tk::TestHost host{[](const std::string& message) { ADD_FAILURE() << message; }};
  app::MainWindowCoreHooks coreHooks;
  app::MainWindowOpenerHooks openerHooks;
  app::MainWindowManagerHooks managerHooks;
  core::ScopedCoreHooks useCore{coreHooks};
  core::ScopedOpenerHooks useOpener{openerHooks};
  manager::ScopedManagerHooks useManager{managerHooks};
  pagetest::NoWorker noWorker;
  // The opener starts viewing each comic: its pages load as the program loads them.
};

TEST_F(LeavingComicTest, OpeningAnotherPathStoresThePositionAndAsksForTheRatingOverTheWindow) {
  const std::string comic = Comic("story.cbz", 5), next = Comic("next.cbz", 3);
  const std::string key = modManageCompressFiles::GetFileQuickIdText(comic);
  frmMain& form = LoadMain();
  SetSlot(cfg::kAskRatingSlot, "1");

  // Left on page 4 of 5: its page is remembered, and it is marked started.
  Open(comic, 4);
  Open(next, 1);
  EXPECT_EQ(Positions(), key + " 4\r\n");
  EXPECT_EQ(StoredRating(comic), modSearchCache::kRatingStarted);
  EXPECT_EQ(mainwindow::GetSavedPage(comic), 4);

  // Read to its end: the position goes, and the dialog asks over the main window.
  Open(comic, 5);
  tk::FormOf<frmResources>().TimerCursorNull.SetEnabled(true);
  form.ImageVisible.SetMousePointer(tk::vbDefault);
  host.OnModal<frmAskRating>([&](frmAskRating& dialog) {
    EXPECT_EQ(dialog.Owner(), &form);
    EXPECT_EQ(DropModes(form), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(form.ImageVisible.MousePointer(), tk::vbArrow);
    EXPECT_FALSE(tk::FormOf<frmResources>().TimerCursorNull.Enabled());
    EXPECT_EQ(dialog.cmbRating.ListIndex(), modSearchCache::kRatingFinished);
    dialog.cmbRating.SetListIndex(6);
    dialog.cmdAceptar.SetValue(true);
  });
  Open(next, 1);
  EXPECT_EQ(DropModes(form), (std::vector<int>{1, 1, 1, 1}));
  EXPECT_EQ(StoredRating(comic), 6);
  EXPECT_EQ(Positions(), "");
  EXPECT_EQ(mainwindow::GetSavedPage(comic), 1);
}

// The comic being read, opened again (from the recent list, the open dialog, a drop), starts at the
// page on screen, not at the page it was at when it was opened.
TEST_F(LeavingComicTest, TheComicBeingReadOpenedAgainStartsAtThePageOnScreen) {
  const std::string comic = Comic("story.cbz", 5), next = Comic("next.cbz", 3);
  LoadMain();
  Open(comic, 2);
  Open(next, 1);
  Open(comic, 2);
  modMainStart::CurrentPage = {4, -1};
  EXPECT_EQ(mainwindow::GetSavedPage(comic), 4);
  EXPECT_EQ(mainwindow::GetSavedPage(next), 1);
}

TEST_F(LeavingComicTest, NextPageAtTheEndForgetsThePositionAndAsksForTheRatingOnce) {
  const std::string comic = Comic("story.cbz", 5), other = Comic("other.cbz", 3);
  frmMain& form = LoadMain();
  SetSlot(cfg::kAskRatingSlot, "1");
  Open(comic, 4);
  Open(other, 1);
  Open(comic, 5);
  ASSERT_EQ(Positions(), modManageCompressFiles::GetFileQuickIdText(comic) + " 4\r\n");
  int pagesChosen = 0;
  pmtest::WatchedPageWindow shows([&pagesChosen](const viewer::PagesNotice& notice) {
    if (notice.stage == viewer::PagesNotice::Stage::Chosen) ++pagesChosen;
  });
  host.OnModal<frmAskRating>([&form](frmAskRating& dialog) {
    // A second request while the dialog is open (a key, the wheel) does nothing.
    form.MenuSiguiente_Click();
    EXPECT_TRUE(viewer::ShowingPage);
    dialog.cmbRating.SetListIndex(6);
    dialog.cmdAceptar.SetValue(true);
  });
  form.MenuSiguiente_Click();
  EXPECT_FALSE(viewer::ShowingPage);
  EXPECT_EQ(Positions(), "");
  EXPECT_EQ(StoredRating(comic), 6);
  // The comic was asked once: the next request at its end stores the position only.
  form.MenuSiguiente_Click();
  EXPECT_EQ(pagesChosen, 0);
  EXPECT_EQ(modMainStart::CurrentPage, (std::array<int16_t, 2>{5, -1}));
}

}  // namespace
