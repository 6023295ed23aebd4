#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Our own walk of the block headers of a RAR archive (the public layouts: RAR 4's fixed fields,
// RAR 5's CRC32, vint sizes and the extra area of each file header), for what the reading
// library does not tell: which RAR 5 entries are encrypted, whether the headers themselves are,
// and the checksum of each entry's data, which the library does not check for stored entries.
namespace platform::rar {

struct RarFileHeader {
  std::string name;  // as stored (UTF-8)
  bool encrypted = false;
  bool directory = false;
  bool hasCrc = false;
  uint32_t crc = 0;       // CRC32 of the unpacked data, when hasCrc
  uint64_t size = 0;      // unpacked
  bool plainName = true;  // RAR 4: stored as it reads (no Unicode encoding, no "\\")
  // The name as stored in Unicode, in UTF-8: RAR 5's, RAR 4's Unicode form ("\\" read as "/"); ""
  // for a RAR 4 name in a code page only, or a Unicode form that does not decode.
  std::string unicodeName;
};

struct RarWalk {
  bool isRar5 = false;
  bool isRar4 = false;
  bool headersEncrypted = false;
  bool complete = false;             // the walk reached the end of the archive without damage
  std::vector<RarFileHeader> files;  // the file blocks up to the first damaged header
};

// The bytes of a file's start: RAR 4, RAR 5 or neither.
enum class RarVersion { None, Rar4, Rar5 };
RarVersion SniffRarVersion(std::string_view start);
// True when a RAR 4 archive's main header says its headers are encrypted.
bool Rar4HeadersEncrypted(std::string_view start);

// True when a RAR 5 archive's first block is the header-encryption block.
bool Rar5HeadersEncrypted(std::string_view start);

// Walks the blocks of an archive file (up to `maxFiles` file headers) or of bytes in memory.
RarWalk WalkRar(const std::string& path, size_t maxFiles = SIZE_MAX);
RarWalk WalkRarBytes(std::string_view bytes);

}  // namespace platform::rar
