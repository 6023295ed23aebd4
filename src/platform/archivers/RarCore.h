#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FileStreams.h"
#include "platform/Files.h"

// The reading of RAR archives through libarchive, restricted to RAR 4 and RAR 5. It runs in the
// helper program, out of the viewer's process, because the library can loop or take gigabytes
// on damaged archives; the listing crosses the pipe in the text that Serialize writes.
struct archive;

namespace platform::rar {

struct RarFileHeader;

struct CoreEntry {
  std::string name;  // UTF-8
  bool encrypted = false;
  bool directory = false;
  uint64_t size = 0;
};

struct CoreListing {
  std::vector<CoreEntry> entries;
  // What ended the walk: kEndOfArchive, or the code of the header read or skip that failed.
  int code = 0;
  // The walk ended because the data of the last entry could not be skipped.
  bool skipFailed = false;
  bool headersEncrypted = false;
};

CoreListing ListArchive(const std::string& path);
CoreListing ListArchiveBytes(std::string_view bytes);

// Writes the data of the index-th header (from 0), which must be named `name`, to `target`
// through a temporary name beside it, renamed only once the whole entry was read and its
// checksum held. An entry that declares more than `maxBytes`, or holds more whatever it declared,
// is bad data; nothing past the cap is written. The temporary file is told to `notices` once
// made, before anything is written to it. A code.
int ExtractEntry(const std::string& path, size_t index, const std::string& target, const std::string& name,
                 uint64_t maxBytes, CreationNotices* notices = nullptr);

// The temporary name of `target` while it is written is `target`, this and six letters or digits.
inline constexpr std::string_view kPartMarker = ".part-";

// Writes the current entry of `reader`, which declares `size` bytes, to `target` through a temporary
// name beside it, checked against `expected` when given; no file on failure. The file is the
// entry byte for byte, its holes (a hole at its end included) left as holes of the file, which read
// as zeros and take no disk. Data past `maxBytes` is bad data and is not written. The temporary
// file is told to `notices` as ExtractEntry tells it. A code.
int WriteThroughTemporary(archive* reader, const std::string& target, const RarFileHeader* expected, uint64_t size,
                          uint64_t maxBytes, CreationNotices* notices = nullptr);
// Writes the current entry of `reader`, which declares `size` bytes, to `path`, a file made new, as
// above, at most `maxBytes` of it (more is bad data); what a failure leaves there is the caller's to
// remove. A code.
int WriteToNewFile(archive* reader, const std::string& path, uint64_t size, uint64_t maxBytes);

// Opens `path` through `file` for `reader`: a regular file only (a FIFO named like an archive is
// refused at once instead of holding the helper for ever). `file` must outlive the reader's use.
// ARCHIVE_OK, or a failure of libarchive's.
int OpenArchiveFile(archive* reader, InputFile& file, const std::string& path);

// The helper's first argument when it is to limit its own address space: this and the bytes.
inline constexpr std::string_view kAddressSpaceOption = "--address-space=";

// libarchive's own version text.
std::string LibraryVersionText();

std::string Serialize(const CoreListing& listing);
// Its parts: the line of one entry, and the end (the code), which a helper may write as it goes.
std::string SerializeEntry(const CoreEntry& entry);
std::string SerializeEnd(const CoreListing& listing);
// False when the text was cut short (the helper did not finish). An extraction's line of the
// temporary file it made (SerializeMadePart) is passed over.
bool Parse(std::string_view text, CoreListing& listing);
// The entry of the whole line at the start of `text`, which then begins after it; false (`text`
// as it was) when none is there yet.
bool ParseEntry(std::string_view& text, CoreEntry& entry);

// The line by which the helper tells the temporary file of an extraction (ExtractEntry) as soon as
// it is made: "M", the identities of its folder and of itself, and the letters after kPartMarker.
// A helper killed midway cannot remove the file; its viewer removes what the line names.
std::string SerializeMadePart(const MadeEntry& made);
// The temporary file of `target` that a line at the start of `text` tells; none when there is no
// such line, or it tells a name of another shape than `target`, kPartMarker and six letters or
// digits.
std::optional<MadeEntry> ParseMadePart(std::string_view text, const std::string& target);

// A stored name as UTF-8: valid UTF-8 as it is, anything else from DOS code page 850.
std::string DecodeStoredName(std::string_view stored);

}  // namespace platform::rar
