#include "containers/SevenZipReading.h"

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <unordered_set>

#include "containers/ArchiveBudget.h"
#include "containers/modArchiveNames.h"
#include "platform/archivers/RarArchive.h"

namespace containers {
namespace {

namespace fs = std::filesystem;
namespace sz = platform::sevenzip;

constexpr size_t kMaxPages = 10000;
// Side files, nested archives and whatever else a comic carries beside its pages: an archive of
// countless such files writes no more than these.
constexpr size_t kMaxOtherFiles = 1000;

std::string NameOf(const std::string& storedName) {
  return modArchiveNames::ExtractedFileName(storedName);
}

// A run places file `number` at the place the listing gave it, if it is the file listed there.
sz::PlaceFn ListedPlaces(const SevenZipDocument& document) {
  return [names = document.names, places = document.places](size_t number, const std::string& storedName) {
    return number < places.size() && NameOf(storedName) == names[number] ? places[number] : std::string();
  };
}

// The files a run unpacks with file `from`: those next to it that are not in the folder yet, as far
// as `before` bytes on disk take them back and `after` bytes on, and at least the file itself. A
// run is one pass through the archive, so it is contiguous; a solid archive is decompressed from
// its start to the run's end whatever the run's start, so the pages before a page come almost free.
struct Span {
  size_t first = 0, last = 0;
  uint64_t bytes = 0;
};

bool InFolder(const SevenZipDocument& document, size_t number) {
  std::error_code error;
  return !document.places[number].empty() &&
         fs::is_regular_file(fs::symlink_status(document.folder + "/" + document.places[number], error));
}

// What file `number` is reckoned to take on disk once unpacked.
uint64_t OnDisk(const SevenZipDocument& document, size_t number) {
  return platform::DiskBytesFor(document.entries[number].size);
}

Span RunSpan(const SevenZipDocument& document, size_t from, uint64_t before, uint64_t after) {
  // A page larger than an entry may be is in no run: it is refused when it is asked for.
  const uint64_t cap = platform::rar::CurrentRunSettings().maxEntryBytes;
  if (document.entries[from].size > cap) return Span{from, from, 0};
  Span span{from, from, OnDisk(document, from)};
  uint64_t took = 0;
  const auto fits = [&](size_t number, uint64_t most) {
    return !InFolder(document, number) && document.entries[number].size <= cap &&
           OnDisk(document, number) <= most - std::min(most, took);
  };
  for (; span.first > 0 && fits(span.first - 1, before); --span.first) took += OnDisk(document, span.first - 1);
  span.bytes += took;
  took = 0;
  for (; span.last + 1 < document.entries.size() && fits(span.last + 1, after); ++span.last)
    took += OnDisk(document, span.last + 1);
  span.bytes += took;
  return span;
}

// A run given less room than it wanted starts later (it must still reach its file) and ends where
// its room does.
uint64_t FitRun(const SevenZipDocument& document, Span& span, size_t from, uint64_t room) {
  while (span.bytes > room && span.first < from) span.bytes -= OnDisk(document, span.first++);
  return std::min(span.bytes, room);
}

}  // namespace

// The run of one stretch of files, `first` to `last` by number, its claim held while it runs.
struct DocumentRun {
  struct Stretch {
    size_t first = 0, last = 0;
  };

  DocumentRun(ArchiveWrite write, std::unique_ptr<sz::UnpackRun> unpack, Stretch files)
      : write(std::move(write)), unpack(std::move(unpack)), files(files) {}
  bool Takes(size_t number) const {
    return unpack->Running() && number >= files.first && number <= files.last && !unpack->Reached(number);
  }
  // Its claim holds what it has yet to write.
  bool Poll() {
    const bool running = unpack->Poll();
    write.Counted(unpack->PlacedBytes() - counted);
    counted = unpack->PlacedBytes();
    if (!running) write.EndClaim();
    return running;
  }

