/*
 * Writes a solid 7z archive in which entries may be runs of zeros that never reach the disk. Entry
 * bytes go to their offsets behind the 32-byte signature header, and a hole just moves the offset
 * on. The header with sizes, checksums and names is then built and placed after the data. The
 * signature header at the front is put together last, since it holds the offset, size and CRC of
 * that header.
 */
#include "SevenZipHoles.h"

#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

namespace sevenziptest {
namespace {

// The property ids of the 7z header.
enum : uint8_t {
  kEnd = 0x00,
  kHeader = 0x01,
  kMainStreamsInfo = 0x04,
  kFilesInfo = 0x05,
  kPackInfo = 0x06,
  kUnpackInfo = 0x07,
  kSubStreamsInfo = 0x08,
  kSize = 0x09,
  kCrc = 0x0A,
  kFolder = 0x0B,
  kCodersUnpackSize = 0x0C,
  kNumUnpackStream = 0x0D,
  kName = 0x11,
};

constexpr uint8_t kCopyCoder = 0x00;
constexpr size_t kSignatureHeaderBytes = 32;

// The 7z variable-length number: the high bits of the first byte count the bytes that follow.
void PutNumber(std::string& out, uint64_t value) {
  uint8_t first = 0, mask = 0x80;
  int extra = 0;
  // Each further byte adds 7 bits of room, and the bits left in the first byte take the top of the
  // value. 300 is 0x12C: one byte is too small, so the first becomes 0x80 | 1 = 0x81 and 0x2C
  // follows. From 2^56 on the first byte is 0xFF, with eight whole bytes after it.
  for (; extra < 8; ++extra) {
    if (value < (uint64_t{1} << (7 * (extra + 1)))) {
      first |= static_cast<uint8_t>(value >> (8 * extra));
      break;
    }
    first |= mask;
    mask >>= 1;
  }
  out += static_cast<char>(first);
  for (; extra > 0; --extra, value >>= 8) out += static_cast<char>(value & 0xFF);
}

// Writes a fixed width, lowest byte first; bits above that width are dropped.
void PutLittle(std::string& out, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

uint32_t CrcOf(const std::string& bytes) {
  // zlib takes the length as 32 bits, so this is for contents below 4 GiB; longer runs of zeros go
  // through ZerosCrc.
  return static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

// The CRC-32 of `count` zeros, by doubling: no zero is ever read.
uint32_t ZerosCrc(uint64_t count) {
  const Bytef zero = 0;
  uLong whole = 0, block = crc32(0, &zero, 1);
  // The block stands for 1, 2, 4 ... zeros, and each set bit of the count adds the matching one: 5
  // zeros are 1 and 4. A hole of 2^40 bytes takes 41 rounds.
  for (uint64_t blockBytes = 1; count > 0; count >>= 1, blockBytes *= 2) {
    if (count & 1) whole = crc32_combine64(whole, block, static_cast<z_off64_t>(blockBytes));
    block = crc32_combine64(block, block, static_cast<z_off64_t>(blockBytes));
  }
  return static_cast<uint32_t>(whole);
}

// A UTF-8 name as the UTF-16LE the header holds, letters beyond the basic plane as pairs.
std::string Utf16Name(const std::string& name) {
  std::string out;
  const auto put = [&out](uint32_t unit) { out += {static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)}; };
  for (size_t at = 0; at < name.size();) {
    const auto lead = static_cast<unsigned char>(name[at]);
    const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // Keeps the lead byte's own bits: 0x1F for two bytes, 0x0F for three, 0x07 for four.
    uint32_t letter = length == 1 ? lead : lead & (0x7F >> length);
    // The second bound stops at the end of a name that breaks off within a letter.
    for (size_t i = 1; i < length && at + i < name.size(); ++i)
      letter = (letter << 6) | (static_cast<unsigned char>(name[at + i]) & 0x3F);
    at += length;
    if (letter < 0x10000) {
      put(letter);
    } else {
      // Letter 0x1F600 less 0x10000 is 0xF600: its top ten bits, 0x3D, give 0xD83D and its low
      // ten, 0x200, give 0xDE00.
      put(0xD800 + ((letter - 0x10000) >> 10));
      put(0xDC00 + ((letter - 0x10000) & 0x3FF));
    }
  }
  // Each name ends in a 16-bit zero, which is what parts it from the next in the joined list.
  return out + std::string(2, '\0');
}

uint64_t SizeOf(const StoredEntry& entry) {
  // Bytes win over a hole: holeBytes counts only when the entry has no content.
  return entry.bytes.empty() ? entry.holeBytes : entry.bytes.size();
}

// One folder of one Copy coder over every entry, in order.
std::string Header(const std::vector<StoredEntry>& entries, uint64_t packed) {
  std::string h{static_cast<char>(kHeader), static_cast<char>(kMainStreamsInfo), static_cast<char>(kPackInfo)};
  PutNumber(h, 0);  // the packed stream's offset after the signature header
  PutNumber(h, 1);
  h += static_cast<char>(kSize);
  PutNumber(h, packed);
  h += static_cast<char>(kEnd);
  h += {static_cast<char>(kUnpackInfo), static_cast<char>(kFolder)};
  PutNumber(h, 1);
  h += {0, 1, 1, static_cast<char>(kCopyCoder)};  // not external; one coder, a one-byte id, simple
  h += static_cast<char>(kCodersUnpackSize);
  // The same number as the packed size, because the Copy coder changes nothing.
  PutNumber(h, packed);
  h += {static_cast<char>(kEnd), static_cast<char>(kSubStreamsInfo), static_cast<char>(kNumUnpackStream)};
  PutNumber(h, entries.size());
  h += static_cast<char>(kSize);
  // The last entry's size is left out, as the format has readers take it from the folder's total.
  // Writing i + 1 keeps the bound from wrapping when there are no entries.
  for (size_t i = 0; i + 1 < entries.size(); ++i) PutNumber(h, SizeOf(entries[i]));
  h += {static_cast<char>(kCrc), 1};  // every CRC given
  for (const StoredEntry& entry : entries)
    PutLittle(h, entry.bytes.empty() ? ZerosCrc(entry.holeBytes) : CrcOf(entry.bytes), 4);
  // The two ends close the substreams and then the main streams, before the files begin.
  h += {static_cast<char>(kEnd), static_cast<char>(kEnd), static_cast<char>(kFilesInfo)};
  PutNumber(h, entries.size());
  std::string names(1, '\0');  // not external
  for (const StoredEntry& entry : entries) names += Utf16Name(entry.name);
  h += static_cast<char>(kName);
  // The size covers the leading "not external" byte as well as the names, so it is taken after
  // both are joined.
  PutNumber(h, names.size());
  h += names;
  h += {static_cast<char>(kEnd), static_cast<char>(kEnd)};
  return h;
}

bool WriteAt(int fd, const std::string& bytes, uint64_t offset) {
  size_t written = 0;
  // A write may take only part of the bytes, so the rest is tried again from where it stopped. An
  // empty string writes nothing and succeeds, which is how holes pass through.
  while (written < bytes.size()) {
    const ssize_t put =
        pwrite(fd, bytes.data() + written, bytes.size() - written, static_cast<off_t>(offset + written));
    if (put <= 0) return false;
    written += static_cast<size_t>(put);
  }
  return true;
}

}  // namespace

bool WriteSolidWithHoles(const std::string& path, const std::vector<StoredEntry>& entries) {
  // Emptying an existing file matters here: old bytes would otherwise show through where the holes
  // should read as zeros.
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool ok = true;
  uint64_t at = kSignatureHeaderBytes;
  for (const StoredEntry& entry : entries) {
    ok = ok && WriteAt(fd, entry.bytes, at);
    at += SizeOf(entry);
  }
  const uint64_t packed = at - kSignatureHeaderBytes;
  const std::string header = Header(entries, packed);
  std::string start;
  PutLittle(start, packed, 8);  // the header's offset after the signature header
  PutLittle(start, header.size(), 8);
  PutLittle(start, CrcOf(header), 4);
  // The length is given because the literal holds a zero byte. These 8 bytes, the 4 of the CRC and
  // the 20 of the start make the 32 kept free at the front.
  std::string signature("7z\xBC\xAF\x27\x1C\x00\x04", 8);
  PutLittle(signature, CrcOf(start), 4);
  // Writing the header behind the data also gives a hole at the very end its length in the file.
  ok = ok && WriteAt(fd, signature + start, 0) && WriteAt(fd, header, at);
  // The file is closed first, whatever happened before, and a failing close counts as a failed
  // write.
  return close(fd) == 0 && ok;
}

}  // namespace sevenziptest
