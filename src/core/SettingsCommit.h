#pragma once

#include <string>
#include <vector>

// Replaces several settings files as one: after a crash or a kill at any moment, and the next
// start's recovery, the files are all old or all new.
namespace core {

inline constexpr const char* kImportJournalName = "pelmorad.import";

struct CommitTarget {
  std::string path;
  std::string content;
};

// Under each target's advisory lock ("<path>.lock", the one its own writers take): writes every
// content beside its target, flushed to disk, then the journal in `folder` naming the renames,
// then renames them into place, puts their folders on the disk and removes the journal. The index
// of the target that could not be prepared (nothing changed then), or -1 when all are in place.
int CommitSettingsFiles(const std::string& folder, const std::vector<CommitTarget>& targets);

// At the start, before any settings are read: completes the renames a journal in `folder` names
// whose prepared files are still there, their folders on the disk, then removes the journal.
void RecoverSettingsCommit(const std::string& folder);

// Tests only: called after each step of a commit (to kill the process there).
void SetCommitStepObserverForTests(void (*observer)(int step));

}  // namespace core
