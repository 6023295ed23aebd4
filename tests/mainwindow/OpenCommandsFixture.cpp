/*
 * Builds the window, the recorded openers and the files on which the open-command tests run. A
 * test puts files in its own folder and queues dialog answers, runs a command on the main window,
 * and finds the opener calls in one log that TakeLog joins and empties. The dialog overrides run
 * `during` before they answer, so a test can look at the window while a dialog is up. The
 * constructor sets the configuration path and resets the search cache before it loads the two
 * forms.
 */
#include "mainwindow/OpenCommandsFixture.h"

#include <filesystem>

#include "containers/modManageCompressFiles.h"
#include "core/modMainStartState.h"
#include "manager/StoreFiles.h"
#include "manager/modSearchCache.h"
#include "platform/toolkit/Forms.h"
#include "support/TestFolders.h"
#include "ui/frmResources.h"

tk::FileDialogResult DuringDialogsHost::OpenFile(const tk::FileDialogRequest& request) {
  if (during) during();
  return TestHost::OpenFile(request);
}

tk::FileDialogResult DuringDialogsHost::SaveFile(const tk::FileDialogRequest& request) {
  if (during) during();
  return TestHost::SaveFile(request);
}

tk::FolderDialogResult DuringDialogsHost::BrowseFolder(const tk::FolderDialogRequest& request) {
  if (during) during();
  return TestHost::BrowseFolder(request);
}

void RunSlideshowWithHiddenPointer(frmMain& main) {
  // The click toggles, so the check is cleared first; otherwise a running slideshow would be
  // switched off.
  main.menuAutoShow.SetChecked(false);
  main.menuAutoShow_Click();
  main.ImageVisible.SetMousePointer(tk::vbCustom);
  tk::FormOf<frmResources>().TimerCursorNull.SetEnabled(true);
}

OpenCommandsTest::OpenCommandsTest()
    : folder(pmtest::FreshFolder("open")),
      calls(
          [this](const std::string& path, bool recursive, bool fromOutside, int32_t source, int16_t startPage,
                 bool append) {
            std::string entry = "OpenPath " + path + (recursive ? " T" : " F") + (fromOutside ? " T " : " F ") +
                                std::to_string(source) + " " + std::to_string(startPage) + (append ? " T" : " F");
            if (modMainStart::DropInProgress)
              entry += " (drop, page " + std::to_string(modMainStart::QueuedOpenPage) + ")";
            if (modMainStart::OpenedByNextPrevFile) entry += " (neighbour)";
            log.push_back(entry);
          },
          [this](const std::string& openFolder, const std::string& selectName, bool recursive, bool append,
                 int32_t source) {
            log.push_back("OpenFolder " + openFolder + " \"" + selectName + "\"" + (recursive ? " T" : " F") +
                          (append ? " T " : " F ") + std::to_string(source));
            if (folderAnswers.empty()) return true;
            const bool found = folderAnswers.front();
            folderAnswers.pop_front();
            return found;
          }),
      main(MakeMain<OpenMain>()) {
  modMainStart::AppConfig.ConfigFile.b_SetPath(folder + "/pelmorad.cfg", false, true);
  modSearchCache::ResetSearchCacheState();
  SetSlot(287, "1");
  tk::Load(tk::FormOf<frmResources>());
  tk::Load(main);
}

OpenCommandsTest::~OpenCommandsTest() {
  host.ExpectAllUsed();
  modSearchCache::ResetSearchCacheState();
}

std::string OpenCommandsTest::File(const std::string& name) const {
  const std::string path = folder + "/" + name;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  // An existing file keeps its bytes, so asking again for a comic made by ComicAtPage does not
  // replace the content written there.
  if (!std::filesystem::exists(path)) pmtest::WriteFile(path, name);
  return path;
}

std::string OpenCommandsTest::ComicAtPage(const std::string& name, int page) const {
  const std::string path = File(name);
  std::string bytes;
  while (bytes.size() < 5000) bytes += name;
  pmtest::WriteFile(path, bytes);
  // The file is written again with its old lines in front, so several comics can have positions at
  // once. The identifier is taken after the comic is written, and the reload below makes the new
  // line known to the search cache.
  const std::string positions = folder + "/" + manager::kPagePositionsFileName;
  pmtest::WriteFile(positions, pmtest::ReadFile(positions) + modManageCompressFiles::GetFileQuickIdText(path) + " " +
                                   std::to_string(page) + "\r\n");
  modSearchCache::LoadPagePositions();
  return path;
}

void OpenCommandsTest::AnswerFiles(const std::vector<std::string>& files, int filterIndex) {
  host.AnswerOpenFile({!files.empty(), files, filterIndex});
}

std::string OpenCommandsTest::TakeLog() {
  std::string joined;
  for (const std::string& entry : log) joined += (joined.empty() ? "" : ", ") + entry;
  log.clear();
  return joined;
}
