#include "platform/shell/FileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string_view>

#include "platform/Files.h"
#include "platform/Folders.h"

namespace platform {

bool MakePrivateFolder(const std::string& path) {
  // A folder that others can enter or write may already hold their files or links.
  return EnsurePrivateFolder(path) && IsPrivateFolder(path);
}

std::string MakeNewPrivateFolder(const std::string& parent, const std::string& prefix) {
  if (parent.empty() || prefix.find('/') != std::string::npos) return "";
  std::string path = WithoutTrailingSlashes(parent) + "/" + prefix + std::string(kUniqueTemplate);
  return mkdtemp(path.data()) != nullptr ? path : "";
}

long CurrentProcessId() {
  return static_cast<long>(getpid());
}

long ParentProcessId() {
  return static_cast<long>(getppid());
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
  const LastLevelParts parts = SplitLastLevel(path);
  if (parts.name.empty() || parts.name == "." || parts.name == ".." || stop.stop_requested()) return false;
  const int parentFd = open(parts.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (parentFd < 0) return false;
  const bool gone = RemoveAt(parentFd, parts.name.c_str(), DT_UNKNOWN, stop);
  close(parentFd);
  return gone;
}

namespace {

// A descriptor, closed with the object.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int Get() const { return fd_; }

 private:
  int fd_;
};

// The mode of the entry `name` of the folder open on `folder`, its link not followed, while it is
// the one `identity` names and the user's own; 0 otherwise.
mode_t ModeOfMadeEntry(int folder, const char* name, const FileIdentity& identity) {
  struct stat st {};
  if (fstatat(folder, name, &st, AT_SYMLINK_NOFOLLOW) != 0 || st.st_uid != geteuid()) return 0;
  return FileIdentity{st.st_dev, st.st_ino} == identity ? st.st_mode : 0;
}

// Calls `visit` with the name and identity of each regular file of the folder open on `fd`.
void ForEachFile(int fd, const std::function<void(const char* name, const FileIdentity& file)>& visit) {
  const int listingFd = fcntl(fd, F_DUPFD_CLOEXEC, 0);
  DIR* listing = listingFd >= 0 ? fdopendir(listingFd) : nullptr;
  if (listing == nullptr) {
    if (listingFd >= 0) close(listingFd);
    return;
  }
  while (const dirent* item = readdir(listing)) {
    struct stat st {};
    if (fstatat(fd, item->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
      visit(item->d_name, FileIdentity{st.st_dev, st.st_ino});
  }
  closedir(listing);
}

// The folder `made` was made in, opened while it is that folder, and the entry's name in it; -1
// otherwise.
int OpenFolderMadeIn(const MadeEntry& made, std::string& name) {
  const LastLevelParts parts = SplitLastLevel(made.path);
  name = parts.name;
  if (name.empty() || name == "." || name == "..") return -1;
  const int fd = open(parts.folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0 && IdentityOfOpen(fd) != made.folder) {
    close(fd);
    return -1;
  }
  return fd;
}

// The folder `name` of the folder open on `folder`, opened without following a link; -1 unless it
// is the one `identity` names. What is done through it is done to that folder, whatever takes its
// name meanwhile.
int OpenMadeFolder(int folder, const std::string& name, const FileIdentity& identity) {
  const int fd = openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd >= 0 && IdentityOfOpen(fd) != identity) {
    close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

bool RemoveMadeEntry(const MadeEntry& made, const std::vector<FileIdentity>& files) {
  std::string name;
  const Descriptor folder(OpenFolderMadeIn(made, name));
  if (folder.Get() < 0) return false;
  const mode_t mode = ModeOfMadeEntry(folder.Get(), name.c_str(), made.entry);
  if (S_ISREG(mode)) return unlinkat(folder.Get(), name.c_str(), 0) == 0;
  if (!S_ISDIR(mode)) return false;
  {
    const Descriptor entry(OpenMadeFolder(folder.Get(), name, made.entry));
    if (entry.Get() < 0) return false;
    ForEachFile(entry.Get(), [&](const char* file, const FileIdentity& identity) {
      if (std::find(files.begin(), files.end(), identity) != files.end()) unlinkat(entry.Get(), file, 0);
    });
  }
  // Looked at again: a folder renamed onto the name meanwhile stays (and would go only were it empty).
  return S_ISDIR(ModeOfMadeEntry(folder.Get(), name.c_str(), made.entry)) &&
         unlinkat(folder.Get(), name.c_str(), AT_REMOVEDIR) == 0;
}

std::optional<std::vector<FileIdentity>> FilesOfMadeFolder(const MadeEntry& made) {
  std::string name;
  const Descriptor folder(OpenFolderMadeIn(made, name));
  const Descriptor entry(folder.Get() < 0 ? -1 : OpenMadeFolder(folder.Get(), name, made.entry));
  if (entry.Get() < 0) return std::nullopt;
  std::vector<FileIdentity> files;
  ForEachFile(entry.Get(), [&](const char*, const FileIdentity& identity) { files.push_back(identity); });
  return files;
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
