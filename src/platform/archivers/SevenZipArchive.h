#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/archivers/UnpackCore.h"

// 7z and tar archives read a run of files at a time into a work folder: libarchive in the helper
// program (bounded like every libarchive run, see RarArchive.h), and 7zz for what the library
// cannot read. The files that count (unpack::FileCounter) are listed first, nothing unpacked; a
// run then unpacks them from one number on, in the archive's order, in one pass (a solid archive
// or a compressed tar is decompressed once for the whole run), up to a budget. Nothing is written
// outside the folder, only the run's files, and only regular files and folders are left in it.
namespace platform::sevenzip {

enum class Outcome {
  Done,           // every file listed, or the run unpacked as far as its budget goes
  Damaged,        // a damaged archive (or one needing more memory than the helper's limit); the
                  // files of the run before the damage are there
  Unreadable,     // encryption or a method the library lacks
  Stopped,        // the helper passed its time limit or crashed
  NoRoom,         // stopped before a file that would leave too little free space (7zz: not
                  // started, or stopped, when too little was free)
  WrongPassword,  // 7zz: the password did not fit (or none was given)
  Failed,         // could not run at all; `failure` is the text to show
};

// A file that counts: its stored name and size. Its number is its place in the listing.
struct Entry {
  std::string name;
  uint64_t size = 0;
};

// Maps a stored name to a path relative to the folder; "" leaves the file out.
using PlaceFn = std::function<std::string(const std::string& storedName)>;

// One run: the files from number `from` on, until the next would take the written files past
// `budgetBytes`; none is written when less than `reserveBytes` would stay free.
struct Run {
  size_t from = 0;
  uint64_t budgetBytes = 0;
  uint64_t reserveBytes = 0;
};

// The files of `archive` that count (no file larger than the run settings' `maxEntryBytes`), in
// order, through the helper. Unreadable when the library cannot read the headers.
Outcome ListWithLibrary(const std::string& archive, std::vector<Entry>& entries, std::string& failure,
                        const unpack::FileCaps& files = {});

// The same through `program` (7zz) as `l -slt -ba -- ARCHIVE`, `password` on its standard input
// (none: an empty input), under the limits of BoundedProgram::SevenZip (ProgramLimits.h).
Outcome ListWithProgram(const std::string& program, const std::string& archive, const std::string& password,
                        std::vector<Entry>& entries, std::string& failure, const unpack::FileCaps& files = {});

// Unpacks the run into `folder` (which exists) through the helper; a later file of the same place
// replaces an earlier one. `placed` gets the places written. A run that ends at its budget is
// Done.
Outcome UnpackWithLibrary(const std::string& archive, const std::string& folder, const PlaceFn& place, const Run& run,
                          std::string& failure, const unpack::FileCaps& files = {},
                          std::vector<std::string>* placed = nullptr);

// Unpacks the run through `program` (7zz) with `password`: the files of `entries` (its own
// listing) from `from` on that fit the budget are named in a list file, and it is run as
// `x -y -bd -spd -scsUTF-8 -i@LIST -oOUTPUT -- ARCHIVE` under the limits of BoundedProgram::SevenZip,
// the list and the output folder both inside a stage beside the folder; the files of the run are
// then placed. So it writes no other file, and no more than the budget (past it, or past its
// time, it is stopped: Damaged).
// NoRoom when less than the reserve is free before it starts, or once it made it so. Only files
// of their listed size are placed.
Outcome UnpackWithProgram(const std::string& program, const std::string& archive, const std::string& folder,
                          const std::string& password, const PlaceFn& place, const std::vector<Entry>& entries,
                          const Run& run, std::string& failure, std::vector<std::string>* placed = nullptr);

// A run unpacks into a stage beside the folder, named after it: the folder's name, ".stage-" and
// six letters or digits, a folder of ours closed to others. Older versions left 7zz's list of
// names beside the stage, under its name and ".list", where such a list of an ended run may
// still lie. Of a name in the folder's parent: the name of the folder whose stage (or stage's
// list) it is; none for any other name.
struct StageName {
  std::string_view folder;
  bool list = false;  // the list file, not the stage
};
std::optional<StageName> StageNameOf(std::string_view name);

// The files of `entries` a run from `run.from` takes within its budget, by number.
std::vector<size_t> RunFiles(const std::vector<Entry>& entries, const Run& run);

// 7zz's `l -slt` listing: its files (neither folders nor links), in order.
std::vector<Entry> ParseProgramListing(const std::string& output);

}  // namespace platform::sevenzip
