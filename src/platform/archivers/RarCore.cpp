#include "platform/archivers/RarCore.h"

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>

#include "platform/TextEncoding.h"
#include "platform/archivers/RarCodes.h"
#include "platform/archivers/RarHeaders.h"

namespace platform::rar {
namespace {

using Reader = std::unique_ptr<archive, int (*)(archive*)>;
using Opener = std::function<int(archive*)>;

Reader NewReader() {
  Reader reader(archive_read_new(), &archive_read_free);
  archive_read_support_format_rar(reader.get());
  archive_read_support_format_rar5(reader.get());
  return reader;
}

bool Contains(const char* text, const char* part) {
  return text != nullptr && std::strstr(text, part) != nullptr;
}

// The code of a failed header read.
int HeaderFailure(archive* reader, bool first) {
  const char* error = archive_error_string(reader);
  if (first && Contains(error, "Unrecognized archive format")) return kUnknownFormat;
  if (first &&
      (Contains(error, "RAR encryption support unavailable") || Contains(error, "Encryption is not supported"))) {
    return kPasswordNeeded;
  }
  if (archive_errno(reader) == EIO) return kReadError;
  return kBadData;
}

// A name in UTF-8 as the library gives it: in Unicode's composed form.
std::string ComposedAsTheLibrary(const std::string& name) {
  const std::unique_ptr<archive_entry, void (*)(archive_entry*)> entry(archive_entry_new(), &archive_entry_free);
  archive_entry_update_pathname_utf8(entry.get(), name.c_str());
  const char* composed = archive_entry_pathname(entry.get());
  return composed ? composed : "";
}

// The entry as read, `walked` its header as our walk read it (when it has it).
CoreEntry ReadEntry(archive_entry* entry, const RarFileHeader* walked) {
  CoreEntry read;
  // libarchive hands out a RAR 4 name without the Unicode mark in the raw bytes of the archive.
  const char* raw = archive_entry_pathname(entry);
  read.name = DecodeStoredName(raw ? raw : "");
  // It composes Unicode names, so two stored composed and decomposed would come out alike: the
  // walk's name as stored stands where it is the library's but for that.
  if (walked != nullptr && !walked->unicodeName.empty() && walked->unicodeName != read.name &&
      ComposedAsTheLibrary(walked->unicodeName) == read.name)
    read.name = walked->unicodeName;
  read.directory = archive_entry_filetype(entry) == AE_IFDIR;
  read.encrypted = archive_entry_is_encrypted(entry) != 0;
  read.size = archive_entry_size_is_set(entry) ? static_cast<uint64_t>(archive_entry_size(entry)) : 0;
  return read;
}

CoreListing List(const Opener& open, const RarWalk& walk) {
  CoreListing listing;
  if (walk.headersEncrypted) {
    listing.headersEncrypted = true;
    listing.code = kPasswordNeeded;
    return listing;
  }
  Reader reader = NewReader();
  if (open(reader.get()) != ARCHIVE_OK) {
    listing.code = kOpenError;
    return listing;
  }
  archive_entry* entry = nullptr;
  size_t fileBlock = 0;
  for (;;) {
    const int got = archive_read_next_header(reader.get(), &entry);
    if (got == ARCHIVE_EOF) {
      listing.code = kEndOfArchive;
      break;
    }
    if (got < ARCHIVE_WARN) {
      listing.code = HeaderFailure(reader.get(), listing.entries.empty());
      listing.headersEncrypted = listing.code == kPasswordNeeded;
      break;
    }
    const RarFileHeader* walked = fileBlock < walk.files.size() ? &walk.files[fileBlock] : nullptr;
    CoreEntry read = ReadEntry(entry, walked);
    // libarchive neither flags nor refuses an encrypted RAR 5 entry; our walk knows.
    if (walk.isRar5 && walked != nullptr) read.encrypted = walked->encrypted;
    ++fileBlock;
    listing.entries.push_back(std::move(read));
    if (archive_read_data_skip(reader.get()) != ARCHIVE_OK) {
      listing.code = kBadData;
      listing.skipFailed = true;
      break;
    }
  }
  return listing;
}

bool WriteAll(int fd, const char* bytes, size_t size) {
  while (size > 0) {
    const ssize_t put = write(fd, bytes, size);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    bytes += put;
    size -= static_cast<size_t>(put);
  }
  return true;
}

// The CRC-32 of `count` zeros, by doubling: no zero is ever written or read.
uLong ZerosCrc(uint64_t count) {
  const Bytef zero = 0;
  uLong whole = crc32(0, nullptr, 0), block = crc32(0, &zero, 1);
  for (uint64_t blockBytes = 1; count > 0; count >>= 1, blockBytes *= 2) {
    if (count & 1) whole = crc32_combine64(whole, block, static_cast<z_off64_t>(blockBytes));
    block = crc32_combine64(block, block, static_cast<z_off64_t>(blockBytes));
  }
  return whole;
}

// Goes `count` bytes on without writing them: a hole of the entry stays a hole of the file, which
// reads as zeros and takes no disk. The check takes them as the zeros they stand for.
bool SkipHole(int fd, uint64_t count, bool check, uLong& crc) {
  if (count == 0) return true;
  if (lseek(fd, static_cast<off_t>(count), SEEK_CUR) < 0) return false;
  if (check) crc = crc32_combine64(crc, ZerosCrc(count), static_cast<z_off64_t>(count));
  return true;
}

// Tells `notices` of the temporary file just made on `fd` under the name `temporary`.
void TellMade(const std::string& temporary, int fd, CreationNotices* notices) {
  if (notices == nullptr) return;
  const std::optional<FileIdentity> folder = IdentityOf(SplitLastLevel(temporary).folder);
  const std::optional<FileIdentity> entry = IdentityOfOpen(fd);
  if (folder && entry) notices->Made(MadeEntry{temporary, *folder, *entry});
}

// Writes the entry's data in order, its holes left as holes up to its declared `size` (a sparse
// entry's last hole comes as no block), checking it against `expected` when known; data past
// `maxBytes` is never written, whatever the entry declared: bad data.
int WriteData(archive* reader, int fd, const RarFileHeader* expected, uint64_t size, uint64_t maxBytes) {
  const void* block = nullptr;
  size_t blockSize = 0;
  la_int64_t offset = 0;
  uint64_t written = 0;
  // The library checks packed entries itself, but hands out stored ones unchecked.
  const bool check = expected != nullptr && expected->hasCrc;
  uLong crc = crc32(0, nullptr, 0);
  if (size > maxBytes) return kBadData;
  for (;;) {
    const int got = archive_read_data_block(reader, &block, &blockSize, &offset);
    if (got == ARCHIVE_EOF) break;
    if (got < ARCHIVE_WARN || offset < 0 || static_cast<uint64_t>(offset) < written) return kBadData;
    if (static_cast<uint64_t>(offset) > maxBytes || blockSize > maxBytes - static_cast<uint64_t>(offset))
      return kBadData;
    if (!SkipHole(fd, static_cast<uint64_t>(offset) - written, check, crc)) return kWriteError;
    if (!WriteAll(fd, static_cast<const char*>(block), blockSize)) return kWriteError;
    if (check) crc = crc32_z(crc, static_cast<const Bytef*>(block), blockSize);
    written = static_cast<uint64_t>(offset) + blockSize;
  }
  // A hole at the end is the file's length alone.
  if (written < size && (!SkipHole(fd, size - written, check, crc) || ftruncate(fd, static_cast<off_t>(size)) != 0))
    return kWriteError;
  if (check && static_cast<uint32_t>(crc) != expected->crc) return kBadData;
  return kOk;
}

}  // namespace

int WriteThroughTemporary(archive* reader, const std::string& target, const RarFileHeader* expected, uint64_t size,
                          uint64_t maxBytes, CreationNotices* notices) {
  std::string temporary = target + std::string(kPartMarker) + std::string(kUniqueTemplate);
  const int fd = mkstemp(temporary.data());
  if (fd < 0) return kCreateError;
  TellMade(temporary, fd, notices);
  int code = WriteData(reader, fd, expected, size, maxBytes);
  if (close(fd) != 0 && code == kOk) code = kCloseError;
  if (code == kOk && std::rename(temporary.c_str(), target.c_str()) != 0) code = kCreateError;
  if (code != kOk) unlink(temporary.c_str());
  return code;
}

int WriteToNewFile(archive* reader, const std::string& path, uint64_t size, uint64_t maxBytes) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return kCreateError;
  int code = WriteData(reader, fd, nullptr, size, maxBytes);
  if (close(fd) != 0 && code == kOk) code = kCloseError;
  return code;
}

