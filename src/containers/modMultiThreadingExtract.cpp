#include "containers/modMultiThreadingExtract.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>

#include "containers/ArchiveBudget.h"
#include "containers/DocumentReaders.h"
#include "containers/modArchiveNames.h"
#include "core/modMainStartCommandLine.h"
#include "core/modMainStartState.h"
#include "core/modManageFiles.h"
#include "platform/FileIdentity.h"
#include "platform/ProcessRunner.h"
#include "platform/shell/Lifeline.h"
#include "platform/toolkit/EventLoop.h"

namespace modMultiThreadingExtract {

std::string PreExtractFolder;
int32_t PreExtractCount = 0;
std::string WorkerProgram = "/proc/self/exe";

namespace {

struct Worker {
  std::string folder;
  std::unique_ptr<platform::RunningProcess> process;  // none until started, or when it could not be
};

std::vector<Worker>& Workers() {
  static std::vector<Worker> workers;
  return workers;
}

// The archive a folder's pages are extracted from, as it was when its worker was started: once it
// has been replaced or written, the pages there are another file's.
struct WorkerSource {
  std::string folder, archive;
  std::optional<platform::FileStamp> stamp;
};

WorkerSource& CurrentSource() {
  static WorkerSource source;
  return source;
}

bool SourceChanged() {
  const WorkerSource& source = CurrentSource();
  return source.folder == PreExtractFolder && platform::StampOf(source.archive) != source.stamp;
}

// A worker that ended is done with its folder: whatever it left there (every page after "end",
// up to 500 pages after the call limit or a kill) goes now rather than days later; the open
// list's folder stays while its pages are still read, when asked. Asking whether a worker runs
// reaps it once it has ended.
void ReapEndedWorkers(bool keepCurrentFolder) {
  std::erase_if(Workers(), [keepCurrentFolder](Worker& worker) {
    if (worker.process && worker.process->IsRunning()) return false;
    if (keepCurrentFolder && worker.folder == PreExtractFolder) return false;
    modManageFiles::DeleteFolderTree(worker.folder, true);
    return true;
  });
}

// The next work folder, new and empty: its name was never used before.
std::string MakeWorkFolder() {
  ++PreExtractCount;
  return modManageFiles::CreateTempFolder(modManageFiles::WorkFolder::PageCache, true, PreExtractCount);
}

std::unique_ptr<platform::RunningProcess> SpawnWorker(int16_t page, const std::string& archivePath,
                                                      const std::string& folder) {
  platform::ProcessRequest request;
  request.program = WorkerProgram;
  request.arguments = modMainStart::WorkerArguments({archivePath, folder, page});
  request.lifelineFd = platform::LifelineReadEnd();
  if (request.lifelineFd < 0) return nullptr;
  return platform::CurrentProcessRunner().Start(request);
}

// The worker of the current folder, unless a later list or the end of the run came first.
void StartWorker(int16_t page, const std::string& archivePath, const std::string& folder) {
  if (folder != PreExtractFolder || !modManageFiles::PathExists(folder) ||
      modManageFiles::PathExists(folder + "cancel"))
    return;
  for (Worker& worker : Workers()) {
    if (worker.folder != folder || worker.process) continue;
    worker.process = SpawnWorker(page, archivePath, folder);
    // Reaped as soon as it ends, not at the next list: no zombie meanwhile.
    if (worker.process)
      tk::WatchUntilReadable(worker.process->DuplicateEndDescriptor(), [] { ReapEndedWorkers(true); });
  }
}

}  // namespace

void StartBackgroundExtraction(int16_t page, const std::string& archivePath) {
  StopBackgroundExtraction();
  if (!modMainStart::ArchivePassword.empty() || modMainStart::OpenMode != modMainStart::OpenModes::Archive ||
      modMainStart::ArchiveKind == containers::k7ZipKind) {
    PreExtractFolder.clear();
    return;
  }
  PreExtractFolder = MakeWorkFolder();
  if (PreExtractFolder.empty()) return;
  CurrentSource() = {PreExtractFolder, archivePath, platform::StampOf(archivePath)};
  Workers().push_back({PreExtractFolder, nullptr});
  // The worker's pages and the viewer's own extractions share one budget, which the worker reads
  // from its folder.
  containers::ForgetPageUses();
  containers::UseWorkFolder(archivePath, PreExtractFolder, {modMainStart::TempFolder}, 0, true);
  if (!containers::WriteBudgetFile(PreExtractFolder, containers::BudgetOf(archivePath, PreExtractFolder))) return;
  // The worker waits a second before its first page anyway: the list's first page goes on screen
  // before a second process loads.
  tk::PostDeferred([page, archivePath, folder = PreExtractFolder] { StartWorker(page, archivePath, folder); });
}

void StopBackgroundExtraction() {
  ReapEndedWorkers(false);
  if (PreExtractFolder.empty()) return;
  containers::ForgetWorkFolder(PreExtractFolder);
  if (!modManageFiles::PathExists(PreExtractFolder)) return;
  if (modManageFiles::PathExists(PreExtractFolder + "end"))
    modManageFiles::DeleteFolderTree(PreExtractFolder, true);
  else
    modManageFiles::CanCreateFile(PreExtractFolder + "cancel");
}

bool GetPreExtractedFile(const std::string& name, std::string& path) {
  if (modMainStart::ArchiveKind == containers::k7ZipKind || PreExtractFolder.empty() || SourceChanged()) return false;
  const std::string fileName = modArchiveNames::ExtractedFileName(name);
  if (fileName.empty() || modArchiveNames::IsTemporaryFileName(fileName)) return false;
  const std::string candidate = modManageFiles::AddBackslash(PreExtractFolder) + fileName;
  if (!modManageFiles::IsExistingFile(candidate)) return false;
  containers::NotePageUse(candidate);
  path = candidate;
  return true;
}

void EndBackgroundExtraction() {
  StopBackgroundExtraction();
  for (Worker& worker : Workers()) {
    if (worker.process) worker.process->Kill();
  }
  ReapEndedWorkers(false);
}

std::vector<int> KeptWorkerIds() {
  std::vector<int> ids;
  for (const Worker& worker : Workers()) ids.push_back(worker.process ? worker.process->Pid() : -1);
  return ids;
}

}  // namespace modMultiThreadingExtract
