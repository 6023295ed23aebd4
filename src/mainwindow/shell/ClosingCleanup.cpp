#include "mainwindow/shell/ClosingCleanup.h"

#include <filesystem>
#include <system_error>

#include "containers/modArchiveNames.h"
#include "core/modManageFiles.h"
#include "core/modManageFilesListing.h"
#include "platform/Folders.h"
#include "viewer/modStartViewing.h"

namespace mainwindow {
namespace {

constexpr const char* kRunFolderPrefix = "PMTEMP";
constexpr const char* kRunFiles[] = {"ConfigPresentation.txt", "FileInfo.txt", "ImprovedByPelmorad"};
// Each kind's two names: a new document is prepared in the one the shown pages do not use.
constexpr const char* kAlternatingFolders[] = {"PMTEMPPDF", "PMTEMPPDFb", "PMTEMPVIDEOINPUT", "PMTEMPVIDEOINPUTb"};

bool IsRunFolder(const std::string& path, const std::string& systemTemp, int processId) {
  return !path.empty() && modManageFiles::GetFolderPart(path) == systemTemp &&
         modManageFiles::GetFileName(path) == kRunFolderPrefix + std::to_string(processId) &&
         modManageFiles::listing::IsRealFolder(path);
}

}  // namespace

void CleanRunFolder(const std::string& folder, const std::string& systemTemp, int processId) {
  const std::string path = platform::WithoutTrailingSlashes(folder);
  if (!IsRunFolder(path, systemTemp, processId)) return;
  const std::string inside = path + "/";
  for (const auto& entry : modManageFiles::listing::NormalEntries(path)) {
    if (modArchiveNames::IsTemporaryFileName(entry.name)) modManageFiles::DeleteFileIfExists(inside + entry.name);
  }
  for (const char* name : kRunFiles) modManageFiles::DeleteFileIfExists(inside + name);
  // Anything else left keeps the folder.
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
}

void DeleteWorkFolders(const WorkFolders& folders, const std::string& systemTemp, const std::string& runFolder,
                       int processId) {
  const auto deleteIfOurs = [&](const std::string& folder, bool withSubFolders) {
    if (viewer::IsDisposableWorkFolder(folder, systemTemp, runFolder))
      modManageFiles::DeleteFolderTree(folder, withSubFolders);
  };
  deleteIfOurs(folders.pdf, false);
  deleteIfOurs(folders.videoFrames, false);
  for (const char* name : kAlternatingFolders) deleteIfOurs(systemTemp + name + std::to_string(processId), false);
  deleteIfOurs(folders.sevenZip, true);
}

}  // namespace mainwindow
