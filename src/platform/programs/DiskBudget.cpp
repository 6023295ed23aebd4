#include "platform/programs/DiskBudget.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <filesystem>
#include <limits>
#include <optional>
#include <set>
#include <utility>

#include "platform/NameNumbers.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kClaimPrefix = "pmclaim-";

// The process a claim was taken by, from its name, "pmclaim-PID-N" exactly as MakeClaim gives it
// (N counting from 1); none for any other name (an archive's page may begin so). Never 0 nor a
// negative id, which kill would take for a whole group of processes.
std::optional<pid_t> ClaimOwner(std::string_view fileName) {
  if (!fileName.starts_with(kClaimPrefix)) return std::nullopt;
  const std::string_view rest = fileName.substr(kClaimPrefix.size());
  const size_t dash = rest.find('-');
  if (dash == std::string_view::npos || !NumberInName(rest.substr(dash + 1), 1, std::numeric_limits<uint64_t>::max()))
    return std::nullopt;
  const std::optional<long> pid = ProcessIdInName(rest.substr(0, dash));
  return pid ? std::optional<pid_t>(static_cast<pid_t>(*pid)) : std::nullopt;
}

// st_blocks counts 512-byte units whatever the file system's block.
uint64_t OnDisk(const struct stat& status) {
  return static_cast<uint64_t>(status.st_blocks) * 512;
}

enum class Owner { Running, Gone, Unknown };

Owner OwnerState(pid_t pid) {
  if (kill(pid, 0) == 0) return Owner::Running;
  return errno == ESRCH ? Owner::Gone : Owner::Unknown;
}

// What the folders hold and, of that, the live claims. Only files directly in the ledger are
// claims (an archive's own files may bear the name deeper down); `tidy` removes the claims of
// processes that are gone, which only the ledger's lock holder may do.
struct Held {
  uint64_t bytes = 0;
  uint64_t claimed = 0;
};

Held Measure(const DiskBudget& budget, bool tidy) {
  Held held;
  std::set<std::pair<dev_t, ino_t>> seen;
  std::vector<std::string> folders = {budget.ledger};
  folders.insert(folders.end(), budget.others.begin(), budget.others.end());
  for (size_t index = 0; index < folders.size(); ++index) {
    std::error_code error;
    for (fs::recursive_directory_iterator it(folders[index], error), end; !error && it != end; it.increment(error)) {
      struct stat status {};
      if (lstat(it->path().c_str(), &status) != 0 || !S_ISREG(status.st_mode)) continue;
      if (!seen.insert({status.st_dev, status.st_ino}).second) continue;
      const std::optional<pid_t> owner =
          index == 0 && it.depth() == 0 ? ClaimOwner(it->path().filename().string()) : std::nullopt;
      // A claim is a sparse file as large as the room it holds for a write to come.
      const uint64_t size = owner ? static_cast<uint64_t>(status.st_size) : OnDisk(status);
      const Owner state = owner ? OwnerState(*owner) : Owner::Unknown;
      if (state == Owner::Gone && tidy) {
        unlink(it->path().c_str());
        continue;
      }
      if (state == Owner::Running) held.claimed += size;
      held.bytes += size;
    }
  }
  return held;
}

uint64_t Left(const DiskBudget& budget, const Held& held) {
  const uint64_t underBudget = budget.budgetBytes > held.bytes ? budget.budgetBytes - held.bytes : 0;
  const std::optional<uint64_t> free = FreeBytes(budget.ledger);
  const uint64_t reserved = budget.floorBytes + held.claimed;
  if (!free || *free < reserved) return 0;
  return std::min(underBudget, *free - reserved);
}

// The ledger folder, opened and locked for as long as the object lives.
class LedgerLock {
 public:
  explicit LedgerLock(const std::string& ledger) : fd_(open(ledger.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (fd_ < 0) return;
    int got;
    do {
      got = flock(fd_, LOCK_EX);
    } while (got != 0 && errno == EINTR);
    if (got != 0) {
      close(fd_);
      fd_ = -1;
    }
  }
  ~LedgerLock() {
    if (fd_ >= 0) close(fd_);  // the lock goes with the descriptor
  }
  LedgerLock(const LedgerLock&) = delete;
  LedgerLock& operator=(const LedgerLock&) = delete;
  bool Held() const { return fd_ >= 0; }

 private:
  int fd_;
};

// A sparse file of `bytes` in the ledger: it counts without taking the room it stands for.
std::optional<DiskClaim> MakeClaim(const std::string& ledger, uint64_t bytes) {
  static std::atomic<uint64_t> counter{0};
  const std::string path =
      ledger + "/" + std::string(kClaimPrefix) + std::to_string(getpid()) + "-" + std::to_string(++counter);
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return std::nullopt;
  const bool sized = ftruncate(fd, static_cast<off_t>(bytes)) == 0;
  close(fd);
  if (!sized) {
    unlink(path.c_str());
    return std::nullopt;
  }
  return std::optional<DiskClaim>(std::in_place, path, bytes);
}

}  // namespace

