#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/archivers/RarCore.h"
#include "platform/programs/WriteBudget.h"

// The whole unpacking of 7z and tar archives through libarchive, in the helper program. Each
// regular file is written as STAGE/<its number among the written files>, so no stored name ever
// becomes a path here; the viewer places the files under their own names afterwards.
namespace platform::unpack {

// Not a code of the RAR reader: unpacking stopped before an entry that would leave less free
// space than asked.
inline constexpr int kNoRoom = 28;
// Nor this: the next entry would take the written files past the run's byte budget.
inline constexpr int kOverBudget = 29;

// Which files one unpacking writes: those named like a page (their extension, in lower case,
// among `pageExtensions`) up to `maxPages`, any other up to `maxOtherFiles`. The rest are left
// out unread; once both counts are full, nothing more is read.
struct FileCaps {
  size_t maxPages = SIZE_MAX;
  size_t maxOtherFiles = SIZE_MAX;
  std::vector<std::string> pageExtensions;
};

// What one unpacking may write: each entry (a larger one is left out unread, one that holds more
// than it declared is bad data), all of them together, the free space it must leave, and which
// files.
struct UnpackCaps {
  uint64_t maxEntryBytes = 0;
  uint64_t budgetBytes = 0;
  uint64_t reserveBytes = 0;
  FileCaps files;
};

// The extensions as the helper takes them, joined by commas, and back.
inline std::string JoinExtensions(const std::vector<std::string>& extensions) {
  std::string joined;
  for (const std::string& extension : extensions) joined += (joined.empty() ? "" : ",") + extension;
  return joined;
}
inline std::vector<std::string> SplitExtensions(const std::string& joined) {
  std::vector<std::string> extensions;
  for (size_t start = 0; start < joined.size();) {
    size_t comma = joined.find(',', start);
    if (comma == std::string::npos) comma = joined.size();
    if (comma > start) extensions.push_back(joined.substr(start, comma - start));
    start = comma + 1;
  }
  return extensions;
}

// The written files in order (name and size), and what ended the run: kEndOfArchive, kBadData
// (the files before the damage stay), kOpenError, kNoRoom, kOverBudget, or kPasswordNeeded when
// the library met encryption or a method it lacks, which `headersEncrypted` also marks.
rar::CoreListing UnpackArchive(const std::string& path, const std::string& stage, const UnpackCaps& caps);

}  // namespace platform::unpack
