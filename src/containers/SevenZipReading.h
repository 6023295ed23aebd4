#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "containers/ArchiveBudget.h"
#include "platform/archivers/SevenZipArchive.h"

// The 7z or tar archive the viewer reads: its files as listed, the road that reads them (the
// library, or 7zz with a password), and the runs that unpack them into the work folder within
// the archive's disk budget (ArchiveBudget.h). A listing unpacks what the budget holds from the
// first file on; a page not in the folder is unpacked with the files after it in one pass, the
// pages read longest ago making room. A run goes on while the reader reads: each file lands in the
// folder as soon as it is whole, a file asked for is waited for until it lands, and the run ends
// with its program, with the document, or when a file it does not take is asked for.
namespace containers {

// A run of the document's files under way (or ended), with its claim on the budget.
struct DocumentRun;

struct SevenZipDocument {
  std::string archive;
  std::string folder;   // the work folder, without its "/"
  std::string program;  // 7zz, when it is the road
  std::string password;
  std::vector<platform::sevenzip::Entry> entries;
  // Each entry's page name, its path in the archive; "" for one left out (a later file of a place:
  // FirstOfEachPlace).
  std::vector<std::string> names;
  // Each entry's path in the folder: its name, but for a file named like a folder of the archive
  // (PlacesInFolder).
  std::vector<std::string> places;
  std::shared_ptr<DocumentRun> run;  // the last run started, shared with the waits for its files
  // A run a limit stopped: the first file it left unplaced, and the limit in words. No run starts
  // again for that file or a later one, which would do the same work and meet the same limit.
  size_t stoppedFrom = SIZE_MAX;
  std::string stoppedLimit;
};

// The files 7z and tar listings take: the pages the viewer lists at most, and so many others.
platform::unpack::FileCaps SevenZipFiles();

// Lists the document's archive by its road into `entries` and `places`.
platform::sevenzip::Outcome ListDocument(SevenZipDocument& document, std::string& failure);

// The library gives names in Unicode's composed form, so a "é" stored as one letter and one
// stored as "e" and an accent come out alike: whether two listed files have one name beyond ASCII,
// which 7zz, listing names as stored, may tell apart.
bool NamesMayHaveBeenMadeAlike(const SevenZipDocument& document);

// Starts the listing's run: as much as the budget has room for from the first file on, maybe
// nothing; it waits until the first file landed or the run ended. Running out of room is no
// failure: the rest is unpacked as it is read.
platform::sevenzip::Outcome UnpackListed(SevenZipDocument& document, std::string& failure);

// Brings file number `from` into the folder. A run under way that takes it is waited for until it
// lands. Otherwise that run is stopped (what landed stays), except for a page read ahead
// (PageRequest::ahead), which is left to its show (PagesLeftToShow counts it); and the run of the
// file starts: at least that file, and those next to it that are not in the folder yet the way the
// reader goes (after it, before it, or after a jump on both sides), up to half the budget. Done
// also when the budget had no room for the file (it is then not in the folder, and RefusedClaims
// counts it); NoRoom when the file system had none (counted too). A run a limit stopped is Stopped
// with `failure` the words to show (which limit, which page), and so is every later file asked for
// in the document (SevenZipDocument::stoppedFrom); a page read ahead is then left to its show.
// A file larger than an entry may be is in no run: it is refused as one the budget has no room for.
platform::sevenzip::Outcome UnpackFrom(SevenZipDocument& document, size_t from, ReadingWay way, std::string& failure);

// Places the files the run wrote whole since the last look, and ends it once its program did (its
// claim then goes); whether it runs.
bool PollRun(SevenZipDocument& document);
// Stops the run under way; what landed stays.
void StopRun(SevenZipDocument& document);

// The number of the file of page name `name`, or the number of entries when none is.
size_t NumberOfName(const SevenZipDocument& document, const std::string& name);

}  // namespace containers
