#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/archivers/UnpackCore.h"

// 7z and tar archives unpacked whole into a work folder: libarchive in the helper program
// (bounded like every libarchive run, see RarArchive.h), and 7zz for what the library cannot
// read. Nothing is written outside the folder, and only regular files and folders are left in it.
namespace platform::sevenzip {

enum class Outcome {
  Done,           // every entry read
  Damaged,        // a damaged archive (or one needing more memory than the helper's limit); the
                  // files before the damage are there
  Unreadable,     // encryption or a method the library lacks
  Stopped,        // the helper passed its time limit or crashed
  NoRoom,         // stopped before an entry that would leave too little free space (7zz: not
                  // started, or stopped, when too little was free)
  WrongPassword,  // 7zz: the password did not fit (or none was given)
  Failed,         // could not run at all; `failure` is the text to show
};

// Maps a stored name to a path relative to the folder; "" leaves the entry out.
using PlaceFn = std::function<std::string(const std::string& storedName)>;

// Unpacks `archive` into `folder` (which exists) through the helper; a later entry of the same
// place replaces an earlier one. No entry larger than the run settings' `maxEntryBytes` is
// written, nor more in all than the archive's budget with that entry as its page
// (ArchiveBudgetBytes: Damaged), nor other files than `files` lets through (the rest are left
// out: Done).
Outcome UnpackWithLibrary(const std::string& archive, const std::string& folder, const PlaceFn& place,
                          uint64_t reserveBytes, std::string& failure, const unpack::FileCaps& files = {});

// Runs `program` (7zz) as `x -y -bd -oFOLDER -- ARCHIVE` with `password` on its standard input
// (none: an empty input), under the limits of BoundedProgram::SevenZip (ProgramLimits.h), then
// removes anything but regular files and folders from the folder. Damaged when it is stopped
// past its limits or fails. NoRoom when less than `reserveBytes` is free in the folder's file
// system before it starts, or once it made it so (it is stopped then). It cannot choose its files:
// once the folder holds more than `files` lets through of both kinds together it is stopped, and
// what it wrote is kept (Done).
Outcome UnpackWithProgram(const std::string& program, const std::string& archive, const std::string& folder,
                          const std::string& password, uint64_t reserveBytes, std::string& failure,
                          const unpack::FileCaps& files = {});

}  // namespace platform::sevenzip
