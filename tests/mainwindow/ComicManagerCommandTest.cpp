// The main window's comic manager command: the manager over the window, then the comic chosen
// there opened at its remembered page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/MainWindowHooks.h"
#include "containers/modManageCompressFiles.h"
#include "core/ConfigSlotNames.h"
#include "core/modMainStartState.h"
#include "mainwindow/MainWindowFixture.h"
#include "manager/StoreFiles.h"
#include "manager/frmSearchCb.h"
#include "manager/modSearchCache.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/TestHost.h"
#include "support/ScopedPathOpener.h"
#include "support/TestFolders.h"

namespace {

class ComicManagerCommandTest : public MainWindowTest {
 protected:
  ComicManagerCommandTest() : folder(pmtest::FreshFolder("manager")) {
    modMainStart::AppConfig.ConfigFile.b_SetPath(folder + "/pelmorad.cfg", false, true);
    modSearchCache::ResetSearchCacheState();
  }
  ~ComicManagerCommandTest() override {
    host.ExpectAllUsed();
    modSearchCache::ResetSearchCacheState();
  }

  // The comic, the one result of the manager's search cache; its key.
  std::string CachedComic() const {
    pmtest::WriteFile(comic, "a comic of some length");
    const std::string key = modManageCompressFiles::GetFileQuickIdText(comic);
    pmtest::WriteFile(folder + "/" + manager::kSearchCacheFileName,
                      "3\r\n" + folder + "\r\n" + comic + "*" + key + "\r\n");
    return key;
  }

  std::string folder;
  std::string comic = folder + "/story.cbz";
  std::vector<std::string> opened;  // "PATH at PAGE", one an OpenPath
  pmtest::ScopedPathOpener calls{[this](const std::string& path, bool, bool, int32_t, int16_t page, bool) {
    opened.push_back(path + " at " + std::to_string(page));
  }};
  tk::TestHost host{[](const std::string& message) { ADD_FAILURE() << message; }};
  app::MainWindowManagerHooks managerHooks;
  app::MainWindowHandOffHooks handOffHooks;
  manager::ScopedManagerHooks useManager{managerHooks};
  core::ScopedHandOffHooks useHandOff{handOffHooks};
};

TEST_F(ComicManagerCommandTest, TheChosenComicOpensAtItsRememberedPageAndCancelOpensNothing) {
  const std::string key = CachedComic();
  SetSlot(cfg::kRememberPositionsSlot, "1");
  modMainStart::PagePosKeys = {key};
  modMainStart::PagePosPages = {4};
  frmMain& form = LoadMain();

  host.OnModal<frmSearchCb>([](frmSearchCb& manager) {
    manager.listVisible.SetListIndex(0);
    manager.cmdAceptar.SetValue(true);
  });
  form.menuSearch_Click();
  EXPECT_EQ(form.m_sOpenFileSearched, comic);
  EXPECT_EQ(opened, std::vector<std::string>{comic + " at 4"});

  // The splash's seam reaches the same command; a cancelled manager opens nothing.
  host.OnModal<frmSearchCb>([](frmSearchCb& manager) { manager.cmdCancelar.SetValue(true); });
  app::MainWindowSplashHooks splash;
  splash.menuSearch_Click();
  EXPECT_EQ(form.m_sOpenFileSearched, "");
  EXPECT_EQ(opened.size(), 1u);
}

// The comic being read, chosen in the manager, opens at the page on screen, not at the page it was
// at when it was opened: the manager stores it first.
TEST_F(ComicManagerCommandTest, TheComicBeingReadChosenAgainOpensAtThePageOnScreen) {
  const std::string key = CachedComic();
  pmtest::WriteFile(folder + "/" + manager::kPagePositionsFileName, key + " 5\r\n");
  SetSlot(cfg::kRememberPositionsSlot, "1");
  modSearchCache::LoadPagePositions();
  frmMain& form = LoadMain();
  // Opened at page 5 and read on to page 8 of 34.
  modMainStart::OpenMode = modMainStart::OpenModes::Archive;
  modMainStart::FileList().SetTag(comic);
  for (int page = 1; page <= 34; ++page) modMainStart::FileList().AddItem(folder + "/" + std::to_string(page), -1);
  modMainStart::CurrentPage = {8, -1};

  host.OnModal<frmSearchCb>([](frmSearchCb& manager) {
    ASSERT_EQ(manager.listVisible.ListIndex(), 0);
    manager.cmdAceptar.SetValue(true);
  });
  form.menuSearch_Click();
  EXPECT_EQ(opened, std::vector<std::string>{comic + " at 8"});
  EXPECT_EQ(pmtest::ReadFile(folder + "/" + manager::kPagePositionsFileName), key + " 8\r\n");
}

}  // namespace
