#include "containers/SevenZipReading.h"

#include <algorithm>
#include <filesystem>

#include "containers/ArchiveBudget.h"
#include "containers/modArchiveNames.h"

namespace containers {
namespace {

namespace fs = std::filesystem;
namespace sz = platform::sevenzip;

constexpr size_t kMaxPages = 10000;
// Side files, nested archives and whatever else a comic carries beside its pages: an archive of
// countless such files writes no more than these.
constexpr size_t kMaxOtherFiles = 1000;

std::string PlaceOf(const std::string& storedName) {
  return modArchiveNames::ExtractedFileName(storedName);
}

// The files a run unpacks with file `from`: those next to it the way the reader reads (after it,
// or before it) that are not in the folder yet, as far as `most` bytes take them, and at least the
// file itself. A run is one pass through the archive, so it is contiguous.
struct Span {
  size_t first = 0, last = 0;
  uint64_t bytes = 0;
};

bool InFolder(const SevenZipDocument& document, size_t number) {
  std::error_code error;
  return !document.places[number].empty() &&
         fs::is_regular_file(fs::symlink_status(document.folder + "/" + document.places[number], error));
}

Span RunSpan(const SevenZipDocument& document, size_t from, bool backward, uint64_t most) {
  Span span{from, from, document.entries[from].size};
  const auto fits = [&](size_t number) {
    return !InFolder(document, number) && document.entries[number].size <= most - std::min(most, span.bytes);
  };
  if (backward) {
    for (; span.first > 0 && fits(span.first - 1); --span.first) span.bytes += document.entries[span.first - 1].size;
  } else {
    for (; span.last + 1 < document.entries.size() && fits(span.last + 1); ++span.last)
      span.bytes += document.entries[span.last + 1].size;
  }
  return span;
}

// A backward run given less room than it wanted starts later: it must still reach its file.
void FitBackwardRun(const SevenZipDocument& document, Span& span, uint64_t room) {
  while (span.bytes > room && span.first < span.last) span.bytes -= document.entries[span.first++].size;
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

sz::Outcome UnpackFrom(const SevenZipDocument& document, size_t from, bool backward, std::string& failure) {
  failure.clear();
  if (from >= document.entries.size()) return sz::Outcome::Done;
  ArchiveWrite write(document.archive, document.folder);
  const uint64_t budget = BudgetOf(document.archive, document.folder).budgetBytes;
  // A page asked for brings the pages next to it, so a solid archive is not decompressed from its
  // start for each of them; half the budget leaves the pages read last in place.
  const bool listing = from == 0 && !CurrentPageRequest().asked;
  Span span = RunSpan(document, from, backward && !listing, listing ? budget : budget / 2);
  const uint64_t least = listing ? 0 : document.entries[from].size;
  const std::optional<uint64_t> room = write.ClaimRun(least, span.bytes);
  if (!room || *room == 0) return sz::Outcome::Done;
  if (backward) FitBackwardRun(document, span, *room);
  const sz::Run run{span.first, backward ? span.bytes : *room, write.KeptFreeBytes()};
  const sz::Outcome outcome =
      document.program.empty()
          ? sz::UnpackWithLibrary(document.archive, document.folder, PlaceOf, run, failure, SevenZipFiles())
          : sz::UnpackWithProgram(document.program, document.archive, document.folder, document.password, PlaceOf,
                                  document.entries, run, failure);
  if (outcome != sz::Outcome::NoRoom) return outcome;
  write.NoteDiskFull(least);
  // What the listing could not unpack ahead is unpacked when it is read.
  return listing ? sz::Outcome::Done : outcome;
}

size_t NumberOfPlace(const SevenZipDocument& document, const std::string& place) {
  // A later file of the same place is the one that stays.
  const auto found = std::find(document.places.rbegin(), document.places.rend(), place);
  return found == document.places.rend() ? document.entries.size()
                                         : static_cast<size_t>(document.places.rend() - found - 1);
}

}  // namespace containers
