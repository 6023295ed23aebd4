#include "platform/shell/FileSystem.h"

#include <sys/stat.h>
#include <unistd.h>

#include "platform/Folders.h"

namespace platform {

bool MakePrivateFolder(const std::string& path) {
  if (!EnsurePrivateFolder(path)) return false;
  // A folder that others can enter or write may already hold their files or links.
  struct stat st {};
  return lstat(path.c_str(), &st) == 0 && (st.st_mode & 077) == 0;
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
  status.modified = std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(since));
  return status;
}

}  // namespace platform
