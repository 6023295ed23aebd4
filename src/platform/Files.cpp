#include "platform/Files.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>

#include "platform/FileStreams.h"

namespace platform {
namespace {

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t written = write(fd, data.data(), data.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

std::atomic<ScopedPlacementRecord*> placementRecord{nullptr};

void Record(PlacementStep::Kind kind, const std::string& path, const std::string& to = {}) {
  if (ScopedPlacementRecord* record = placementRecord.load()) record->Add({kind, path, to});
}

thread_local FolderSyncBatch* folderSyncBatch = nullptr;

void SyncFolder(const std::string& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  if (fsync(fd) == 0) Record(PlacementStep::Kind::FolderSynced, folder);
  close(fd);
}

// The folder `path` lies in on the disk, now or, in a batch, when the batch ends.
void SyncFolderOf(const std::string& path) {
  const std::string folder = SplitLastLevel(path).folder;
  if (folderSyncBatch != nullptr)
    folderSyncBatch->Add(folder);
  else
    SyncFolder(folder);
}

// The mode of the file a new version replaces, when there is one of the user's own.
bool ReplacedMode(const std::string& path, mode_t& mode) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0 || st.st_uid != geteuid()) return false;
  mode = st.st_mode & 07777;
  return true;
}

// `count` bytes of `in` written to `out`, each from its position on: in the kernel where the file
// systems allow it. False when `in` ended before them, or on a failure.
bool CopyBytes(int in, int out, uint64_t count, bool& inKernel) {
  constexpr size_t kChunk = size_t{1} << 30;
  while (count > 0) {
    const auto piece = static_cast<size_t>(std::min<uint64_t>(count, kChunk));
    ssize_t copied = inKernel ? copy_file_range(in, nullptr, out, nullptr, piece, 0) : -1;
    if (copied < 0 && inKernel && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP)) {
      inKernel = false;
      continue;
    }
    if (copied < 0 && errno == EINTR) continue;
    if (!inKernel) {
      char buffer[65536];
      copied = read(in, buffer, std::min(piece, sizeof buffer));
      if (copied < 0 && errno == EINTR) continue;
      if (copied > 0 && !WriteAll(out, std::string_view(buffer, static_cast<size_t>(copied)))) return false;
    }
    if (copied <= 0) return false;
    count -= static_cast<uint64_t>(copied);
  }
  return true;
}

// `in` copied into the empty `out`: its data at the same places, its holes left as holes, which
// read as zeros and take no disk (a file system that tells none gives all as data).
bool CopyAll(int in, int out) {
  struct stat status {};
  if (fstat(in, &status) != 0) return false;
  bool inKernel = true;
  for (off_t at = 0; at < status.st_size;) {
    off_t data = lseek(in, at, SEEK_DATA);
    if (data < 0 && errno == ENXIO) break;  // only a hole is left
    if (data < 0) data = at;
    off_t hole = lseek(in, data, SEEK_HOLE);
    if (hole <= data || hole > status.st_size) hole = status.st_size;
    if (lseek(in, data, SEEK_SET) != data || lseek(out, data, SEEK_SET) != data ||
        !CopyBytes(in, out, static_cast<uint64_t>(hole - data), inKernel))
      return false;
    at = hole;
  }
  return ftruncate(out, status.st_size) == 0;
}

bool renameFailsForTests = false;

constexpr const char* kTemporaryMark = ".pmtmp";
// What follows the mark: a unique part drawn from these, as mkstemp draws its own.
constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr size_t kRandomLetters = kUniqueTemplate.size();

// The folder the names MakeBeside tries for `path` lie in, opened to make entries in it by name: a
// folder one may write but not read serves as well.
int OpenFolderBeside(const std::string& path) {
  return open(SplitLastLevel(path + kTemporaryMark).folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
}

// Tries names "<path>.pmtmp" and six random letters until `make`, which creates the entry of that
// name exclusively in the folder of `path` (-1 with EEXIST when the name is taken), makes one: what
// `make` returned, the entry's path in `temp`.
int MakeBeside(const std::string& path, std::string& temp, const std::function<int(const char* name)>& make) {
  constexpr uint64_t kLetterCount = kLetters.size();
  constexpr int kTries = 100;
  for (int attempt = 0; attempt < kTries; ++attempt) {
    // Drawn afresh from the kernel each time, so forked processes never repeat each other.
    uint64_t bits = 0;
    if (getrandom(&bits, sizeof bits, 0) != static_cast<ssize_t>(sizeof bits)) bits ^= std::random_device{}();
    temp = path + kTemporaryMark;
    for (size_t i = 0; i < kRandomLetters; ++i, bits /= kLetterCount) temp += kLetters[bits % kLetterCount];
    const int made = make(SplitLastLevel(temp).name.c_str());
    if (made >= 0 || errno != EEXIST) return made;
  }
  return -1;
}

// The entry `path`, made in the folder open on `folder` and open itself on `fd`, as it was made;
// none when either cannot be read or the entry is not the user's own.
std::optional<MadeEntry> MadeEntryOf(const std::string& path, int folder, int fd) {
  struct stat entry {};
  const std::optional<FileIdentity> in = IdentityOfOpen(folder);
  if (!in || fstat(fd, &entry) != 0) return std::nullopt;
  if (entry.st_uid != geteuid()) {
    errno = EPERM;
    return std::nullopt;
  }
  return MadeEntry{path, *in, {static_cast<uint64_t>(entry.st_dev), static_cast<uint64_t>(entry.st_ino)}};
}

void CloseKeepingErrno(int fd) {
  const int error = errno;
  close(fd);
  errno = error;
}

}  // namespace

