#include "platform/shell/FileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string_view>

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

bool ProcessExists(long pid) {
  if (pid <= 0 || pid > std::numeric_limits<pid_t>::max()) return false;
  // Another user's process refuses the signal, but it is there.
  return kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

namespace {

bool RemoveAt(int parent, const char* name, unsigned char type, const std::stop_token& stop);

// Empties the folder open on `fd`, which it closes; false when something stays.
bool RemoveContents(int fd, const std::stop_token& stop) {
  DIR* folder = fdopendir(fd);
  if (folder == nullptr) {
    close(fd);
    return false;
  }
  bool all = true;
  while (const dirent* entry = readdir(folder)) {
    if (stop.stop_requested()) break;
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    all = RemoveAt(dirfd(folder), entry->d_name, entry->d_type, stop) && all;
  }
  closedir(folder);
  return all && !stop.stop_requested();
}

bool RemoveAt(int parent, const char* name, unsigned char type, const std::stop_token& stop) {
  if (type == DT_UNKNOWN) {
    struct stat st {};
    if (fstatat(parent, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT;
    type = S_ISDIR(st.st_mode) ? DT_DIR : DT_REG;
  }
  if (type == DT_DIR) {
    // O_NOFOLLOW: a folder swapped for a link since it was listed is not entered.
    const int fd = openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT;
    if (!RemoveContents(fd, stop)) return false;
  }
  return unlinkat(parent, name, type == DT_DIR ? AT_REMOVEDIR : 0) == 0 || errno == ENOENT;
}

}  // namespace

bool RemoveTree(const std::string& path, const std::stop_token& stop) {
  const std::string item = WithoutTrailingSlashes(path);
  const size_t slash = item.rfind('/');
  const std::string name = slash == std::string::npos ? item : item.substr(slash + 1);
  if (name.empty() || name == "." || name == ".." || stop.stop_requested()) return false;
  const std::string parent = slash == std::string::npos ? "." : slash == 0 ? "/" : item.substr(0, slash);
  const int parentFd = open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (parentFd < 0) return false;
  const bool gone = RemoveAt(parentFd, name.c_str(), DT_UNKNOWN, stop);
  close(parentFd);
  return gone;
}

bool RemoveOwnEntry(const std::string& folder, const FileIdentity& identity, const std::string& name,
                    const std::stop_token& stop) {
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) return false;
  const int parentFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (parentFd < 0) return false;
  struct stat here {};
  struct stat entry {};
  const bool ours = fstat(parentFd, &here) == 0 && FileIdentity{here.st_dev, here.st_ino} == identity &&
                    fstatat(parentFd, name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) == 0 && entry.st_uid == geteuid() &&
                    (S_ISREG(entry.st_mode) || S_ISDIR(entry.st_mode));
  const bool gone = ours && RemoveAt(parentFd, name.c_str(), S_ISDIR(entry.st_mode) ? DT_DIR : DT_REG, stop);
  close(parentFd);
  return gone;
}

namespace {

EntryStatus StatusOf(const struct stat& st, uid_t user) {
  EntryStatus status;
  status.exists = true;
  status.isLink = S_ISLNK(st.st_mode);
  status.isFolder = S_ISDIR(st.st_mode);
  status.ownedByUser = st.st_uid == user;
  const auto since = std::chrono::seconds(st.st_mtim.tv_sec) + std::chrono::nanoseconds(st.st_mtim.tv_nsec);
  status.modified =
      std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(since));
  return status;
}

}  // namespace

EntryStatus StatusNoFollow(const std::string& path) {
  struct stat st {};
  if (path.empty() || lstat(WithoutTrailingSlashes(path).c_str(), &st) != 0) return {};
  return StatusOf(st, geteuid());
}

bool ScanEntries(const std::string& folder, std::string_view prefix, const EntryVisitor& visit) {
  std::unique_ptr<DIR, int (*)(DIR*)> listing(opendir(folder.c_str()), closedir);
  if (!listing) return false;
  const uid_t user = geteuid();
  while (const dirent* entry = readdir(listing.get())) {
    const std::string_view name = entry->d_name;
    if (!name.starts_with(prefix) || name == "." || name == "..") continue;
    // Relative to the open folder: the path is not walked again for each entry.
    struct stat st {};
    if (fstatat(dirfd(listing.get()), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!visit(name, StatusOf(st, user))) return false;
  }
  return true;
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
