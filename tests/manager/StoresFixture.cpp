/*
 * Sets up and takes down the shared world of the store tests, and makes the comic files and key
 * texts they use. The configuration path points into a fresh folder, so stores are written there
 * and not among the user's files. Global state is reset on both sides of a test.
 */
#include "StoresFixture.h"

#include "containers/modManageCompressFiles.h"
#include "core/modMainStartState.h"
#include "language/CLanguage.h"
#include "manager/modSearchCache.h"
#include "platform/toolkit/Forms.h"
#include "support/TestFolders.h"
#include "ui/frmResources.h"

namespace storestest {

StoresTest::StoresTest() : folder(pmtest::FreshFolder("stores")) {
  modMainStart::ResetCoreState();
  modSearchCache::ResetSearchCacheState();
  modMainStart::AppConfig.ConfigFile.b_SetPath(folder + "/pelmorad.cfg", false, true);
  AppLanguage.Init();
  AppLanguage.SetLanguageSelected(0);
  // The resource window's page list is the open document's from its load on.
  tk::Load(tk::FormOf<frmResources>());
}

StoresTest::~StoresTest() {
  // Forms go first, while the host, the hooks and the global state they may use still exist.
  tk::DestroyAllForms();
  host.ExpectAllUsed();
  modSearchCache::ResetSearchCacheState();
  modMainStart::ResetCoreState();
}

std::string StoresTest::Comic(const std::string& name, size_t bytes) const {
  const std::string path = folder + "/" + name;
  pmtest::WriteFile(path, std::string(bytes, 'c'));
  return path;
}

double StoresTest::Id(const std::string& path) const {
  // A file without an id gives -1, so a comparison fails instead of throwing.
  return modManageCompressFiles::GetFileQuickId(path).value_or(-1);
}

std::string StoresTest::Key(const std::string& path) const {
  return modManageCompressFiles::GetFileQuickIdText(path);
}

std::string StoresTest::CrLf(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// Only the page list is filled; no archive is read, so `path` need not exist.
void StoresTest::OpenComic(const std::string& path, int pages, int16_t first, int16_t second) {
  modMainStart::IFileList& list = modMainStart::FileList();
  list.Clear();
  for (int i = 1; i <= pages; ++i) list.AddItem("page" + std::to_string(i) + ".jpg", -1);
  list.SetTag(path);
  modMainStart::OpenMode = modMainStart::OpenModes::Archive;
  hooks.shown = {first, second};
}

}  // namespace storestest
