/*
 * Builds an archive by running an external rar program over batches of files. AddFile and AddBytes
 * queue files that lie in the temp folder under their archive names, and RunBatch hands the queue
 * to the program, which adds them to a staged archive in a folder Open made beside the target.
 * Finish runs what is still queued, checks the staged archive and renames it to the target path.
 * Open has to succeed before files are added.
 */
#include "containers/jobs/RarProgramArchiver.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>

#include "core/modMainStartState.h"
#include "core/modManageFiles.h"
#include "platform/Files.h"
#include "platform/Process.h"
#include "platform/shell/FileSystem.h"
#include "platform/toolkit/EventLoop.h"

namespace containers {
namespace {

namespace fs = std::filesystem;

// rar asks "Enter password ..." and then "Reenter password: " for a new archive's password.
constexpr const char* kPasswordQuestion = "password";
constexpr int kPasswordQuestions = 2;
// rar ends with 1 after a non-fatal warning, so RunBatch counts it as success like 0.
constexpr int kWarningStatus = 1;

// Empty when no temp folder is set; AddFile and AddBytes then report Unreadable.
std::string StagingPath(const std::string& name) {
  const std::string& folder = modMainStart::TempFolder;
  return folder.empty() ? std::string() : modManageFiles::AddBackslash(folder) + name;
}

}  // namespace

RarProgramArchiver::RarProgramArchiver(std::string program, std::string password, std::function<bool()> cancelRequested)
    : program_(std::move(program)), password_(std::move(password)), cancelRequested_(std::move(cancelRequested)) {}

RarProgramArchiver::~RarProgramArchiver() {
  Discard();
}

bool RarProgramArchiver::Open(const std::string& path) {
  RemoveStaging();
  path_ = path;
  failure_.clear();
  // rar opens the archive by its name, follows links and adds to what is there: it writes in a
  // new folder of ours beside the name, under the same file name (so it adds no extension).
  int error = platform::ReplacementRefusal(path);
  if (error == 0) {
    folder_ = platform::MakeFolderBeside(path, notices_);
    if (folder_) {
      staged_ = folder_->path + "/" + fs::path(path).filename().string();
      return true;
    }
    error = errno;
  }
  failure_ = path + ": " + std::strerror(error);
  return false;
}

AddResult RarProgramArchiver::AddFile(const std::string& path, const std::string& name, bool encrypt, bool temporary) {
  const std::string target = StagingPath(name);
  std::error_code error;
  // Equal paths mean the file already lies there under its archive name, so it is queued without a
  // copy.
  if (path != target) {
    const bool copied = !target.empty() && fs::copy_file(path, target, fs::copy_options::overwrite_existing, error);
    if (temporary) fs::remove(path, error);
    if (!copied) {
      if (!target.empty()) fs::remove(target, error);
      return AddResult::Unreadable;
    }
  } else if (!modManageFiles::IsExistingFile(target)) {
    return AddResult::Unreadable;
  }
  // A copy made here is deleted after the run even when its source is kept; a file queued in place
  // is deleted only if temporary.
  waiting_.push_back({target, temporary || path != target});
  batchEncrypted_ = encrypt;
  // Added may mean only queued: a failure of this file can surface in a later call that runs the
  // batch.
  return waiting_.size() < kBatchSize ? AddResult::Added : RunBatch(true);
}

AddResult RarProgramArchiver::AddBytes(std::string_view bytes, const std::string& name, bool encrypt) {
  // Runs the queued files first, so that the bytes get a batch with their own encrypt flag and no
  // cancelling.
  const AddResult before = RunBatch(true);
  if (before != AddResult::Added) return before;
  const std::string target = StagingPath(name);
  if (target.empty() || !platform::WriteFileAtomic(target, bytes)) return AddResult::Unreadable;
  waiting_.push_back({target, true});
  batchEncrypted_ = encrypt;
  return RunBatch(false);
}

AddResult RarProgramArchiver::RunBatch(bool cancellable) {
  if (waiting_.empty()) return AddResult::Added;
  platform::ProcessRequest request;
  request.program = program_;
  // "-ep" leaves the folders out of the stored names: /tmp/x/001.jpg goes in as 001.jpg.
  request.arguments = {"a", "-ep", staged_};
  for (const Waiting& file : waiting_) request.arguments.push_back(file.path);
  if (batchEncrypted_) {
    // A bare "-p" makes rar ask, so the password stays out of the argument list, which process
    // listings show.
    request.arguments.push_back("-p");
    request.output = platform::OutputMode::Terminal;
    request.terminalPrompt = kPasswordQuestion;
    request.terminalAnswer = password_;
    request.terminalAnswers = kPasswordQuestions;
  }
  platform::WaitOptions options;
  options.pump = [this] {
    tk::DoEvents();
    NoteStaged();
  };
  if (cancellable) options.cancelRequested = cancelRequested_;
  const platform::ProcessResult result = platform::RunProcess(request, options);
  NoteStaged();
  // Comes before the status is looked at, so a failed or cancelled batch also leaves the queue
  // empty and is not retried.
  DeleteWaiting();
  switch (result.status) {
    case platform::ProcessStatus::Exited:
      if (result.exitCode == 0 || result.exitCode == kWarningStatus) return AddResult::Added;
      failure_ = "The rar program ended with exit status " + std::to_string(result.exitCode);
      return AddResult::Failed;
    case platform::ProcessStatus::Cancelled:
      return AddResult::Cancelled;
    case platform::ProcessStatus::StartFailed:
      failure_ = "The rar program could not be started: " + program_;
      return AddResult::Failed;
    default:
      failure_ = "The rar program was stopped before it ended";
      return AddResult::Failed;
  }
}

bool RarProgramArchiver::Finish() {
  if (RunBatch(true) != AddResult::Added) return false;
  std::error_code error;
  // symlink_status does not follow links, so a link under the staged name is refused.
  if (!fs::is_regular_file(fs::symlink_status(staged_, error)) || fs::file_size(staged_, error) < kMinArchiveBytes) {
    failure_ = "The rar program did not write the archive " + path_;
    return false;
  }
  const bool placed = platform::TakeModeOfReplaced(staged_, path_) && platform::RenameIntoPlace(staged_, path_);
  // errno is read before RemoveStaging, whose own calls could change it.
  if (!placed) failure_ = path_ + ": " + std::strerror(errno);
  RemoveStaging();
  return placed;
}

void RarProgramArchiver::Discard() {
  DeleteWaiting();
  RemoveStaging();
}

void RarProgramArchiver::NoteStaged() {
  if (!folder_) return;
  std::optional<std::vector<platform::FileIdentity>> files = platform::FilesOfMadeFolder(*folder_);
  // An unreadable listing keeps the last known one, and notices_ hears only of changes.
  if (!files || *files == held_) return;
  held_ = std::move(*files);
  if (notices_ != nullptr) notices_->Holds(held_);
}

void RarProgramArchiver::RemoveStaging() {
  // A last look, so that held_ includes files written since the previous one; the removal needs it
  // before the fields are cleared.
  NoteStaged();
  if (folder_) platform::RemoveMadeEntry(*folder_, held_);
  folder_.reset();
  staged_.clear();
  held_.clear();
}

void RarProgramArchiver::DeleteWaiting() {
  std::error_code ignored;
  for (const Waiting& file : waiting_) {
    if (file.ours) fs::remove(file.path, ignored);
  }
  waiting_.clear();
}

}  // namespace containers