  ArchiveWrite write;
  std::unique_ptr<sz::UnpackRun> unpack;
  Stretch files;
  uint64_t counted = 0;
};

namespace {

// A run a limit stopped leaves the files it did not place to no later run.
void NoteStop(SevenZipDocument& document, const DocumentRun& run) {
  if (run.unpack->Running() || run.unpack->Result() != sz::Outcome::Stopped || run.unpack->LimitMet().empty()) return;
  for (size_t number = run.files.first; number <= run.files.last && number < document.entries.size(); ++number) {
    if (document.places[number].empty() || InFolder(document, number)) continue;
    document.stoppedFrom = std::min(document.stoppedFrom, number);
    document.stoppedLimit = run.unpack->LimitMet();
    return;
  }
}

// A file at or after one a limit stopped a run at: Stopped, as that run was. A page read ahead is
// left to its show, which tells it.
sz::Outcome AsStopped(const SevenZipDocument& document, size_t number, std::string& failure) {
  failure = platform::rar::StoppedText(document.archive, "page " + document.names[number], document.stoppedLimit);
  if (CurrentPageRequest().ahead) NotePageLeftToShow();
  return sz::Outcome::Stopped;
}

// Waits while `run` goes on until it is done with file `number`: Done once the file is in the folder
// (or the run left it out, or was stopped), otherwise how the run ended.
sz::Outcome WaitFor(SevenZipDocument& document, const std::shared_ptr<DocumentRun>& run, size_t number,
                    std::string& failure) {
  // Taken before the wait: the events it lets run may list another archive into the document.
  const std::string page = document.names[number];
  const std::string file = document.folder + "/" + document.places[number];
  const uint64_t bytes = document.entries[number].size;
  run->unpack->WaitUntil([&] { return run->unpack->Reached(number); });
  run->Poll();
  std::error_code error;
  if (fs::is_regular_file(fs::symlink_status(file, error)) || run->unpack->Running()) return sz::Outcome::Done;
  const sz::Outcome outcome = run->unpack->Result();
  failure = run->unpack->Failure();
  NoteStop(document, *run);
  if (outcome == sz::Outcome::Stopped) {
    if (number >= document.stoppedFrom) return AsStopped(document, number, failure);
    failure = platform::rar::StoppedText(document.archive, "page " + page, run->unpack->LimitMet());
  }
  if (outcome == sz::Outcome::NoRoom) run->write.NoteDiskFull(bytes);
  return outcome;
}

// Starts the run of `span` within the room the budget gives it, at least what the file `from` (of
// `least` bytes) takes, and waits for the file.
sz::Outcome StartRun(SevenZipDocument& document, size_t from, Span span, uint64_t least, std::string& failure) {
  ArchiveWrite write(document.archive, document.folder);
  const std::optional<uint64_t> room = write.ClaimRun(least, span.bytes);
  if (!room || *room == 0) return sz::Outcome::Done;
  const sz::Run run{span.first, FitRun(document, span, from, *room), write.KeptFreeBytes()};
  std::unique_ptr<sz::UnpackRun> unpack =
      document.program.empty()
          ? sz::StartWithLibrary(document.archive, document.folder, ListedPlaces(document), run, SevenZipFiles())
          : sz::StartWithProgram(document.program, document.archive, document.folder, document.password,
                                 ListedPlaces(document), document.entries, run);
  const std::vector<size_t> files = sz::RunFiles(document.entries, run);
  const DocumentRun::Stretch stretch{run.from, files.empty() ? run.from : files.back()};
  document.run = std::make_shared<DocumentRun>(std::move(write), std::move(unpack), stretch);
  return WaitFor(document, document.run, from, failure);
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
  document.names.clear();
  document.stoppedFrom = SIZE_MAX;
  modArchiveNames::FirstOfEachPlace places;
  for (const sz::Entry& entry : document.entries)
    document.names.push_back(places.Take(entry.name) ? NameOf(entry.name) : std::string());
  document.places = modArchiveNames::PlacesInFolder(document.names);
  return outcome;
}

bool NamesMayHaveBeenMadeAlike(const SevenZipDocument& document) {
  std::unordered_set<std::string_view> names;
  for (const sz::Entry& entry : document.entries) {
    const bool ascii =
        std::all_of(entry.name.begin(), entry.name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (!ascii && !names.insert(entry.name).second) return true;
  }
  return false;
}

sz::Outcome UnpackListed(SevenZipDocument& document, std::string& failure) {
  failure.clear();
  if (document.entries.empty()) return sz::Outcome::Done;
  const uint64_t budget = BudgetOf(document.archive, document.folder).budgetBytes;
  const sz::Outcome outcome = StartRun(document, 0, RunSpan(document, 0, 0, budget), 0, failure);
  // What the listing could not unpack ahead is unpacked when it is read.
  return outcome == sz::Outcome::NoRoom ? sz::Outcome::Done : outcome;
}

sz::Outcome UnpackFrom(SevenZipDocument& document, size_t from, ReadingWay way, std::string& failure) {
  failure.clear();
  if (from >= document.entries.size()) return sz::Outcome::Done;
  const bool running = PollRun(document);
  if (InFolder(document, from)) return sz::Outcome::Done;
  if (running && document.run->Takes(from)) return WaitFor(document, document.run, from, failure);
  if (from >= document.stoppedFrom) return AsStopped(document, from, failure);
  if (running) {
    // The run goes on for the pages the reader goes through: a page read ahead waits for its show.
    if (CurrentPageRequest().ahead) {
      NotePageLeftToShow();
      return sz::Outcome::Done;
    }
    StopRun(document);
  }
  // A page brings the pages next to it, so a solid archive is not decompressed from its start for
  // each of them; half the budget leaves the pages read last in place.
  const uint64_t half = BudgetOf(document.archive, document.folder).budgetBytes / 2;
  const Span span = way == ReadingWay::Forward    ? RunSpan(document, from, 0, half)
                    : way == ReadingWay::Backward ? RunSpan(document, from, half, 0)
                                                  : RunSpan(document, from, half / 2, half / 2);
  return StartRun(document, from, span, document.entries[from].size, failure);
}

bool PollRun(SevenZipDocument& document) {
  if (!document.run) return false;
  const bool running = document.run->Poll();
  NoteStop(document, *document.run);
  return running;
}

void StopRun(SevenZipDocument& document) {
  if (!document.run) return;
  document.run->unpack->Stop();
  document.run->Poll();
}

size_t NumberOfName(const SevenZipDocument& document, const std::string& name) {
  const auto found =
      name.empty() ? document.names.end() : std::find(document.names.begin(), document.names.end(), name);
  return static_cast<size_t>(found - document.names.begin());
}

}  // namespace containers
