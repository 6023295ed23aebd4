#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/archivers/RarCore.h"
#include "platform/programs/DiskBudget.h"

// The reading of 7z and tar archives through libarchive, in the helper program: the files an
// archive holds, and the unpacking of a run of them. Each file is written as STAGE/<its number
// among the written files>, so no stored name ever becomes a path here; the viewer places the
// files under their own names as they are written.
namespace platform::unpack {

// Not a code of the RAR reader: unpacking stopped before an entry that would leave less free
// space than asked.
inline constexpr int kNoRoom = 28;
// Nor this: the next entry would take the written files past the run's byte budget.
inline constexpr int kOverBudget = 29;

// Which files count: those named like a page (their extension, in lower case, among
// `pageExtensions`) up to `maxPages`, any other up to `maxOtherFiles`. The rest are left out
// unread; once both counts are full, nothing more is read.
struct FileCaps {
  size_t maxPages = SIZE_MAX;
  size_t maxOtherFiles = SIZE_MAX;
  std::vector<std::string> pageExtensions;
};

// What one unpacking may write: each entry (a larger one is left out unread, one that holds more
// than it declared is bad data), all of them together on disk (the run ends before the first file
// that does not fit, reckoned as platform::DiskBytesFor its size; each written counts its blocks),
// the free space it must leave, and which files.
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

// Whether a file of this name and size counts, and counts it (the same in the listing and in every
// run, so a file keeps its number).
// Nothing larger than `maxEntryBytes` is unpacked: such a page still counts, so the reader is told
// of it as of every page refused, and any other such file does not.
class FileCounter {
 public:
  FileCounter(const FileCaps& caps, uint64_t maxEntryBytes) : caps_(caps), maxEntryBytes_(maxEntryBytes) {}
  bool Admit(const std::string& name, uint64_t size) {
    if (size > maxEntryBytes_ && !IsPage(name)) return false;
    size_t& count = IsPage(name) ? pages_ : others_;
    if (count >= (IsPage(name) ? caps_.maxPages : caps_.maxOtherFiles)) return false;
    ++count;
    return true;
  }
  bool Full() const { return pages_ >= caps_.maxPages && others_ >= caps_.maxOtherFiles; }

 private:
  // The extension of the name's last level, in lower case, among the page extensions.
  bool IsPage(const std::string& name) const {
    const size_t dot = name.rfind('.');
    const size_t slash = name.find_last_of("/\\");
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return false;
    std::string extension = name.substr(dot + 1);
    for (char& c : extension) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return std::find(caps_.pageExtensions.begin(), caps_.pageExtensions.end(), extension) != caps_.pageExtensions.end();
  }

  FileCaps caps_;
  uint64_t maxEntryBytes_;
  size_t pages_ = 0;
  size_t others_ = 0;
};

// The files that count, in order (name and size; their number is their place in the answer),
// nothing unpacked, and what ended the walk: kEndOfArchive, kBadData, kOpenError, or
// kPasswordNeeded when the library met encrypted headers.
rar::CoreListing ListContents(const std::string& path, const FileCaps& files, uint64_t maxEntryBytes);

// Called with each file once it is written whole.
using WrittenFn = std::function<void(const rar::CoreEntry& file)>;

// Unpacks the files that count from number `from` on, in order, until the next does not fit the
// budget. The written files in order (name and size), and what ended the run: kEndOfArchive,
// kOverBudget, kBadData (the files before the damage stay), kOpenError, kNoRoom, or
// kPasswordNeeded when the library met encryption or a method it lacks, which `headersEncrypted`
// also marks. A file larger than an entry may be ends the run as one past the budget.
rar::CoreListing UnpackArchive(const std::string& path, const std::string& stage, const UnpackCaps& caps,
                               size_t from = 0, const WrittenFn& written = {});

}  // namespace platform::unpack
