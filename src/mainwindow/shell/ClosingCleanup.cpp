/*
 * Deletes at closing what the run left in its temporary folders. CleanRunFolder empties the run's
 * own folder by file name, while DeleteWorkFolders removes the other work folders once each has
 * passed a check. AlternatingFoldersMade lists the alternating folders that go into
 * WorkFolders::alternates.
 */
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

constexpr const char* kRunFiles[] = {"ConfigPresentation.txt", "FileInfo.txt", "ImprovedByPelmorad"};
// Each kind's two names: a new document is prepared in the one the shown pages do not use.
constexpr modManageFiles::WorkFolder kAlternatingFolders[] = {
    modManageFiles::WorkFolder::Pdf, modManageFiles::WorkFolder::PdfAlternate, modManageFiles::WorkFolder::VideoInput,
    modManageFiles::WorkFolder::VideoInputAlternate};

}  // namespace

void CleanRunFolder(const std::string& folder, const std::string& runFolder) {
  const std::string path = platform::WithoutTrailingSlashes(folder);
  // Two empty paths would compare equal, so the empty test is needed as well: without it `inside`
  // would become "/" and the deletions would run in the root.
  if (path.empty() || path == "/" || path != platform::WithoutTrailingSlashes(runFolder) ||
      !modManageFiles::listing::IsRealFolder(path))
    return;
  const std::string inside = path + "/";
  for (const auto& entry : modManageFiles::listing::NormalEntries(path)) {
    if (modArchiveNames::IsTemporaryFileName(entry.name)) modManageFiles::DeleteFileIfExists(inside + entry.name);
  }
  for (const char* name : kRunFiles) modManageFiles::DeleteFileIfExists(inside + name);
  // Anything else left keeps the folder.
  std::error_code ignored;
  // This remove is not recursive, so it fails on a folder that still holds something; the error
  // code form reports that instead of throwing.
  std::filesystem::remove(path, ignored);
}

std::vector<std::string> AlternatingFoldersMade() {
  std::vector<std::string> made;
  for (const modManageFiles::WorkFolder kind : kAlternatingFolders) {
    // An empty name means there is no folder of this kind to delete.
    if (std::string folder = modManageFiles::MadeTempFolder(kind); !folder.empty()) made.push_back(folder);
  }
  return made;
}

void DeleteWorkFolders(const WorkFolders& folders, const std::string& systemTemp, const std::string& runFolder) {
  // Each deletion below goes through this check, so a new folder kind should be deleted through it
  // too.
  const auto deleteIfOurs = [&](const std::string& folder, bool withSubFolders) {
    if (viewer::IsDisposableWorkFolder(folder, systemTemp, runFolder))
      modManageFiles::DeleteFolderTree(folder, withSubFolders);
  };
  deleteIfOurs(folders.pdf, false);
  deleteIfOurs(folders.videoFrames, false);
  deleteIfOurs(folders.preview, false);
  for (const std::string& folder : folders.alternates) deleteIfOurs(folder, false);
  deleteIfOurs(folders.sevenZip, true);
}

}  // namespace mainwindow