std::string LibraryVersionText() {
  return archive_version_string();
}

int OpenArchiveFile(archive* reader, InputFile& file, const std::string& path) {
  if (!file.Open(path)) return ARCHIVE_FATAL;
  return archive_read_open_fd(reader, file.Descriptor(), 1 << 16);
}

CoreListing ListArchive(const std::string& path) {
  const RarWalk walk = WalkRar(path);
  InputFile file;
  return List([&](archive* reader) { return OpenArchiveFile(reader, file, path); }, walk);
}

CoreListing ListArchiveBytes(std::string_view bytes) {
  const RarWalk walk = WalkRarBytes(bytes);
  return List([&](archive* reader) { return archive_read_open_memory(reader, bytes.data(), bytes.size()); }, walk);
}

int ExtractEntry(const std::string& path, size_t index, const std::string& target, const std::string& name,
                 uint64_t maxBytes, CreationNotices* notices) {
  const RarWalk walk = WalkRar(path, index + 1);
  const RarFileHeader* expected = index < walk.files.size() ? &walk.files[index] : nullptr;
  InputFile file;
  Reader reader = NewReader();
  if (OpenArchiveFile(reader.get(), file, path) != ARCHIVE_OK) return kOpenError;
  archive_entry* entry = nullptr;
  for (size_t number = 0;; ++number) {
    const int got = archive_read_next_header(reader.get(), &entry);
    if (got == ARCHIVE_EOF) return kEndOfArchive;
    if (got < ARCHIVE_WARN) return HeaderFailure(reader.get(), number == 0);
    if (number == index) {
      const CoreEntry found = ReadEntry(entry, expected);
      // A size past the cap is refused before anything is unpacked.
      if (found.name != name || found.size > maxBytes) return kBadData;
      return WriteThroughTemporary(reader.get(), target, expected, found.size, maxBytes, notices);
    }
    if (archive_read_data_skip(reader.get()) != ARCHIVE_OK) return kBadData;
  }
}

}  // namespace platform::rar
