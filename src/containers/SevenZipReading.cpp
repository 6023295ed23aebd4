#include "containers/SevenZipReading.h"

#include <algorithm>

#include "containers/ArchiveBudget.h"
#include "containers/modArchiveNames.h"

namespace containers {
namespace {

namespace sz = platform::sevenzip;

constexpr size_t kMaxPages = 10000;
// Side files, nested archives and whatever else a comic carries beside its pages: an archive of
// countless such files writes no more than these.
constexpr size_t kMaxOtherFiles = 1000;

std::string PlaceOf(const std::string& storedName) {
  return modArchiveNames::ExtractedFileName(storedName);
}

// The bytes of the files from `from` on that fit in `most`, and at least the first.
uint64_t RunBytes(const SevenZipDocument& document, size_t from, uint64_t most) {
  uint64_t bytes = 0;
  for (size_t number = from; number < document.entries.size(); ++number) {
    const uint64_t size = document.entries[number].size;
    if (number > from && size > most - std::min(most, bytes)) break;
    bytes += size;
  }
  return bytes;
}

}  // namespace

platform::unpack::FileCaps SevenZipFiles() {
  return {kMaxPages, kMaxOtherFiles, modArchiveNames::PageExtensions()};
}

sz::Outcome ListDocument(SevenZipDocument& document, std::string& failure) {
  const sz::Outcome outcome = document.program.empty()
                                  ? sz::ListWithLibrary(document.archive, document.entries, failure, SevenZipFiles())
                                  : sz::ListWithProgram(document.program, document.archive, document.password,
                                                        document.entries, failure, SevenZipFiles());
  document.places.clear();
  for (const sz::Entry& entry : document.entries) document.places.push_back(PlaceOf(entry.name));
  return outcome;
}

sz::Outcome UnpackFrom(const SevenZipDocument& document, size_t from, std::string& failure) {
  failure.clear();
  if (from >= document.entries.size()) return sz::Outcome::Done;
  ArchiveWrite write(document.archive, document.folder);
  const uint64_t budget = BudgetOf(document.archive, document.folder).budgetBytes;
  // A page asked for brings the pages after it, so a solid archive is not decompressed from its
  // start for each of them; half the budget leaves the pages read last in place.
  const bool listing = from == 0;
  const uint64_t least = listing ? 0 : document.entries[from].size;
  const std::optional<uint64_t> room = write.ClaimRun(least, RunBytes(document, from, listing ? budget : budget / 2));
  if (!room) return sz::Outcome::Done;
  const sz::Run run{from, *room, platform::kFreeSpaceFloor};
  if (document.program.empty())
    return sz::UnpackWithLibrary(document.archive, document.folder, PlaceOf, run, failure, SevenZipFiles());
  return sz::UnpackWithProgram(document.program, document.archive, document.folder, document.password, PlaceOf,
                               document.entries, run, failure);
}

size_t NumberOfPlace(const SevenZipDocument& document, const std::string& place) {
  // A later file of the same place is the one that stays.
  const auto found = std::find(document.places.rbegin(), document.places.rend(), place);
  return found == document.places.rend() ? document.entries.size()
                                         : static_cast<size_t>(document.places.rend() - found - 1);
}

}  // namespace containers
