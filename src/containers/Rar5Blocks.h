#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The blocks of a RAR 5 archive, from the format's public description: each block is the CRC32
// of its header, the header's size and the header (type, flags, the type's fields, the extra
// area), numbers as variable-length integers; the data, if any, follows the header.
namespace rar5 {

inline constexpr std::string_view kSignature{"Rar!\x1A\x07\x01\x00", 8};

enum HostOs : uint8_t { kWindows = 0, kUnix = 1 };

// 7 bits a byte, the lowest first; a set high bit says another byte follows.
void AppendVint(std::string& out, uint64_t value);

// A whole block around `header` (from its type on).
std::string Block(std::string_view header);
// The main archive header (no volume, no solid, no locator) and the end of the archive.
std::string MainBlock();
std::string EndBlock();

struct FileFields {
  std::string name;   // UTF-8, "/" between levels
  uint64_t size = 0;  // of the data, which is also the unpacked size: files are stored
  uint32_t crc = 0;   // of the data
  HostOs host = kUnix;
  uint64_t attributes = 0;        // the host's: Unix mode bits, Windows attribute bits
  std::optional<uint32_t> mtime;  // Unix seconds
  bool directory = false;
  std::string extra;  // the extra area's records, as they are
};
// The header block of a stored file; its `size` bytes of data follow it.
std::string FileBlock(const FileFields& file);

}  // namespace rar5
