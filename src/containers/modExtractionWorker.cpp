#include "containers/modExtractionWorker.h"

#include <algorithm>
#include <optional>

#include "containers/ArchiveBudget.h"
#include "containers/ZipMessages.h"
#include "containers/modArchiveNames.h"
#include "containers/modManageCompressFiles.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "core/modManageFiles.h"
#include "platform/shell/FileSystem.h"
#include "platform/shell/Lifeline.h"
#include "platform/toolkit/ListBox.h"

namespace modExtractionWorker {
namespace {

constexpr int64_t kStartDelayMs = 1000;
constexpr int kCallsBetweenPauses = 30;
constexpr int64_t kPauseMs = 500;
constexpr int kMaxCalls = 500;

constexpr const char* kCancelMarker = "cancel";
constexpr const char* kEndMarker = "end";

// The viewer made the folder for us: a real folder of ours, never a link.
bool IsOwnFolder(const std::string& folder) {
  const platform::EntryStatus status = platform::StatusNoFollow(folder);
  return status.isFolder && !status.isLink && status.ownedByUser;
}

// The kind by the archive's first bytes; none for 7z, which gets no worker. Whatever is neither
// ZIP nor ACE is taken for RAR, whose listing then refuses what is not.
std::optional<int16_t> KindBySignature(const std::string& archive) {
  if (modManageCompressFiles::HasZipSignature(archive)) return containers::kZipKind;
  if (modManageCompressFiles::HasAceSignature(archive)) return containers::kAceKind;
  if (modManageCompressFiles::Has7zSignature(archive)) return std::nullopt;
  return containers::kRarKind;
}

// Makes the levels of `subFolders` ("a/b/") one by one below `folder`, each a real folder: a
// level never leads out of the work folder, and nothing is made once the work folder is gone.
bool MakeSubFolders(const std::string& folder, const std::string& subFolders) {
  std::string path = folder;
  size_t start = 0;
  for (size_t end = subFolders.find('/'); end != std::string::npos; end = subFolders.find('/', start)) {
    path += subFolders.substr(start, end - start + 1);
    start = end + 1;
    modManageFiles::CreateFolderIfMissing(path);
    if (!IsOwnFolder(path)) return false;
  }
  return true;
}

std::vector<std::string> Items(const tk::ListBox& list) {
  std::vector<std::string> items;
  items.reserve(static_cast<size_t>(list.ListCount()));
  for (int i = 0; i < list.ListCount(); ++i) items.push_back(list.List(i));
  return items;
}

}  // namespace

bool ExtractOneToCache(int16_t index, const std::vector<std::string>& list, const std::string& archive,
                       const std::string& folder, const containers::ExtractFileFn& extract) {
  const std::string& entry = list[static_cast<size_t>(index - 1)];
  const std::string name = modArchiveNames::ExtractedFileName(entry);
  // The viewer never takes a file whose name looks temporary: it may be another page half written.
  if (name.empty() || modArchiveNames::IsTemporaryFileName(name)) return true;
  const std::string subFolders = modManageFiles::GetFolderPart(name);
  if (!MakeSubFolders(folder, subFolders)) return true;
  const std::string place = folder + subFolders;
  const std::string file = modManageFiles::GetFileName(name);
  const std::string temporary = modArchiveNames::TemporaryFileName(file);
  const uint64_t refusedBefore = containers::RefusedClaims();
  if (extract(archive, entry, place, temporary, false) && modManageFiles::IsExistingFile(place + temporary)) {
    modManageFiles::RenameWithShell(0, place, temporary, file, true, true);
  }
  // A failed entry may have left part of itself; a renamed one is gone already.
  modManageFiles::DeleteFileIfExists(place + temporary);
  return containers::RefusedClaims() == refusedBefore;
}

void ExtractOutward(const std::vector<std::string>& list, int16_t start, const std::string& archive,
                    const std::string& folder, const containers::ExtractFileFn& extract, const PauseFn& pause) {
  if (list.empty()) return;
  const int count = static_cast<int>(list.size());
  const std::string cancel = folder + kCancelMarker;
  // A start past the list would spend the calls on pages that do not exist.
  int forward = std::clamp<int>(start, 1, count);
  int backward = forward - 1;
  int calls = 0;
  while (!modManageFiles::PathExists(cancel) && (forward <= count || backward > 0)) {
    if (!modManageFiles::PathExists(folder) || !pause(0)) return;
    // Once the archive's budget is spent, reading ahead ends: the viewer makes room as it reads.
    if (forward <= count) {
      ++calls;
      if (!ExtractOneToCache(static_cast<int16_t>(forward++), list, archive, folder, extract)) return;
    }
    if (backward > 0) {
      ++calls;
      if (!ExtractOneToCache(static_cast<int16_t>(backward--), list, archive, folder, extract)) return;
    }
    if (calls % kCallsBetweenPauses == 0) {
      if (!pause(kPauseMs)) return;
    } else if (calls > kMaxCalls) {
      return;
    }
  }
  if (modManageFiles::PathExists(cancel))
    modManageFiles::DeleteFolderTree(folder, true);
  else
    modManageFiles::CanCreateFile(folder + kEndMarker);
}

void RunExtractionWorker(const modMainStart::WorkerJob& job, const PauseFn& pause) {
  const std::string folder = modManageFiles::AddBackslash(job.folder);
  if (!IsOwnFolder(folder)) return;
  if (modManageFiles::PathExists(folder + kCancelMarker)) {
    modManageFiles::DeleteFolderTree(folder, true);
    return;
  }
  const std::optional<int16_t> kind = KindBySignature(job.archive);
  if (!kind) return;
  // The viewer's budget for the archive, shared with its own extractions.
  const std::optional<platform::DiskBudget> shared = containers::ReadBudgetFile(folder);
  containers::UseWorkFolder(job.archive, folder, shared ? shared->others : std::vector<std::string>{},
                            shared ? shared->budgetBytes : 0, false);
  modMainStart::ArchiveKind = *kind;
  const containers::ArchiveReader& reader = containers::ArchiveReaderOfKind(*kind);
  if (!reader.list || !reader.extract) return;
  tk::ListBox CustomFileSource{nullptr, "CustomFileSource"};
  std::string infoEntry, presentationEntry;
  if (!reader.list(job.archive, CustomFileSource, false, false, false, infoEntry, presentationEntry)) return;
  ExtractOutward(Items(CustomFileSource), job.page, job.archive, folder, reader.extract, pause);
}

int RunWorkerProcess(const modMainStart::WorkerJob& job) {
  // Only the page cache its viewer made for it: a folder the line names that is anything else
  // (another's, the user's) is never touched, whatever lies on the lifeline's descriptor.
  if (!modManageFiles::IsPageCacheFolderOf(job.folder, platform::ParentProcessId()) || !platform::BindToParent())
    return 0;
  modMainStart::WorkerMode = true;
  // Nobody would see a box; the readers' own error boxes (a damaged ZIP entry's among them) say nothing.
  ZipMessages::SetErrorBox([](const std::string&, const std::string&) {});
  const PauseFn pause = [](int64_t ms) { return platform::ParentAlive(ms); };
  if (!pause(kStartDelayMs)) return 0;
  // The folder the viewer made for it is its run's folder: what an outside reader stages there
  // goes with it, whenever and however the viewer ends.
  modMainStart::TempFolder = modManageFiles::AddBackslash(job.folder);
  RunExtractionWorker(job, pause);
  return 0;
}

}  // namespace modExtractionWorker
