/*
 * Limits what is unpacked from an archive by a running count of bytes left, kept per archive and
 * file version. ArchiveWriteBudget finds or makes the count; Write then asks Allowance, hands that
 * figure to the caller's writer and lets Charge take off the result. Free disk space is read anew
 * for each allowance and caps it, but is never part of the count. The budgets sit in one list for
 * the whole process, so a returned reference lasts only until its entry is replaced or pushed out.
 */
#include "platform/programs/WriteBudget.h"

#include <sys/stat.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <list>
#include <optional>

namespace platform {
namespace {

// The free bytes of the file system holding `folder` or its nearest existing parent.
std::optional<uint64_t> FreeBytes(std::string folder) {
  for (;;) {
    struct statvfs status {};
    if (!folder.empty() && statvfs(folder.c_str(), &status) == 0)
      return static_cast<uint64_t>(status.f_bavail) * status.f_frsize;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    const size_t slash = folder.rfind('/');
    // The climb ends at "/" or at a relative name with no slash left; with no figure, RoomFor says
    // no and Allowance gives 0.
    if (slash == std::string::npos || folder == "/") return std::nullopt;
    folder.resize(slash == 0 ? 1 : slash);
  }
}

uint64_t FileBytes(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) ? static_cast<uint64_t>(status.st_size) : 0;
}

// What tells one version of an archive's file from another, and the page its budget was made with.
struct ArchiveVersion {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  int64_t modifiedNs = 0;
  uint64_t pageBytes = 0;
  bool operator==(const ArchiveVersion&) const = default;
};

ArchiveVersion VersionOf(const std::string& path, uint64_t pageBytes) {
  struct stat status {};
  // A file that cannot be read gets zeros, which compare equal next time, so it keeps one budget
  // of a single page.
  if (stat(path.c_str(), &status) != 0) return {.pageBytes = pageBytes};
  return {status.st_dev, status.st_ino, status.st_size,
          static_cast<int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec, pageBytes};
}

struct Remembered {
  std::string archive;
  ArchiveVersion version;
  WriteBudget budget;
};

constexpr size_t kRememberedArchives = 16;

}  // namespace

uint64_t ArchiveBudgetBytes(uint64_t archiveBytes, uint64_t pageBytes) {
  return kArchiveBudgetFactor * archiveBytes + pageBytes;
}

bool RoomFor(const std::string& folder, uint64_t bytes, uint64_t floorBytes) {
  const std::optional<uint64_t> free = FreeBytes(folder);
  // The floor is compared first because the unsigned subtraction would otherwise wrap to a huge
  // number.
  return free && *free >= floorBytes && *free - floorBytes >= bytes;
}

uint64_t WriteBudget::Allowance(const std::string& entry, const std::string& folder) const {
  const auto charged = charged_.find(entry);
  // With 10 MiB left, an entry charged 40 MiB before may write 40 MiB again, while a new one gets
  // 10 MiB.
  const uint64_t allowance = std::min(pageBytes_, charged != charged_.end() ? std::max(charged->second, left_) : left_);
  const std::optional<uint64_t> free = FreeBytes(folder);
  if (!free || *free < floorBytes_) return 0;
  return std::min(allowance, *free - floorBytes_);
}

bool WriteBudget::Write(const std::string& entry, const std::string& folder, uint64_t declaredBytes,
                        const std::string& file, const std::function<bool(uint64_t allowance)>& write) {
  const uint64_t allowance = Allowance(entry, folder);
  if (allowance == 0 || (declaredBytes > allowance && declaredBytes <= pageBytes_)) return false;
  const bool written = write(allowance);
  // A failed entry may have written up to what it declared before it was found wanting.
  Charge(entry, written ? FileBytes(file) : declaredBytes <= allowance ? declaredBytes : 0);
  return written;
}

void WriteBudget::Charge(const std::string& entry, uint64_t bytes) {
  uint64_t& charged = charged_[entry];
  // Only growth costs: an entry going from 30 to 50 MiB takes 20 more, and a smaller rewrite gives
  // nothing back.
  if (bytes <= charged) return;
  left_ -= std::min(left_, bytes - charged);
  charged = bytes;
}

WriteBudget& ArchiveWriteBudget(const std::string& archive, uint64_t pageBytes) {
  static std::list<Remembered> remembered;
  const ArchiveVersion version = VersionOf(archive, pageBytes);
  for (auto it = remembered.begin(); it != remembered.end(); ++it) {
    if (it->archive != archive) continue;
    if (it->version == version) {
      // Splicing moves the node without copying it, so earlier references stay valid and the back
      // of the list is the archive unused longest.
      remembered.splice(remembered.begin(), remembered, it);
      return remembered.front().budget;
    }
    remembered.erase(it);
    break;
  }
  if (remembered.size() >= kRememberedArchives) remembered.pop_back();
  const uint64_t archiveBytes = version.size > 0 ? static_cast<uint64_t>(version.size) : 0;
  remembered.push_front({archive, version, WriteBudget(ArchiveBudgetBytes(archiveBytes, pageBytes), pageBytes)});
  return remembered.front().budget;
}

}  // namespace platform
