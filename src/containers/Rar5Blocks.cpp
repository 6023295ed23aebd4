/*
 * Builds the headers of a RAR 5 archive as byte strings in memory, without touching a file or the
 * entry's data. MainBlock, EndBlock and FileBlock each write their fields in format order and pass
 * them to Block, which adds the size and checksum in front. A reader finds fields by position
 * alone, so their order must not change.
 */
#include "containers/Rar5Blocks.h"

#include "containers/CCRC32.h"

namespace rar5 {
namespace {

constexpr uint64_t kMainHeader = 1, kFileHeader = 2, kEndHeader = 5;
constexpr uint64_t kHasExtraArea = 0x1, kHasDataArea = 0x2;
constexpr uint64_t kFileIsDirectory = 0x1, kFileHasTime = 0x2, kFileHasCrc = 0x4;
constexpr uint64_t kStoredMethod = 0;  // version 0, not solid, method 0 (store)

// Lowest byte first, whatever the machine's own byte order.
void Put32(std::string& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

}  // namespace

void AppendVint(std::string& out, uint64_t value) {
  // The test comes last so that 0 still gives one byte. 300 gives 0xAC, 0x02.
  do {
    auto byte = static_cast<uint8_t>(value & 0x7F);
    value >>= 7;
    if (value != 0) byte |= 0x80;
    out += static_cast<char>(byte);
  } while (value != 0);
}

std::string Block(std::string_view header) {
  std::string sized;
  // The size field goes in first because the checksum covers it too.
  AppendVint(sized, header.size());
  sized += header;
  std::string block;
  Put32(block, CCRC32().CalcCRC32Bytes(reinterpret_cast<const uint8_t*>(sized.data()), sized.size()));
  return block + sized;
}

std::string MainBlock() {
  std::string header;
  AppendVint(header, kMainHeader);
  AppendVint(header, 0);  // block flags
  AppendVint(header, 0);  // archive flags
  return Block(header);
}

std::string EndBlock() {
  std::string header;
  AppendVint(header, kEndHeader);
  AppendVint(header, 0);  // block flags
  AppendVint(header, 0);  // not the last volume: there are no volumes
  return Block(header);
}

std::string FileBlock(const FileFields& file) {
  std::string header;
  AppendVint(header, kFileHeader);
  AppendVint(header, kHasDataArea | (file.extra.empty() ? 0 : kHasExtraArea));
  // Present only when its flag is set above; the two conditions must agree.
  if (!file.extra.empty()) AppendVint(header, file.extra.size());
  AppendVint(header, file.size);
  AppendVint(header, kFileHasCrc | (file.mtime ? kFileHasTime : 0) | (file.directory ? kFileIsDirectory : 0));
  // The size again: first as the data area's length, here as the unpacked length, equal because
  // the data is stored.
  AppendVint(header, file.size);
  AppendVint(header, file.attributes);
  if (file.mtime) Put32(header, *file.mtime);
  Put32(header, file.crc);
  AppendVint(header, kStoredMethod);
  AppendVint(header, file.host);
  AppendVint(header, file.name.size());
  header += file.name;
  header += file.extra;
  return Block(header);
}

}  // namespace rar5
