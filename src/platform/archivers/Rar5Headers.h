#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Our own walk of the block headers of a RAR 5 archive (the public layout: CRC32, vint sizes,
// the extra area of each file header), for what the reading library does not tell: which
// entries are encrypted, and whether the headers themselves are.
namespace platform::rar {

struct Rar5FileHeader {
  std::string name;  // as stored (UTF-8)
  bool encrypted = false;
  bool directory = false;
};

struct Rar5Walk {
  bool isRar5 = false;
  bool headersEncrypted = false;
  std::vector<Rar5FileHeader> files;  // the file blocks up to the first damaged header
};

// The bytes of a file's start: RAR 4, RAR 5 or neither.
enum class RarVersion { None, Rar4, Rar5 };
RarVersion SniffRarVersion(std::string_view start);
// True when a RAR 4 archive's main header says its headers are encrypted.
bool Rar4HeadersEncrypted(std::string_view start);

// Walks the blocks of an archive in memory or read through `read` (offset, size) -> bytes.
Rar5Walk WalkRar5(const std::string& path);
Rar5Walk WalkRar5Bytes(std::string_view bytes);

}  // namespace platform::rar
