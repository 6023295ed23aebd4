#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Helpers shared by the archive tests: bit-level stream building, zlib as the reference
// encoder, sample data and the outside archivers that make fixtures.
namespace ziptest {

using Bytes = std::vector<uint8_t>;

Bytes ToBytes(const std::string& text);

// Writes a bit stream least significant bit first, as Deflate and Reduce read it.
class BitWriter {
 public:
  void Bits(uint32_t value, unsigned count);
  // A Huffman code, most significant bit first.
  void Code(uint32_t code, unsigned length);
  void AlignToByte();
  void Byte(uint8_t b);
  const Bytes& Data() { return data_; }

 private:
  Bytes data_;
  unsigned used_ = 8;  // bits used in the last byte
};

// Canonical codes of RFC 1951 for the given code lengths.
std::vector<uint32_t> CanonicalCodes(const std::vector<uint8_t>& lengths);

// Writes symbols of the fixed Huffman code (literal/length and distance).
void FixedLiteral(BitWriter& w, unsigned symbol);
void FixedDistance(BitWriter& w, unsigned symbol);

// zlib's raw deflate of data at a level; when splitAt is set, a sync flush after that many
// bytes puts an empty stored block between two coded blocks.
Bytes ZlibDeflate(const Bytes& data, int level, size_t splitAt = 0);
Bytes ZlibInflate(const Bytes& data, size_t size);

Bytes RandomBytes(size_t size, uint32_t seed);
Bytes SampleText(size_t size);

// Runs an outside program in a folder; true when it exited with 0.
bool RunTool(const std::string& folder, const std::vector<std::string>& arguments);
// An outside program's standard output (and error), or nullopt when it did not exit with 0.
std::optional<std::string> ToolOutput(const std::vector<std::string>& arguments);
// The 7z program of the installed package, or "" when there is none.
std::string SevenZipProgram();

// The first entry of a ZIP file, read from its local header (enough for one-entry fixtures).
struct LocalEntry {
  uint16_t flags = 0, method = 0, time = 0, date = 0;
  uint32_t crc = 0, compressedSize = 0, uncompressedSize = 0;
  Bytes data;
};
bool ReadFirstLocalEntry(const std::string& zipPath, LocalEntry& entry);

// Collects the error boxes shown while it lives.
class ErrorBoxes {
 public:
  ErrorBoxes();
  ~ErrorBoxes();
  ErrorBoxes(const ErrorBoxes&) = delete;
  ErrorBoxes& operator=(const ErrorBoxes&) = delete;
  std::vector<std::string> texts;
};

// Runs an outside program with its standard output going to a file.
bool RunToolToFile(const std::string& folder, const std::vector<std::string>& arguments, const std::string& outPath);

// A Reduce stream of empty follower sets, so every byte of the probabilistic stage is eight
// plain bits (no current tool writes Reduce).
Bytes ReducePlainStream(const Bytes& stage);

// A raw Deflate stream of `count` zero bytes (literal 0, then copies of 258 at distance 1), and
// their CRC-32: large entries without large buffers in the test.
Bytes DeflatedZeros(uint64_t count);
uint32_t Crc32OfZeros(uint64_t count);

// Hand-built ZIP archives, for the cases no tool writes.
struct FakeEntry {
  std::string name;
  Bytes data;           // unpacked bytes
  uint16_t method = 0;  // 0: stored; 8: deflated by zlib unless `stream` is given; else `stream`
  Bytes stream;         // the stored bytes of other methods
  uint16_t flags = 0;
  uint16_t time = 0, date = 0;
  std::optional<uint32_t> crc, uncompressedSize, localHeaderOffset;
  std::string password;                    // encrypts the entry (check byte from the CRC)
  uint16_t madeBy = 20;                    // host system (high byte) and zip format version (low byte)
  Bytes extra;                             // the central header's extra field
  std::optional<uint32_t> compressedSize;  // overrides the stored size in both headers
};
struct FakeArchive {
  std::vector<FakeEntry> entries;
  std::string comment;
  bool endRecord = true;
  std::optional<uint16_t> endRecordCount;  // overrides both counts of the end record
  // A ZIP64 end record and its locator before the end record, whose counts then say 0xFFFF when
  // there are more entries than 16 bits hold.
  bool zip64EndRecord = false;
};
Bytes BuildZip(const FakeArchive& archive);
bool WriteBytes(const std::string& path, const Bytes& bytes);

}  // namespace ziptest
