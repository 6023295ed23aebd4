#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// What the work folders of one archive may hold on disk at once, whichever process writes them
// (the viewer's own extractions, the background worker, the archive helper, unar, 7zz). The
// folders themselves are the count: a writer measures them before it writes, so every process
// keeps to one budget without a tally of its own. So that two writers never both count the same
// room, each first takes a claim: a sparse file in the budget's ledger folder as large as what it
// may write, made under a lock on that folder and removed once the written file counts for
// itself. Only files directly in the ledger are claims. A claim whose process has died counts
// nothing and is removed at the next claim.
namespace platform {

// The largest page any reader or outside program writes: a picture this large is far beyond what
// the viewer can show, and every archive kind refuses a larger entry.
inline constexpr uint64_t kMaxPageBytes = 256ull << 20;

// Uncompressed pictures are the most a genuine comic unpacks to: BMP pages of scanned art deflate
// to 1/1.2 of their size, line art to 1/18 (1/46 with bzip2), a near-empty page to 1/70 (1/234
// with bzip2), while zeros deflate to 1/1029 and shrink further in LZMA and bzip2. What does not
// fit is read a part at a time, the pages read longest ago making room.
inline constexpr uint64_t kArchiveBudgetFactor = 128;

// The free space every writer leaves in the file system it writes to: the system and the other
// programs of the session go on working when an archive fills the disk.
inline constexpr uint64_t kFreeSpaceFloor = 256ull << 20;
// What a page the reader waits for leaves free: enough for the system to go on writing, so a comic
// that fits is still read on a nearly full disk.
inline constexpr uint64_t kAskedPageReserve = 32ull << 20;

// What a file takes on disk, the measure of every budget: the blocks it holds (a sparse file's holes
// take none), its link not followed; 0 when it cannot be read.
uint64_t BytesOnDisk(const std::string& path);
// What an entry of `bytes` is reckoned to take on disk before it is written, at most: whole blocks
// of kDiskBlockBytes, the block of the file systems work folders lie on (ext4, xfs, btrfs, tmpfs),
// so a run of tiny files is reckoned at what it will take, and those the file system may add to
// find a larger file's blocks; its holes are not known beforehand.
inline constexpr uint64_t kDiskBlockBytes = 4096;
uint64_t DiskBytesFor(uint64_t bytes);

// kArchiveBudgetFactor times the archive and what one page takes on disk at most: the largest page
// fits whatever the archive.
uint64_t ArchiveBudgetBytes(uint64_t archiveBytes, uint64_t pageBytes = kMaxPageBytes);
// What an archive counts for its budget: its size, or the blocks it holds on disk when fewer, since
// a sparse file's holes read as zeros nobody packed. A file system that tells no blocks gives the
// size (no archive is all holes: its headers take a block); 0 when the file cannot be read.
uint64_t ArchiveBytesHeld(const std::string& archive);

// The free bytes of the file system holding `folder` or its nearest existing parent; none when it
// cannot be read.
std::optional<uint64_t> FreeBytes(std::string folder);

// Whether `bytes` more can be written in the file system of `folder` (or of its nearest existing
// parent) and leave `floorBytes` free.
bool RoomFor(const std::string& folder, uint64_t bytes, uint64_t floorBytes = kFreeSpaceFloor);

// What the regular files under the folders take on disk (BytesOnDisk), each file once however many
// names it has, links not followed, a claim in the ledger for the room it stands for; files that
// vanish meanwhile count nothing.
uint64_t FolderBytes(const std::vector<std::string>& folders);

struct DiskBudget {
  uint64_t budgetBytes = 0;
  std::string ledger;               // holds the claims and the lock; measured
  std::vector<std::string> others;  // measured as well
  uint64_t floorBytes = kFreeSpaceFloor;
};

// Whether a file in a ledger is a claim: "pmclaim-", a process id and a count from 1, each as the
// claim's maker writes it (NameNumbers.h), nothing else; claims are no pages.
bool IsClaimName(const std::string& fileName);

// Room held in a ledger until Release or the end of the object.
class DiskClaim {
 public:
  DiskClaim() = default;
  DiskClaim(std::string path, uint64_t bytes) : path_(std::move(path)), bytes_(bytes) {}
  ~DiskClaim() { Release(); }
  DiskClaim(DiskClaim&& other) noexcept;
  DiskClaim& operator=(DiskClaim&& other) noexcept;
  DiskClaim(const DiskClaim&) = delete;
  DiskClaim& operator=(const DiskClaim&) = delete;

  uint64_t Bytes() const { return bytes_; }
  // `bytes` of what it stood for are written and count for themselves: it holds that much less.
  void Shrink(uint64_t bytes);
  void Release();

 private:
  std::string path_;
  uint64_t bytes_ = 0;
};

// Frees files to make room for `bytes` more; false when it freed nothing.
using MakeRoomFn = std::function<bool(uint64_t bytes)>;

// Under the ledger's lock: the room left is the budget less what the folders and the live claims
// hold, and no more than the file system has above the floor. When less than `wanted` is left,
// `makeRoom` (when given) is asked to free files until it is, or until it frees nothing more.
// Then claims `wanted`, or what is left when that is at least `least`; otherwise none. A ledger
// that cannot be opened or locked gives none.
std::optional<DiskClaim> ClaimRoom(const DiskBudget& budget, uint64_t least, uint64_t wanted,
                                   const MakeRoomFn& makeRoom = {});

// What the budget has left now, claims counted (for a look only: ClaimRoom decides).
uint64_t RoomLeft(const DiskBudget& budget);

}  // namespace platform
