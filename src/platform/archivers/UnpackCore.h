#pragma once

#include <sys/statvfs.h>

#include <cstdint>
#include <string>

#include "platform/archivers/RarCore.h"

// The whole unpacking of 7z and tar archives through libarchive, in the helper program. Each
// regular file is written as STAGE/<its number among the written files>, so no stored name ever
// becomes a path here; the viewer places the files under their own names afterwards.
namespace platform::unpack {

// Not a code of the RAR reader: unpacking stopped before an entry that would leave less free
// space than asked.
inline constexpr int kNoRoom = 28;
// Nor this: the next entry would take the written files past the run's byte budget.
inline constexpr int kOverBudget = 29;

// What one unpacking may write: each entry (a larger one is left out unread, one that holds more
// than it declared is bad data), all of them together, and the free space it must leave.
struct UnpackCaps {
  uint64_t maxEntryBytes = 0;
  uint64_t budgetBytes = 0;
  uint64_t reserveBytes = 0;
};

// Whether `bytes` more can be written in the file system of `folder` and leave `reserveBytes` free.
inline bool RoomFor(const std::string& folder, uint64_t bytes, uint64_t reserveBytes) {
  struct statvfs status {};
  if (statvfs(folder.c_str(), &status) != 0) return false;
  const uint64_t free = static_cast<uint64_t>(status.f_bavail) * status.f_frsize;
  return free >= reserveBytes && free - reserveBytes >= bytes;
}

// The written files in order (name and size), and what ended the run: kEndOfArchive, kBadData
// (the files before the damage stay), kOpenError, kNoRoom, kOverBudget, or kPasswordNeeded when
// the library met encryption or a method it lacks, which `headersEncrypted` also marks.
rar::CoreListing UnpackArchive(const std::string& path, const std::string& stage, const UnpackCaps& caps);

}  // namespace platform::unpack
