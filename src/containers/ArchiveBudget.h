#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/programs/DiskBudget.h"

// The disk budget of an archive's pages as this process sees it: which folders count for the
// archive (its work folder, where the claims go, and the run's folder the viewer extracts into),
// the claim each extractor takes before it writes, and, in the viewer, the pages read longest ago
// making room for the page the reader asks for. A background worker takes the viewer's budget
// from the file "budget" in its folder, so both keep to one.
namespace containers {

// kArchiveBudgetFactor times what the archive holds on disk (platform::ArchiveBytesHeld) and the
// readers' cap of one entry.
uint64_t ArchiveBudget(const std::string& archive);

// From now on what is written for `archive` counts in `ledger`, the archive's work folder, and in
// `others`, against `budgetBytes` (0: ArchiveBudget). With `makesRoom` (the viewer's), pages of
// the work folder make room for a page when the budget is spent; a worker's only stops. A later
// call for the archive replaces it.
void UseWorkFolder(const std::string& archive, const std::string& ledger, const std::vector<std::string>& others,
                   uint64_t budgetBytes, bool makesRoom);
// The folder is gone or no longer counts for its archive.
void ForgetWorkFolder(const std::string& ledger);
// The budget of a write for `archive` into `folder`: its work folder's when it has one, otherwise
// `folder` alone counts.
platform::DiskBudget BudgetOf(const std::string& archive, const std::string& folder);

// "budget" in a worker's folder: the budget's bytes and the other folders that count, one a line.
bool WriteBudgetFile(const std::string& folder, const platform::DiskBudget& budget);
std::optional<platform::DiskBudget> ReadBudgetFile(const std::string& folder);
inline constexpr const char* kBudgetFileName = "budget";

// Which way the reader goes from a page: the pages after it come next, the pages before it, or,
// after a jump, either.
enum class ReadingWay { Forward, Backward, Jump };

// What the viewer's extraction now is for. The page the reader waits for may take the room of the
// pages shown before it, the page on screen last, and leaves only kAskedPageReserve free; a page
// read ahead, the worker's and every other write stop at the budget and leave kFreeSpaceFloor. A
// run of pages unpacked with a page goes the way the reader reads.
struct PageRequest {
  bool asked = false;
  ReadingWay way = ReadingWay::Forward;
  bool ahead = false;  // a page read ahead: one a run of other pages under way does not take waits for its show
};
const PageRequest& CurrentPageRequest();
// What writes leave free on the file system: the floor, and the reserve for the page the reader
// waits for (tests move them).
struct KeptFree {
  uint64_t floorBytes = platform::kFreeSpaceFloor;
  uint64_t askedReserveBytes = platform::kAskedPageReserve;
};
KeptFree& CurrentKeptFree();
// The request in force while it lives.
class PageRequestScope {
 public:
  explicit PageRequestScope(PageRequest request);
  ~PageRequestScope();
  PageRequestScope(const PageRequestScope&) = delete;
  PageRequestScope& operator=(const PageRequestScope&) = delete;

 private:
  PageRequest previous_;
};

// Why a write was refused last: the file system lacked the room (`diskFull`), or the archive's
// budget did, even with every page that may go gone.
struct RoomRefusal {
  std::string archive;
  std::string folder;  // the archive's work folder
  bool diskFull = false;
  uint64_t wantedBytes = 0;  // the least the write needed
  uint64_t freeBytes = 0;    // what the file system had free
  uint64_t keptFreeBytes = 0;
  uint64_t budgetBytes = 0;  // or the cap of one entry, for an entry past it
};
std::optional<RoomRefusal> LastRoomRefusal();
// The words for a page `pageName` refused so.
std::string RoomRefusalText(const RoomRefusal& refusal, const std::string& pageName);

// One write for an archive into a folder: the claim it takes lasts as long as the object.
class ArchiveWrite {
 public:
  ArchiveWrite(const std::string& archive, const std::string& folder);

  // Room for an entry that declares `bytes` (past the readers' cap of one entry: the cap, which the
  // reader then refuses), reckoned at what it takes on disk (platform::DiskBytesFor): the most it
  // may write, or none.
  std::optional<uint64_t> Claim(uint64_t bytes);
  // Room for an entry of a size not known: the cap of one entry.
  std::optional<uint64_t> ClaimPage();
  // Room on disk for a run of entries: `wanted` or what is left, down to what the entry it must take
  // is reckoned at, an entry of `least` bytes (refused as too large past the readers' cap of one
  // entry, whatever the room).
  std::optional<uint64_t> ClaimRun(uint64_t least, uint64_t wanted);
  // What the write leaves free on the file system.
  uint64_t KeptFreeBytes() const { return budget_.floorBytes; }
  // A writer found the file system too full for `bytes` more after its claim was granted.
  void NoteDiskFull(uint64_t bytes);
  // `bytes` of the claim are written and count for themselves (the blocks they take); the claim goes
  // once all do.
  void Counted(uint64_t bytes) {
    if (claim_) claim_->Shrink(bytes);
  }
  void EndClaim() { claim_.reset(); }

 private:
  // `mostBytes`: what may be unpacked at once, as the refusal tells it.
  void Refused(uint64_t least, bool diskFull, uint64_t mostBytes);

  std::string archive_;
  platform::DiskBudget budget_;
  bool mayMakeRoom_;
  size_t keptPages_;
  std::optional<platform::DiskClaim> claim_;
};

// The writes this process was refused for room, so far: a worker stops at the first.
uint64_t RefusedClaims();
// The pages read ahead that were left to their show, so far (PageRequest::ahead); an extractor
// notes each.
uint64_t PagesLeftToShow();
void NotePageLeftToShow();

// The viewer took the file `path` of a work folder for a page: it is the last to make room.
void NotePageUse(const std::string& path);
// The files of `ledger` that may make room, in the order they go: the pages taken longest ago
// first, then those never taken (the oldest first), then those taken most recently but for the
// last `kept` (on screen); never a claim, a marker or a file half written.
std::vector<std::string> EvictionOrder(const std::string& ledger, size_t kept);
// Forgets the pages taken (a new run, or a test).
void ForgetPageUses();

}  // namespace containers
