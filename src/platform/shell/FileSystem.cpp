#include "platform/shell/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/Folders.h"

namespace platform {

bool MakePrivateFolder(const std::string& path) {
  // A folder that others can enter or write may already hold their files or links.
  return EnsurePrivateFolder(path) && IsPrivateFolder(path);
}

std::string MakeNewPrivateFolder(const std::string& parent, const std::string& prefix) {
  if (parent.empty() || prefix.find('/') != std::string::npos) return "";
  std::string path = WithoutTrailingSlashes(parent) + "/" + prefix + "XXXXXX";
  return mkdtemp(path.data()) != nullptr ? path : "";
}

long CurrentProcessId() {
  return static_cast<long>(getpid());
}

EntryStatus StatusNoFollow(const std::string& path) {
  EntryStatus status;
  struct stat st {};
  if (path.empty() || lstat(WithoutTrailingSlashes(path).c_str(), &st) != 0) return status;
  status.exists = true;
  status.isLink = S_ISLNK(st.st_mode);
  status.isFolder = S_ISDIR(st.st_mode);
  status.ownedByUser = st.st_uid == geteuid();
  const auto since = std::chrono::seconds(st.st_mtim.tv_sec) + std::chrono::nanoseconds(st.st_mtim.tv_nsec);
  status.modified =
      std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(since));
  return status;
}

namespace {

std::atomic<bool> noReplaceUnsupported{false};

RenameOutcome OutcomeOf(int error) {
  if (error == EEXIST || error == ENOTEMPTY) return RenameOutcome::TargetExists;
  if (error == ENOENT) return RenameOutcome::SourceMissing;
  return RenameOutcome::Failed;
}

// link() fails when the target exists, so nothing is replaced here either.
RenameOutcome LinkThenUnlink(const char* source, const char* target) {
  if (link(source, target) != 0) return OutcomeOf(errno);
  if (unlink(source) == 0) return RenameOutcome::Done;
  // The file keeps its old name alone rather than two.
  unlink(target);
  return RenameOutcome::Failed;
}

}  // namespace

RenameOutcome RenameNoReplace(const std::string& source, const std::string& target) {
  if (source.empty() || target.empty()) return RenameOutcome::Failed;
  if (!noReplaceUnsupported && renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
    return RenameOutcome::Done;
  const int error = noReplaceUnsupported ? EINVAL : errno;
  // The file system (or an old kernel) does not know the flag.
  if (error == EINVAL || error == ENOSYS || error == EOPNOTSUPP) return LinkThenUnlink(source.c_str(), target.c_str());
  return OutcomeOf(error);
}

void SetRenameNoReplaceUnsupportedForTests(bool unsupported) {
  noReplaceUnsupported = unsupported;
}

}  // namespace platform
