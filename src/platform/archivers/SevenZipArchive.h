#pragma once

#include <cstdint>
#include <functional>
#include <string>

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

// The free space an unpacking leaves in the temporary file system.
inline constexpr uint64_t kReservedBytes = 256ull << 20;

// Maps a stored name to a path relative to the folder; "" leaves the entry out.
using PlaceFn = std::function<std::string(const std::string& storedName)>;

// Unpacks `archive` into `folder` (which exists) through the helper; a later entry of the same
// place replaces an earlier one. No entry larger than the run settings' `maxEntryBytes` is
// written, nor more in all than kArchiveBudgetFactor times the archive and one such entry
// (Damaged).
Outcome UnpackWithLibrary(const std::string& archive, const std::string& folder, const PlaceFn& place,
                          uint64_t reserveBytes, std::string& failure);

// Runs `program` (7zz) as `x -y -bd -oFOLDER -- ARCHIVE` with `password` on its standard input
// (none: an empty input), under the limits of BoundedProgram::SevenZip (ProgramLimits.h), then
// removes anything but regular files and folders from the folder. Damaged when it is stopped
// past its limits or fails. NoRoom when less than `reserveBytes` is free in the folder's file
// system before it starts, or once it made it so (it is stopped then).
Outcome UnpackWithProgram(const std::string& program, const std::string& archive, const std::string& folder,
                          const std::string& password, uint64_t reserveBytes, std::string& failure);

}  // namespace platform::sevenzip
