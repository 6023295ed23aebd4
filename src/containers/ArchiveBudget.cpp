/*
 * Decides how much an extraction may write to disk and which unpacked pages are deleted to make
 * room. UseWorkFolder registers an archive's folder and budget; an ArchiveWrite copies that
 * budget, adds the free-space floor for the page request in force, and claims room before the
 * write. When a claim needs room, FreeFiles deletes files in the order EvictionOrder derives from
 * the uses NotePageUse recorded. The registry, the uses, the request and the last refusal are
 * shared by the whole process without a lock, so calls must not overlap across threads.
 */
#include "containers/ArchiveBudget.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <list>
#include <unordered_map>

#include "containers/modArchiveNames.h"
#include "core/modManageFiles.h"
#include "platform/Folders.h"
#include "platform/archivers/RarArchive.h"

namespace containers {
namespace {

namespace fs = std::filesystem;

// The pages the cache slots hold at most: those on screen and those read ahead of them.
constexpr size_t kPagesInUse = 6;
// The pages on screen in double-page mode: they never make room.
constexpr size_t kPagesOnScreen = 2;
// Uses remembered: far more pages than any budget holds at once.
constexpr size_t kUsesKept = 20000;

struct Registered {
  std::string archive;
  platform::DiskBudget budget;
  bool makesRoom = false;
};

std::vector<Registered>& Registry() {
  static std::vector<Registered> registry;
  return registry;
}

// Most recent last.
std::list<std::string>& Uses() {
  static std::list<std::string> uses;
  return uses;
}

uint64_t refused = 0;
uint64_t leftToShow = 0;
std::optional<RoomRefusal> lastRefusal;
PageRequest currentRequest;

std::string Megabytes(uint64_t bytes) {
  // Rounds up to units of 1048576 bytes: 1 byte gives "1 MB", 1048577 bytes give "2 MB", and 0
  // stays "0 MB".
  return std::to_string((bytes + (1 << 20) - 1) >> 20) + " MB";
}

// Markers, claims and files still being written never make room.
bool MayMakeRoom(const fs::path& path, const std::string& ledger) {
  const std::string name = path.filename().string();
  if (platform::IsClaimName(name) || modArchiveNames::IsTemporaryFileName(name) ||
      name.find(platform::rar::kPartMarker) != std::string::npos)
    return false;
  // These names are reserved only directly in the ledger; a file called "end" in a subfolder may
  // still go.
  const bool top = platform::WithoutTrailingSlashes(path.parent_path().string()) == ledger;
  return !(top && (name == "cancel" || name == "end" || name == kBudgetFileName));
}

// Frees files of `ledger` in eviction order, all but the last `kept` pages taken, until `bytes`
// went; false when none did. A file with another name (a page served by a link) frees nothing and
// stays.
bool FreeFiles(const std::string& ledger, size_t kept, uint64_t bytes) {
  uint64_t freed = 0;
  for (const std::string& file : EvictionOrder(ledger, kept)) {
    if (freed >= bytes) break;
    std::error_code error;
    // Measured before the removal, since nothing is left to measure after it. A file that cannot
    // be removed adds nothing, and the next one is tried.
    const uint64_t size = platform::BytesOnDisk(file);
    if (fs::hard_link_count(file, error) != 1 || error) continue;
    if (fs::remove(file, error) && !error) freed += size;
  }
  return freed > 0;
}

// The archive's work folder while it is there.
const Registered* Find(const std::string& archive) {
  for (const Registered& each : Registry()) {
    // The pointer leads into the registry's vector, so it holds only until the next UseWorkFolder
    // or ForgetWorkFolder.
    if (each.archive == archive && fs::is_directory(each.budget.ledger)) return &each;
  }
  return nullptr;
}

}  // namespace

uint64_t ArchiveBudget(const std::string& archive) {
  return platform::ArchiveBudgetBytes(platform::ArchiveBytesHeld(archive),
                                      platform::rar::CurrentRunSettings().maxEntryBytes);
}

void UseWorkFolder(const std::string& archive, const std::string& ledger, const std::vector<std::string>& others,
                   uint64_t budgetBytes, bool makesRoom) {
  // Both removals are needed to keep one entry per folder and per archive: the first drops
  // whichever archive used this ledger, the second drops this archive's earlier folder.
  ForgetWorkFolder(ledger);
  std::erase_if(Registry(), [&](const Registered& each) { return each.archive == archive; });
  platform::DiskBudget budget;
  budget.budgetBytes = budgetBytes > 0 ? budgetBytes : ArchiveBudget(archive);
  budget.ledger = platform::WithoutTrailingSlashes(ledger);
  for (const std::string& other : others) {
    if (!other.empty()) budget.others.push_back(platform::WithoutTrailingSlashes(other));
  }
  Registry().push_back({archive, std::move(budget), makesRoom});
}

void ForgetWorkFolder(const std::string& ledger) {
  const std::string folder = platform::WithoutTrailingSlashes(ledger);
  std::erase_if(Registry(), [&](const Registered& each) { return each.budget.ledger == folder; });
}

platform::DiskBudget BudgetOf(const std::string& archive, const std::string& folder) {
  if (const Registered* registered = Find(archive)) return registered->budget;
  platform::DiskBudget budget;
  budget.budgetBytes = ArchiveBudget(archive);
  budget.ledger = platform::WithoutTrailingSlashes(folder);
  return budget;
}

bool WriteBudgetFile(const std::string& folder, const platform::DiskBudget& budget) {
  std::ofstream file(platform::WithoutTrailingSlashes(folder) + "/" + kBudgetFileName,
                     std::ios::binary | std::ios::trunc);
  file << budget.budgetBytes << '\n';
  for (const std::string& other : budget.others) file << other << '\n';
  // Output is buffered, so a write error may show only at the flush; a file that could not be
  // opened also ends here as false.
  return static_cast<bool>(file.flush());
}

std::optional<platform::DiskBudget> ReadBudgetFile(const std::string& folder) {
  std::ifstream file(platform::WithoutTrailingSlashes(folder) + "/" + kBudgetFileName, std::ios::binary);
  platform::DiskBudget budget;
  std::string line;
  // Only digits pass, and at most 19 of them: 9999999999999999999 still fits in 64 bits, so stoull
  // cannot throw.
  if (!std::getline(file, line) || line.empty() || line.find_first_not_of("0123456789") != std::string::npos ||
      line.size() > 19)
    return std::nullopt;
  budget.budgetBytes = std::stoull(line);
  while (std::getline(file, line)) {
    // Only absolute paths count as other folders; a different line is passed over without failing
    // the read.
    if (!line.empty() && line.front() == '/') budget.others.push_back(line);
  }
  budget.ledger = platform::WithoutTrailingSlashes(folder);
  return budget;
}

const PageRequest& CurrentPageRequest() {
  return currentRequest;
}

KeptFree& CurrentKeptFree() {
  static KeptFree kept;
  return kept;
}

// The earlier request is saved before it is replaced, so scopes can nest; they must end in the
// reverse order of their start.
PageRequestScope::PageRequestScope(PageRequest request) : previous_(currentRequest) {
  currentRequest = request;
}

PageRequestScope::~PageRequestScope() {
  currentRequest = previous_;
}

std::optional<RoomRefusal> LastRoomRefusal() {
  return lastRefusal;
}

std::string RoomRefusalText(const RoomRefusal& refusal, const std::string& pageName) {
  if (refusal.diskFull)
    return "There is not enough free space in " + refusal.folder + " to unpack " + pageName + ": " +
           Megabytes(refusal.freeBytes) + " free, and the page needs " + Megabytes(refusal.wantedBytes) + " while " +
           Megabytes(refusal.keptFreeBytes) + " must stay free.";
  return pageName + " is too large to unpack: it needs " + Megabytes(refusal.wantedBytes) + ", and " +
         modManageFiles::GetFileName(refusal.archive) + " may unpack no more than " + Megabytes(refusal.budgetBytes) +
         " at once.";
}

// The request is read once, here: a PageRequestScope that starts or ends later changes neither the
// pages kept nor the floor of this write.
ArchiveWrite::ArchiveWrite(const std::string& archive, const std::string& folder)
    : archive_(archive),
      budget_(BudgetOf(archive, folder)),
      mayMakeRoom_(Find(archive) != nullptr && Find(archive)->makesRoom),
      keptPages_(CurrentPageRequest().asked ? 0 : kPagesOnScreen) {
  const KeptFree& kept = CurrentKeptFree();
  budget_.floorBytes = CurrentPageRequest().asked ? kept.askedReserveBytes : kept.floorBytes;
}

std::optional<uint64_t> ArchiveWrite::Claim(uint64_t bytes) {
  // Cutting the size to the cap keeps ClaimRun from refusing an entry for its declared size. The
  // first argument counts the entry's own bytes, the second the bytes it takes on disk.
  const uint64_t size = std::min(bytes, platform::rar::CurrentRunSettings().maxEntryBytes);
  return ClaimRun(size, platform::DiskBytesFor(size));
}

std::optional<uint64_t> ArchiveWrite::ClaimPage() {
  return Claim(platform::rar::CurrentRunSettings().maxEntryBytes);
}

std::optional<uint64_t> ArchiveWrite::ClaimRun(uint64_t least, uint64_t wanted) {
  // An earlier claim is given up first, so a repeated call does not compete with its own room, and
  // a refusal leaves no claim behind.
  claim_.reset();
  // No page larger than the readers' cap of one entry is unpacked, whatever room the budget has.
  const uint64_t cap = platform::rar::CurrentRunSettings().maxEntryBytes;
  if (least > cap) {
    Refused(least, false, cap);
    return std::nullopt;
  }
  platform::MakeRoomFn makeRoom;
  if (mayMakeRoom_) makeRoom = [this](uint64_t bytes) { return FreeFiles(budget_.ledger, keptPages_, bytes); };
  const uint64_t leastOnDisk = platform::DiskBytesFor(least);
  claim_ = platform::ClaimRoom(budget_, leastOnDisk, std::max(wanted, leastOnDisk), makeRoom);
  if (!claim_) {
    // The cause is worked out after the failure: if the file system cannot take the least size
    // above the floor, the disk is blamed, otherwise the budget.
    Refused(least, !platform::RoomFor(budget_.ledger, leastOnDisk, budget_.floorBytes), budget_.budgetBytes);
    return std::nullopt;
  }
  return claim_->Bytes();
}

void ArchiveWrite::NoteDiskFull(uint64_t bytes) {
  // Only the refusal is recorded; the claim itself stays as it is.
  Refused(bytes, true, budget_.budgetBytes);
}

void ArchiveWrite::Refused(uint64_t least, bool diskFull, uint64_t mostBytes) {
  // A later granted claim does not clear lastRefusal, so it alone does not tell whether the latest
  // write failed; a rise in this counter does.
  ++refused;
  lastRefusal = RoomRefusal{.archive = archive_,
                            .folder = budget_.ledger,
                            .diskFull = diskFull,
                            .wantedBytes = least,
                            .freeBytes = platform::FreeBytes(budget_.ledger).value_or(0),
                            .keptFreeBytes = budget_.floorBytes,
                            .budgetBytes = mostBytes};
}

uint64_t RefusedClaims() {
  return refused;
}

uint64_t PagesLeftToShow() {
  return leftToShow;
}

void NotePageLeftToShow() {
  ++leftToShow;
}

void NotePageUse(const std::string& path) {
  // The path must have the same normal form as the one EvictionOrder looks up, or the page would
  // count as never taken. Removing it before the push keeps each path in the list once, so a place
  // in the list counts distinct pages.
  const std::string normal = fs::path(path).lexically_normal().string();
  std::list<std::string>& uses = Uses();
  uses.remove(normal);
  uses.push_back(normal);
  if (uses.size() > kUsesKept) uses.pop_front();
}

std::vector<std::string> EvictionOrder(const std::string& ledger, size_t kept) {
  const std::string root = platform::WithoutTrailingSlashes(ledger);
  std::vector<std::pair<fs::file_time_type, std::string>> files;
  std::error_code error;
  // An error ends the walk, and the files found so far are still ordered. symlink_status does not
  // follow links, so a link is not listed.
  for (fs::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error)) {
    std::error_code statError;
    if (!fs::is_regular_file(it->symlink_status(statError)) || !MayMakeRoom(it->path(), root)) continue;
    files.emplace_back(fs::last_write_time(it->path(), statError), it->path().lexically_normal().string());
  }
  std::unordered_map<std::string, size_t> rank;  // 0: taken most recently
  size_t next = 0;
  // Ranks run over the pages taken from every work folder, so uses in another archive also push
  // this ledger's pages towards eviction.
  for (auto use = Uses().rbegin(); use != Uses().rend(); ++use) rank.emplace(*use, next++);
  std::vector<std::string> longAgo, never, recently;
  std::sort(files.begin(), files.end());
  for (const auto& [time, path] : files) {
    // With `kept` 2, ranks 0 and 1 match no branch and stay, 2 to 5 go to recently, and 6 upwards
    // to longAgo. With `kept` 0, rank 0 may go too, as the very last. Since kPagesInUse is tested
    // first, a larger `kept` protects no more than six pages.
    const auto found = rank.find(path);
    if (found == rank.end()) {
      never.push_back(path);
    } else if (found->second >= kPagesInUse) {
      longAgo.push_back(path);
    } else if (found->second >= kept) {
      recently.push_back(path);
    }
  }
  // A higher rank was taken longer ago, so it goes first. Both lists hold only ranked paths, so
  // the lookup adds no entries.
  const auto byRankDescending = [&](const std::string& a, const std::string& b) { return rank[a] > rank[b]; };
  std::sort(longAgo.begin(), longAgo.end(), byRankDescending);
  std::sort(recently.begin(), recently.end(), byRankDescending);
  std::vector<std::string> order = std::move(longAgo);
  order.insert(order.end(), never.begin(), never.end());
  order.insert(order.end(), recently.begin(), recently.end());
  return order;
}

void ForgetPageUses() {
  Uses().clear();
}

}  // namespace containers
