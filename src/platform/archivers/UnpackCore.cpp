#include "platform/archivers/UnpackCore.h"

#include <archive.h>
#include <archive_entry.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/archivers/RarCodes.h"

namespace platform::unpack {
namespace {

using Reader = std::unique_ptr<archive, int (*)(archive*)>;

Reader NewReader() {
  Reader reader(archive_read_new(), &archive_read_free);
  archive_read_support_format_7zip(reader.get());
  archive_read_support_format_tar(reader.get());
  archive_read_support_filter_all(reader.get());
  return reader;
}

// Encryption, or a method the library lacks: another unpacker may still read the archive.
bool Unreadable(archive* reader) {
  const char* error = archive_error_string(reader);
  if (error == nullptr) return false;
  return std::strstr(error, "ncrypt") != nullptr || std::strstr(error, "nsupported") != nullptr;
}

int Failure(archive* reader, rar::CoreListing& listing) {
  if (!Unreadable(reader)) return rar::kBadData;
  listing.headersEncrypted = true;
  return rar::kPasswordNeeded;
}

// Only regular files carry pages; links of both kinds, devices and FIFOs are left out.
bool IsPlainFile(archive_entry* entry) {
  return archive_entry_filetype(entry) == AE_IFREG && archive_entry_hardlink(entry) == nullptr;
}

// The extension of the name's last level, in lower case.
std::string LowerExtension(const std::string& name) {
  const size_t dot = name.rfind('.');
  const size_t slash = name.find_last_of("/\\");
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  std::string extension = name.substr(dot + 1);
  for (char& c : extension) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return extension;
}

// The files written so far of each kind, against their caps.
class FileCounter {
 public:
  explicit FileCounter(const FileCaps& caps) : caps_(caps) {}
  // Whether a file of this name may still be written.
  bool Admits(const std::string& name) const { return Count(name) < Cap(name); }
  void Written(const std::string& name) { ++(IsPage(name) ? pages_ : others_); }
  bool Full() const { return pages_ >= caps_.maxPages && others_ >= caps_.maxOtherFiles; }

 private:
  bool IsPage(const std::string& name) const {
    const std::vector<std::string>& pages = caps_.pageExtensions;
    return std::find(pages.begin(), pages.end(), LowerExtension(name)) != pages.end();
  }
  size_t Count(const std::string& name) const { return IsPage(name) ? pages_ : others_; }
  size_t Cap(const std::string& name) const { return IsPage(name) ? caps_.maxPages : caps_.maxOtherFiles; }

  const FileCaps& caps_;
  size_t pages_ = 0;
  size_t others_ = 0;
};

}  // namespace

rar::CoreListing UnpackArchive(const std::string& path, const std::string& stage, const UnpackCaps& caps) {
  rar::CoreListing listing;
  InputFile file;
  Reader reader = NewReader();
  if (rar::OpenArchiveFile(reader.get(), file, path) != ARCHIVE_OK) {
    listing.code = Unreadable(reader.get()) ? Failure(reader.get(), listing) : rar::kOpenError;
    return listing;
  }
  archive_entry* entry = nullptr;
  uint64_t written = 0;
  FileCounter files(caps.files);
  while (!files.Full()) {
    const int got = archive_read_next_header(reader.get(), &entry);
    if (got == ARCHIVE_EOF) break;
    if (got < ARCHIVE_WARN) {
      listing.code = Failure(reader.get(), listing);
      return listing;
    }
    if (!IsPlainFile(entry)) continue;
    const char* name = archive_entry_pathname_utf8(entry);
    if (name == nullptr) name = archive_entry_pathname(entry);
    if (name == nullptr) name = "";
    // A tar of countless tiny files would otherwise write them all, though the viewer lists only
    // so many pages.
    if (!files.Admits(name)) continue;
    const uint64_t size = archive_entry_size_is_set(entry) ? static_cast<uint64_t>(archive_entry_size(entry)) : 0;
    // No page is this large: the entry is left out unread.
    if (size > caps.maxEntryBytes) continue;
    if (size > caps.budgetBytes - written) {
      listing.code = kOverBudget;
      return listing;
    }
    if (!RoomFor(stage, size, caps.reserveBytes)) {
      listing.code = kNoRoom;
      return listing;
    }
    const std::string target = stage + "/" + std::to_string(listing.entries.size());
    // A file the answer does not name (its entry failed) goes with the stage. An entry holding
    // more than it declared stops at the smaller cap.
    const int code =
        rar::WriteToNewFile(reader.get(), target, std::min(caps.maxEntryBytes, caps.budgetBytes - written));
    if (code != rar::kOk) {
      listing.code = code == rar::kBadData ? Failure(reader.get(), listing) : code;
      return listing;
    }
    struct stat status {};
    written += stat(target.c_str(), &status) == 0 ? static_cast<uint64_t>(status.st_size) : size;
    files.Written(name);
    listing.entries.push_back(rar::CoreEntry{name, false, false, size});
  }
  listing.code = rar::kEndOfArchive;
  return listing;
}

}  // namespace platform::unpack
