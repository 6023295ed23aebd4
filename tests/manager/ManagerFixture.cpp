/*
 * Puts comic files on disk, writes a search cache that lists them, and loads the manager window,
 * which reads that cache. Tests therefore prepare comics, cache, ratings and settings first and
 * call Loaded() last. The window is one shared form, so it must be unloaded before it can load
 * afresh.
 */
#include "ManagerFixture.h"

#include <filesystem>

#include "core/ConfigSlotNames.h"
#include "core/modMainStartState.h"
#include "manager/StoreFiles.h"
#include "support/TestFolders.h"

namespace storestest {

namespace fs = std::filesystem;

ManagerTest::ManagerTest() {
  // A test that wants another order overwrites this slot before calling Loaded().
  modMainStart::AppConfig.Slot(cfg::kManagerSortSlot) = "0";
}

std::string ManagerTest::Put(const std::string& name, const std::string& bytes) const {
  const std::string path = folder + "/" + name;
  fs::create_directories(fs::path(path).parent_path());
  pmtest::WriteFile(path, bytes);
  return path;
}

void ManagerTest::WriteCache(const std::vector<std::string>& paths) const {
  std::vector<std::string> lines = {"3", folder};
  for (const std::string& path : paths) lines.push_back(path + "*" + Key(path));
  pmtest::WriteFile(Store(manager::kSearchCacheFileName), CrLf(lines));
}

frmSearchCb& ManagerTest::Loaded() {
  frmSearchCb& window = tk::FormOf<frmSearchCb>();
  tk::Load(window);
  return window;
}

std::vector<std::string> ManagerTest::Shown(const frmSearchCb& window) {
  std::vector<std::string> lines;
  for (const tk::ListItem& item : window.listVisible.Items()) lines.push_back(item.text);
  return lines;
}

}  // namespace storestest
