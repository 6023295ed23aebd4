/*
 * Replaces a group of files in two phases. Every new content is first written beside its target,
 * under that target's lock; then a journal listing the renames is written, and
 * RecoverSettingsCommit carries them out, the same routine the next start runs. The journal is the
 * turning point: until it exists no target has been touched, and once it exists the renames can be
 * completed from it alone.
 */
#include "core/SettingsCommit.h"

#include <cstdio>
#include <memory>

#include "core/modManageFiles.h"
#include "platform/FileLock.h"
#include "platform/Files.h"

namespace core {

namespace {

constexpr int kLockWaitMs = 3000;
constexpr const char* kPreparedSuffix = ".pmimport";
void (*g_observer)(int) = nullptr;

void Step(int step) {
  if (g_observer != nullptr) g_observer(step);
}

std::string PreparedPath(const std::string& target) {
  return target + kPreparedSuffix;
}

std::string JournalPath(const std::string& folder) {
  return folder + "/" + kImportJournalName;
}

// The journal ends each path with a line feed, so a path that holds a line end could not be read
// back from it.
bool FitsInJournal(const std::string& path) {
  return path.find_first_of("\r\n") == std::string::npos;
}

void RemovePrepared(const std::vector<CommitTarget>& targets, size_t count) {
  for (size_t i = 0; i < count; ++i) std::remove(PreparedPath(targets[i].path).c_str());
}

}  // namespace

int CommitSettingsFiles(const std::string& folder, const std::vector<CommitTarget>& targets) {
  // Held until the function returns, so the locks cover the renames as well as the preparation.
  std::vector<std::unique_ptr<platform::FileLock>> locks;
  std::string journal;
  for (size_t i = 0; i < targets.size(); ++i) {
    const std::string& path = targets[i].path;
    locks.push_back(std::make_unique<platform::FileLock>());
    // Evaluated left to right: the prepared file is written only after the lock attempt, and a
    // lock result other than Busy lets the work go on.
    bool ok = !path.empty() && FitsInJournal(path) && !modManageFiles::IsReadOnlyFile(path) &&
              locks.back()->Acquire(path + ".lock", kLockWaitMs) != platform::FileLock::Result::Busy &&
              platform::WriteFileAtomic(PreparedPath(path), targets[i].content);
    if (!ok) {
      RemovePrepared(targets, i);
      return static_cast<int>(i);
    }
    journal += PreparedPath(path) + "\n" + path + "\n";
    Step(static_cast<int>(i));
  }
  if (!platform::WriteFileAtomic(JournalPath(folder), journal)) {
    RemovePrepared(targets, targets.size());
    return 0;
  }
  Step(static_cast<int>(targets.size()));
  RecoverSettingsCommit(folder);
  return -1;
}

void RecoverSettingsCommit(const std::string& folder) {
  std::string journal;
  if (platform::ReadWholeFile(JournalPath(folder), journal, 1 << 20) != platform::ReadStatus::Ok) return;
  {
    // The renames reach the disk, each folder once, before the journal that names them goes.
    const platform::FolderSyncBatch batch;
    size_t at = 0;
    // Renames report steps from 100, apart from the preparation's: three targets give 0, 1, 2,
    // then 3 for the journal, then 100 onwards.
    int step = 100;
    while (at < journal.size()) {
      size_t end1 = journal.find('\n', at);
      // Two lines make one rename, the prepared path and then its target; a pair without its
      // closing line feed ends the loop.
      if (end1 == std::string::npos) break;
      size_t end2 = journal.find('\n', end1 + 1);
      if (end2 == std::string::npos) break;
      std::string prepared = journal.substr(at, end1 - at);
      std::string target = journal.substr(end1 + 1, end2 - end1 - 1);
      // A rename already done left no prepared file: nothing to do for it.
      if (platform::RenameIntoPlace(prepared, target)) Step(step++);
      at = end2 + 1;
    }
  }
  std::remove(JournalPath(folder).c_str());
}

void SetCommitStepObserverForTests(void (*observer)(int step)) {
  g_observer = observer;
}

}  // namespace core