std::optional<uint64_t> FreeBytes(std::string folder) {
  for (;;) {
    struct statvfs status {};
    if (!folder.empty() && statvfs(folder.c_str(), &status) == 0)
      return static_cast<uint64_t>(status.f_bavail) * status.f_frsize;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    const size_t slash = folder.rfind('/');
    if (slash == std::string::npos || folder == "/") return std::nullopt;
    folder.resize(slash == 0 ? 1 : slash);
  }
}

uint64_t ArchiveBudgetBytes(uint64_t archiveBytes, uint64_t pageBytes) {
  return kArchiveBudgetFactor * archiveBytes + DiskBytesFor(pageBytes);
}

uint64_t ArchiveBytesHeld(const std::string& archive) {
  struct stat status {};
  if (stat(archive.c_str(), &status) != 0 || status.st_size < 0) return 0;
  const auto size = static_cast<uint64_t>(status.st_size);
  const uint64_t blocks = OnDisk(status);
  return blocks > 0 ? std::min(size, blocks) : size;
}

uint64_t BytesOnDisk(const std::string& path) {
  struct stat status {};
  return lstat(path.c_str(), &status) == 0 ? OnDisk(status) : 0;
}

uint64_t DiskBytesFor(uint64_t bytes) {
  if (bytes > UINT64_MAX / 2) return UINT64_MAX;
  const uint64_t blocks = bytes / kDiskBlockBytes + (bytes % kDiskBlockBytes != 0 ? 1 : 0);
  // Past the twelve blocks an inode points to itself, a file system may take blocks of its own to
  // find the rest (ext2's and ext3's indirect blocks, about one for each 1,024; ext4's for a file in
  // many pieces), and counts them in the file's blocks.
  const uint64_t index = blocks > 12 ? blocks / 1024 + 2 : 0;
  return (blocks + index) * kDiskBlockBytes;
}

bool RoomFor(const std::string& folder, uint64_t bytes, uint64_t floorBytes) {
  const std::optional<uint64_t> free = FreeBytes(folder);
  return free && *free >= floorBytes && *free - floorBytes >= bytes;
}

uint64_t FolderBytes(const std::vector<std::string>& folders) {
  if (folders.empty()) return 0;
  DiskBudget look;
  look.ledger = folders.front();
  look.others.assign(folders.begin() + 1, folders.end());
  return Measure(look, false).bytes;
}

bool IsClaimName(const std::string& fileName) {
  return ClaimOwner(fileName).has_value();
}

DiskClaim::DiskClaim(DiskClaim&& other) noexcept
    : path_(std::exchange(other.path_, {})), bytes_(std::exchange(other.bytes_, 0)) {}

DiskClaim& DiskClaim::operator=(DiskClaim&& other) noexcept {
  if (this != &other) {
    Release();
    path_ = std::exchange(other.path_, {});
    bytes_ = std::exchange(other.bytes_, 0);
  }
  return *this;
}

void DiskClaim::Shrink(uint64_t bytes) {
  bytes_ -= std::min(bytes, bytes_);
  if (!path_.empty() && truncate(path_.c_str(), static_cast<off_t>(bytes_)) != 0) Release();
}

void DiskClaim::Release() {
  if (!path_.empty()) unlink(path_.c_str());
  path_.clear();
  bytes_ = 0;
}

std::optional<DiskClaim> ClaimRoom(const DiskBudget& budget, uint64_t least, uint64_t wanted,
                                   const MakeRoomFn& makeRoom) {
  wanted = std::max(wanted, least);
  const LedgerLock lock(budget.ledger);
  if (!lock.Held()) return std::nullopt;
  uint64_t left = Left(budget, Measure(budget, true));
  while (left < wanted && makeRoom && makeRoom(wanted - left)) left = Left(budget, Measure(budget, true));
  if (left < least) return std::nullopt;
  return MakeClaim(budget.ledger, std::min(wanted, left));
}

uint64_t RoomLeft(const DiskBudget& budget) {
  const LedgerLock lock(budget.ledger);
  return lock.Held() ? Left(budget, Measure(budget, true)) : 0;
}

}  // namespace platform
