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

// The files a run unpacks with file `from`: those next to it that are not in the folder yet, as far
// as `before` bytes take them back and `after` bytes on, and at least the file itself. A run is one
// pass through the archive, so it is contiguous; a solid archive is decompressed from its start to
// the run's end whatever the run's start, so the pages before a page come almost free.
struct Span {
  size_t first = 0, last = 0;
  uint64_t bytes = 0;
};

bool InFolder(const SevenZipDocument& document, size_t number) {
  std::error_code error;
  return !document.places[number].empty() &&
         fs::is_regular_file(fs::symlink_status(document.folder + "/" + document.places[number], error));
}

Span RunSpan(const SevenZipDocument& document, size_t from, uint64_t before, uint64_t after) {
  Span span{from, from, document.entries[from].size};
  uint64_t took = 0;
  const auto fits = [&](size_t number, uint64_t most) {
    return !InFolder(document, number) && document.entries[number].size <= most - std::min(most, took);
  };
  for (; span.first > 0 && fits(span.first - 1, before); --span.first) took += document.entries[span.first - 1].size;
  span.bytes += took;
  took = 0;
  for (; span.last + 1 < document.entries.size() && fits(span.last + 1, after); ++span.last)
    took += document.entries[span.last + 1].size;
  span.bytes += took;
  return span;
}

// A run given less room than it wanted starts later (it must still reach its file) and ends where
// its room does.
uint64_t FitRun(const SevenZipDocument& document, Span& span, size_t from, uint64_t room) {
  while (span.bytes > room && span.first < from) span.bytes -= document.entries[span.first++].size;
  return std::min(span.bytes, room);
}

// Unpacks `span` within the room the budget gives it, at least `least` bytes (the file `from`).
sz::Outcome Unpack(const SevenZipDocument& document, size_t from, Span span, uint64_t least, std::string& failure) {
  ArchiveWrite write(document.archive, document.folder);
  const std::optional<uint64_t> room = write.ClaimRun(least, span.bytes);
  if (!room || *room == 0) return sz::Outcome::Done;
  const sz::Run run{span.first, FitRun(document, span, from, *room), write.KeptFreeBytes()};
  const sz::Outcome outcome =
      document.program.empty()
          ? sz::UnpackWithLibrary(document.archive, document.folder, PlaceOf, run, failure, SevenZipFiles())
          : sz::UnpackWithProgram(document.program, document.archive, document.folder, document.password, PlaceOf,
                                  document.entries, run, failure);
  if (outcome == sz::Outcome::NoRoom) write.NoteDiskFull(least);
  return outcome;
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

sz::Outcome UnpackListed(const SevenZipDocument& document, std::string& failure) {
  failure.clear();
  if (document.entries.empty()) return sz::Outcome::Done;
  const uint64_t budget = BudgetOf(document.archive, document.folder).budgetBytes;
  const sz::Outcome outcome = Unpack(document, 0, RunSpan(document, 0, 0, budget), 0, failure);
  // What the listing could not unpack ahead is unpacked when it is read.
  return outcome == sz::Outcome::NoRoom ? sz::Outcome::Done : outcome;
}

sz::Outcome UnpackFrom(const SevenZipDocument& document, size_t from, ReadingWay way, std::string& failure) {
  failure.clear();
  if (from >= document.entries.size()) return sz::Outcome::Done;
  // A page brings the pages next to it, so a solid archive is not decompressed from its start for
  // each of them; half the budget leaves the pages read last in place.
  const uint64_t half = BudgetOf(document.archive, document.folder).budgetBytes / 2;
  const Span span = way == ReadingWay::Forward    ? RunSpan(document, from, 0, half)
                    : way == ReadingWay::Backward ? RunSpan(document, from, half, 0)
                                                  : RunSpan(document, from, half / 2, half / 2);
  return Unpack(document, from, span, document.entries[from].size, failure);
}

size_t NumberOfPlace(const SevenZipDocument& document, const std::string& place) {
  // A later file of the same place is the one that stays.
  const auto found = std::find(document.places.rbegin(), document.places.rend(), place);
  return found == document.places.rend() ? document.entries.size()
                                         : static_cast<size_t>(document.places.rend() - found - 1);
}

}  // namespace containers
