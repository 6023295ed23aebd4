#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "containers/ArchiveBudget.h"
#include "platform/archivers/SevenZipArchive.h"

// The 7z or tar archive the viewer reads: its files as listed, the road that reads them (the
// library, or 7zz with a password), and the runs that unpack them into the work folder within
// the archive's disk budget (ArchiveBudget.h). A listing unpacks what the budget holds from the
// first file on; a page not in the folder is unpacked with the files after it in one pass, the
// pages read longest ago making room.
namespace containers {

struct SevenZipDocument {
  std::string archive;
  std::string folder;   // the work folder, without its "/"
  std::string program;  // 7zz, when it is the road
  std::string password;
  std::vector<platform::sevenzip::Entry> entries;
  std::vector<std::string> places;  // each entry's path in the folder; "" for one left out
};

// The files 7z and tar listings take: the pages the viewer lists at most, and so many others.
platform::unpack::FileCaps SevenZipFiles();

// Lists the document's archive by its road into `entries` and `places`.
platform::sevenzip::Outcome ListDocument(SevenZipDocument& document, std::string& failure);

// The listing's run: as much as the budget has room for from the first file on, maybe nothing.
// Running out of room is no failure: the rest is unpacked as it is read.
platform::sevenzip::Outcome UnpackListed(const SevenZipDocument& document, std::string& failure);

// Unpacks the run of file number `from`: at least that file, and those next to it that are not in
// the folder yet the way the reader goes (after it, before it, or after a jump on both sides), up
// to half the budget. Done also when the budget had no room for the file (it is then not in the
// folder, and RefusedClaims counts it); NoRoom when the file system had none (counted too).
platform::sevenzip::Outcome UnpackFrom(const SevenZipDocument& document, size_t from, ReadingWay way,
                                       std::string& failure);

// The number of the file placed at `place`, or the number of entries when none is.
size_t NumberOfPlace(const SevenZipDocument& document, const std::string& place);

}  // namespace containers
