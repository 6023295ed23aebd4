#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>

// What one run over an archive may write in all, whichever road writes its pages (the viewer's own
// extractions, the background worker, the RAR helper, unar, the 7z and tar unpacking): a multiple
// of the archive's size and one page more, and never so much that the file system of the work
// folder keeps less than a floor free. A page that no longer fits is one that cannot be read.
namespace platform {

// The largest page any reader or outside program writes: a picture this large is far beyond what
// the viewer can show, and every archive kind refuses a larger entry.
inline constexpr uint64_t kMaxPageBytes = 256ull << 20;

// Uncompressed pictures are the most a genuine comic unpacks to: BMP pages of scanned art deflate
// to 1/1.2 of their size, line art to 1/18 (1/46 with bzip2), a near-empty page to 1/70 (1/234
// with bzip2), while zeros deflate to 1/1029 and shrink further in LZMA and bzip2. 128 keeps a
// comic of light line art whole with room to spare and holds a bomb to an eighth of its size.
inline constexpr uint64_t kArchiveBudgetFactor = 128;

// The free space every writer leaves in the file system it writes to: the system and the other
// programs of the session go on working when an archive fills the disk.
inline constexpr uint64_t kFreeSpaceFloor = 256ull << 20;

// kArchiveBudgetFactor times the archive and one page.
uint64_t ArchiveBudgetBytes(uint64_t archiveBytes, uint64_t pageBytes = kMaxPageBytes);

// Whether `bytes` more can be written in the file system of `folder` (or of its nearest existing
// parent) and leave `floorBytes` free.
bool RoomFor(const std::string& folder, uint64_t bytes, uint64_t floorBytes = kFreeSpaceFloor);

class WriteBudget {
 public:
  WriteBudget(uint64_t budgetBytes, uint64_t pageBytes, uint64_t floorBytes = kFreeSpaceFloor)
      : left_(budgetBytes), pageBytes_(pageBytes), floorBytes_(floorBytes) {}

  // The most `entry` may write into `folder` now: one page, what is left of the budget (an entry
  // written before may write its own size again however little is left: a page read again costs
  // nothing more) and what the folder's file system holds above the floor.
  uint64_t Allowance(const std::string& entry, const std::string& folder) const;

  // Runs `write` with that allowance and counts what it left in `file` (or, when it failed, the
  // `declaredBytes` it may have written first). Without running it, false when nothing may be
  // written or the entry declares more than the allowance yet no more than a page (a larger
  // entry is the reader's to refuse, with its own message). An entry counts once, at the most it
  // wrote.
  bool Write(const std::string& entry, const std::string& folder, uint64_t declaredBytes, const std::string& file,
             const std::function<bool(uint64_t allowance)>& write);

  uint64_t Left() const { return left_; }

 private:
  void Charge(const std::string& entry, uint64_t bytes);

  uint64_t left_;
  uint64_t pageBytes_;
  uint64_t floorBytes_;
  std::unordered_map<std::string, uint64_t> charged_;
};

// This process's budget for `archive`, made at the first call for it and kept while the file is
// the same: the viewer's reading of an open archive, a worker's run over its archive. A few
// archives are remembered; an archive forgotten or changed on disk starts a new budget.
WriteBudget& ArchiveWriteBudget(const std::string& archive, uint64_t pageBytes = kMaxPageBytes);

}  // namespace platform
