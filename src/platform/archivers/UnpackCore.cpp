#include "platform/archivers/UnpackCore.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/archivers/RarCodes.h"
#include "platform/programs/DiskBudget.h"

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

std::string NameOf(archive_entry* entry) {
  const char* name = archive_entry_pathname_utf8(entry);
  if (name == nullptr) name = archive_entry_pathname(entry);
  return name == nullptr ? "" : name;
}

uint64_t SizeOf(archive_entry* entry) {
  return archive_entry_size_is_set(entry) ? static_cast<uint64_t>(archive_entry_size(entry)) : 0;
}

// Walks the files that count, in order, calling `take` with each and its number until it answers
// a code other than kOk; the code that ended the walk.
template <class Take>
int WalkFiles(const std::string& path, const FileCaps& caps, uint64_t maxEntryBytes, rar::CoreListing& listing,
              Take take) {
  InputFile file;
  Reader reader = NewReader();
  if (rar::OpenArchiveFile(reader.get(), file, path) != ARCHIVE_OK)
    return Unreadable(reader.get()) ? Failure(reader.get(), listing) : rar::kOpenError;
  archive_entry* entry = nullptr;
  FileCounter files(caps, maxEntryBytes);
  for (size_t number = 0; !files.Full();) {
    const int got = archive_read_next_header(reader.get(), &entry);
    if (got == ARCHIVE_EOF) break;
    if (got < ARCHIVE_WARN) return Failure(reader.get(), listing);
    // A tar of countless tiny files would otherwise count them all, though the viewer lists only
    // so many pages; no page is larger than an entry may be.
    if (!IsPlainFile(entry) || !files.Admit(NameOf(entry), SizeOf(entry))) continue;
    if (const int code = take(reader.get(), entry, number++); code != rar::kOk) return code;
  }
  return rar::kEndOfArchive;
}

}  // namespace

rar::CoreListing ListContents(const std::string& path, const FileCaps& files, uint64_t maxEntryBytes) {
  rar::CoreListing listing;
  listing.code = WalkFiles(path, files, maxEntryBytes, listing, [&](archive*, archive_entry* entry, size_t) -> int {
    listing.entries.push_back(rar::CoreEntry{NameOf(entry), false, false, SizeOf(entry)});
    return rar::kOk;
  });
  return listing;
}

rar::CoreListing UnpackArchive(const std::string& path, const std::string& stage, const UnpackCaps& caps, size_t from,
                               const WrittenFn& written) {
  rar::CoreListing listing;
  uint64_t bytes = 0;
  const int code = WalkFiles(
      path, caps.files, caps.maxEntryBytes, listing, [&](archive* reader, archive_entry* entry, size_t number) -> int {
        if (number < from) return rar::kOk;
        const uint64_t size = SizeOf(entry);
        // What is written counts the blocks it takes; an entry, before it is written, its size in blocks.
        const uint64_t left = caps.budgetBytes - std::min(bytes, caps.budgetBytes);
        if (DiskBytesFor(size) > left || size > caps.maxEntryBytes) return kOverBudget;
        if (!RoomFor(stage, DiskBytesFor(size), caps.reserveBytes)) return kNoRoom;
        const std::string target = stage + "/" + std::to_string(listing.entries.size());
        // A file the answer does not name (its entry failed) goes with the
        // stage. An entry holding more than it declared stops at the
        // smaller cap.
        const int wrote = rar::WriteToNewFile(reader, target, size, std::min(caps.maxEntryBytes, left));
        if (wrote != rar::kOk) return wrote == rar::kBadData ? Failure(reader, listing) : wrote;
        bytes += BytesOnDisk(target);
        listing.entries.push_back(rar::CoreEntry{NameOf(entry), false, false, size});
        if (written) written(listing.entries.back());
        return rar::kOk;
      });
  listing.code = code;
  return listing;
}

}  // namespace platform::unpack