int CreateTemporaryBeside(const std::string& path, std::string& temp, CreationNotices* notices) {
  const int folder = OpenFolderBeside(path);
  if (folder < 0) return -1;
  // The mode given here only matters for a new file, and passes through the umask as usual.
  const int fd = MakeBeside(path, temp, [folder](const char* name) {
    return openat(folder, name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
  });
  if (fd >= 0 && notices != nullptr) {
    if (const std::optional<MadeEntry> made = MadeEntryOf(temp, folder, fd)) notices->Made(*made);
  }
  CloseKeepingErrno(folder);
  return fd;
}

std::optional<MadeEntry> MakeFolderBeside(const std::string& path, CreationNotices* notices) {
  const int folder = OpenFolderBeside(path);
  if (folder < 0) return std::nullopt;
  std::string name;
  std::optional<MadeEntry> made;
  if (MakeBeside(path, name, [folder](const char* leaf) { return mkdirat(folder, leaf, 0700); }) == 0) {
    // What is under the name now, never through a link: another entry renamed onto it since is no
    // folder of this creation's.
    const int fd = openat(folder, SplitLastLevel(name).name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
      made = MadeEntryOf(name, folder, fd);
      CloseKeepingErrno(fd);
    }
  }
  if (made && notices != nullptr) notices->Made(*made);
  CloseKeepingErrno(folder);
  return made;
}

void SetAtomicRenameFailsForTests(bool fail) {
  renameFailsForTests = fail;
}

ScopedPlacementRecord::ScopedPlacementRecord() {
  placementRecord = this;
}

ScopedPlacementRecord::~ScopedPlacementRecord() {
  placementRecord = nullptr;
}

std::vector<PlacementStep> ScopedPlacementRecord::Steps() const {
  const std::lock_guard lock(mutex_);
  return steps_;
}

void ScopedPlacementRecord::Add(PlacementStep step) {
  const std::lock_guard lock(mutex_);
  steps_.push_back(std::move(step));
}

FolderSyncBatch::FolderSyncBatch() : outer_(folderSyncBatch) {
  folderSyncBatch = this;
}

FolderSyncBatch::~FolderSyncBatch() {
  folderSyncBatch = outer_;
  for (const std::string& folder : folders_) SyncFolder(folder);
}

void FolderSyncBatch::Add(const std::string& folder) {
  if (std::find(folders_.begin(), folders_.end(), folder) == folders_.end()) folders_.push_back(folder);
}

bool PutInPlace(int fd, const std::string& temp, const std::string& path, Durability durability) {
  struct stat there {};
  const bool replaces = lstat(path.c_str(), &there) == 0;
  const bool syncData = durability != Durability::WhenReplacing || replaces;
  const bool syncFolder =
      durability == Durability::Always || (durability == Durability::ReplacedNameMayLag ? !replaces : replaces);
  if (syncData && fsync(fd) != 0) {
    CloseKeepingErrno(fd);
    return false;
  }
  if (syncData) Record(PlacementStep::Kind::DataSynced, temp);
  if (close(fd) != 0 || renameFailsForTests || std::rename(temp.c_str(), path.c_str()) != 0) return false;
  Record(PlacementStep::Kind::Renamed, temp, path);
  if (syncFolder) SyncFolderOf(path);
  return true;
}

namespace {

// `fd`, the temporary file `temp` made for `path`, put in place when it was `filled`; else, or when
// that failed, closed and removed (kept where a failing rename for tests would leave it).
bool PutInPlaceOrRemove(int fd, bool filled, const std::string& temp, const std::string& path, Durability durability) {
  if (filled && PutInPlace(fd, temp, path, durability)) return true;
  if (!filled) close(fd);
  if (!filled || !renameFailsForTests) unlink(temp.c_str());
  return false;
}

}  // namespace

bool WriteFileAtomic(const std::string& path, std::string_view data, Durability durability) {
  std::string temp;
  const int fd = CreateTemporaryBeside(path, temp);
  if (fd < 0) return false;
  // A file being replaced keeps its permissions.
  return PutInPlaceOrRemove(fd, TakeModeOfReplaced(fd, path) && WriteAll(fd, data), temp, path, durability);
}

bool CopyFileIntoPlace(const std::string& source, const std::string& path, Durability durability) {
  const int in = open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (in < 0) return false;
  struct stat from {};
  const int flags = fcntl(in, F_GETFL);
  std::string temp;
  const int out =
      fstat(in, &from) == 0 && S_ISREG(from.st_mode) && flags >= 0 && fcntl(in, F_SETFL, flags & ~O_NONBLOCK) == 0
          ? CreateTemporaryBeside(path, temp)
          : -1;
  const bool copied = out >= 0 && TakeModeOfReplaced(out, path) && CopyAll(in, out);
  close(in);
  return out >= 0 && PutInPlaceOrRemove(out, copied, temp, path, durability);
}

std::string MakeTemporaryBeside(const std::string& path) {
  std::string temp;
  const int fd = CreateTemporaryBeside(path, temp);
  if (fd < 0) return "";
  close(fd);
  return temp;
}

bool TakeModeOfReplaced(const std::string& path, const std::string& replaced) {
  mode_t mode = 0;
  return !ReplacedMode(replaced, mode) || chmod(path.c_str(), mode) == 0;
}

bool TakeModeOfReplaced(int fd, const std::string& replaced) {
  mode_t mode = 0;
  return !ReplacedMode(replaced, mode) || fchmod(fd, mode) == 0;
}

int ReplacementRefusal(const std::string& path) {
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return 0;
  return S_ISDIR(st.st_mode) ? EISDIR : S_ISLNK(st.st_mode) ? ELOOP : EINVAL;
}

bool RenameIntoPlace(const std::string& temp, const std::string& path, Durability durability) {
  const int fd = open(temp.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  return fd >= 0 && PutInPlace(fd, temp, path, durability);
}

ReadStatus ReadWholeFile(const std::string& path, std::string& out, uint64_t maxBytes,
                         const std::function<bool()>& stopped) {
  out.clear();
  const int fd = OpenRegularFile(path);
  if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? ReadStatus::NotFound : ReadStatus::Failed;
  struct stat st {};
  if (fstat(fd, &st) != 0) {
    close(fd);
    return ReadStatus::Failed;
  }
  if (static_cast<uint64_t>(st.st_size) > maxBytes) {
    close(fd);
    return ReadStatus::TooLarge;
  }
  out.reserve(static_cast<size_t>(st.st_size));
  char buffer[65536];
  ReadStatus status = ReadStatus::Ok;
  for (;;) {
    if (stopped && stopped()) {
      status = ReadStatus::Stopped;
      break;
    }
    ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      status = ReadStatus::Failed;
      break;
    }
    if (got == 0) break;
    // The file may grow while we read it; the cap still holds.
    if (out.size() + static_cast<size_t>(got) > maxBytes) {
      status = ReadStatus::TooLarge;
      break;
    }
    out.append(buffer, static_cast<size_t>(got));
  }
  close(fd);
  if (status != ReadStatus::Ok) std::string().swap(out);  // nor the memory taken for it
  return status;
}

bool IsUniquePart(std::string_view text) {
  return text.size() == kRandomLetters &&
         std::all_of(text.begin(), text.end(), [](char c) { return kLetters.find(c) != kLetters.npos; });
}

bool EndsAsTemporaryName(std::string_view name, std::string_view marker) {
  if (name.size() <= marker.size() + kRandomLetters) return false;
  return name.substr(name.size() - kRandomLetters - marker.size(), marker.size()) == marker &&
         IsUniquePart(name.substr(name.size() - kRandomLetters));
}

bool IsTemporaryName(std::string_view name, std::string_view base, std::string_view marker) {
  return name.size() == base.size() + marker.size() + kRandomLetters && name.starts_with(base) &&
         EndsAsTemporaryName(name, marker);
}

int RemoveLeftoverTemporaries(const std::string& path, std::chrono::system_clock::time_point before) {
  namespace fs = std::filesystem;
  const fs::path target(path);
  const std::string base = target.filename().string();
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  int removed = 0;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const fs::path& entry = it->path();
    if (!IsTemporaryName(entry.filename().string(), base, kTemporaryMark)) continue;
    struct stat st {};
    if (lstat(entry.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid()) continue;
    const auto written =
        std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::seconds(st.st_mtim.tv_sec) + std::chrono::nanoseconds(st.st_mtim.tv_nsec)));
    if (written < before && unlink(entry.c_str()) == 0) ++removed;
  }
  return removed;
}

LastLevelParts SplitLastLevel(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {".", path};
  return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

std::vector<std::string> FolderLevels(const std::string& path) {
  std::vector<std::string> levels;
  for (size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', slash + 1))
    levels.push_back(path.substr(0, slash));
  return levels;
}

}  // namespace platform
