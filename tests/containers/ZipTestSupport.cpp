/*
 * Supplies the ZIP tests with input: bit-level compressed streams, whole archives built field by
 * field, repeatable data, and calls to external tools. BitWriter is the base for the hand-made
 * streams, and BuildZip puts such a stream, or one from zlib, behind the proper headers. Fields of
 * an entry can be overridden one at a time, so a test can make an archive wrong in exactly one
 * respect. Reading back goes through zlib or ReadFirstLocalEntry, apart from the code under test.
 */
#include "ZipTestSupport.h"

#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <random>

#include "containers/CCRC32.h"
#include "containers/CEncrypt.h"
#include "containers/ZipMessages.h"
#include "platform/Process.h"
#include "support/TestFolders.h"

namespace ziptest {

Bytes ToBytes(const std::string& text) {
  return Bytes(text.begin(), text.end());
}

// Fills each byte from its lowest bit, as Deflate does: one bit of 1 followed by the value 1 in
// two bits gives 3. A used_ of 8 means that no byte is open, so the next bit starts a new one.
void BitWriter::Bits(uint32_t value, unsigned count) {
  for (unsigned i = 0; i < count; ++i) {
    if (used_ == 8) {
      data_.push_back(0);
      used_ = 0;
    }
    data_.back() |= static_cast<uint8_t>(((value >> i) & 1) << used_);
    ++used_;
  }
}

// Huffman codes go out highest bit first, the opposite of plain values: the code 110 is written as
// 1, 1, 0, where Bits would write 0, 1, 1.
void BitWriter::Code(uint32_t code, unsigned length) {
  for (unsigned i = length; i-- > 0;) Bits((code >> i) & 1, 1);
}

// Writes nothing itself. The bits left over in the current byte stay zero, and the next write
// opens a new byte.
void BitWriter::AlignToByte() {
  used_ = 8;
}

void BitWriter::Byte(uint8_t b) {
  AlignToByte();
  Bits(b, 8);
}

// Lengths run from 0 to 15, with 0 for an unused symbol. Shorter codes come first, and equal
// lengths follow symbol order: the lengths 2, 1, 3, 3 give the codes 10, 0, 110, 111.
std::vector<uint32_t> CanonicalCodes(const std::vector<uint8_t>& lengths) {
  unsigned count[16] = {};
  for (uint8_t l : lengths) ++count[l];
  // Unused symbols take no code; counting them would shift the first code of every length.
  count[0] = 0;
  uint32_t next[16] = {}, code = 0;
  for (unsigned l = 1; l < 16; ++l) next[l] = code = (code + count[l - 1]) << 1;
  std::vector<uint32_t> codes(lengths.size());
  for (size_t s = 0; s < lengths.size(); ++s) {
    if (lengths[s]) codes[s] = next[lengths[s]]++;
  }
  return codes;
}

// The fixed Deflate table has four ranges of code lengths. The end mark 256 is seven zero bits,
// and 285 is 0xC0 + 5 = 0xC5 in eight bits. Extra length bits, where a symbol has any, are left to
// the caller.
void FixedLiteral(BitWriter& w, unsigned symbol) {
  if (symbol < 144) {
    w.Code(0x30 + symbol, 8);
  } else if (symbol < 256) {
    w.Code(0x190 + symbol - 144, 9);
  } else if (symbol < 280) {
    w.Code(symbol - 256, 7);
  } else {
    w.Code(0xC0 + symbol - 280, 8);
  }
}

void FixedDistance(BitWriter& w, unsigned symbol) {
  w.Code(symbol, 5);
}

// Negative window bits give a raw stream without the zlib header, as ZIP entries need. A splitAt
// inside the data ends a block there on a byte boundary, so the stream has more than one block; 0
// or a position at or past the end means no split.
Bytes ZlibDeflate(const Bytes& data, int level, size_t splitAt) {
  z_stream z{};
  deflateInit2(&z, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
  // The bound covers a single finishing call, so the added bytes leave room for the extra flush.
  Bytes out(deflateBound(&z, data.size()) + 64);
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  z.next_in = const_cast<uint8_t*>(data.data());
  if (splitAt > 0 && splitAt < data.size()) {
    z.avail_in = static_cast<uInt>(splitAt);
    deflate(&z, Z_SYNC_FLUSH);
    z.avail_in = static_cast<uInt>(data.size() - splitAt);
  } else {
    z.avail_in = static_cast<uInt>(data.size());
  }
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

// The caller passes the expected size. A stream that ends earlier gives a shorter result, and one
// that holds more is cut off at that size.
Bytes ZlibInflate(const Bytes& data, size_t size) {
  z_stream z{};
  inflateInit2(&z, -15);
  Bytes out(size);
  z.next_in = const_cast<uint8_t*>(data.data());
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  inflate(&z, Z_FINISH);
  out.resize(z.total_out);
  inflateEnd(&z);
  return out;
}

// The standard fixes this generator's sequence, so a seed gives the same bytes on every platform.
Bytes RandomBytes(size_t size, uint32_t seed) {
  std::mt19937 rng(seed);
  Bytes out(size);
  for (auto& b : out) b = static_cast<uint8_t>(rng());
  return out;
}

Bytes SampleText(size_t size) {
  static const char* const kWords[] = {"page ",       "comic ", "panel ",     "the ", "reader ", "turns ", "another ",
                                       "archive\r\n", "of ",    "pictures, ", "and ", "zoom ",   "42 ",    "volume "};
  std::mt19937 rng(7);
  std::string text;
  while (text.size() < size) text += kWords[rng() % std::size(kWords)];
  // May cut the last word, so that the length is exact.
  text.resize(size);
  return ToBytes(text);
}

// The first argument is the program, so the list must not be empty. The tool is given one minute.
bool RunTool(const std::string& folder, const std::vector<std::string>& arguments) {
  platform::ProcessRequest request;
  request.program = arguments.front();
  request.arguments.assign(arguments.begin() + 1, arguments.end());
  request.workingFolder = folder;
  platform::WaitOptions wait;
  wait.timeoutMs = 60000;
  return platform::RunProcess(request, wait).Succeeded();
}

std::optional<std::string> ToolOutput(const std::vector<std::string>& arguments) {
  platform::ProcessRequest request{arguments.front(), {arguments.begin() + 1, arguments.end()}};
  request.output = platform::OutputMode::Capture;
  platform::ProcessResult result = platform::RunProcess(request, {.timeoutMs = 60000});
  // Keeps a failed tool apart from one that succeeded and printed nothing.
  if (!result.Succeeded()) return std::nullopt;
  return result.output;
}

std::string SevenZipProgram() {
  for (const char* path : {"/usr/bin/7zz", "/usr/bin/7z"}) {
    if (std::filesystem::exists(path)) return path;
  }
  return "";
}

namespace {
// Reads up to four bytes, lowest first, by starting at the highest: 34 12 in hex gives 0x1234. The
// caller makes sure that the bytes exist.
uint32_t Le(const Bytes& b, size_t at, int size) {
  uint32_t v = 0;
  for (int i = size - 1; i >= 0; --i) v = (v << 8) | b[at + i];
  return v;
}
}  // namespace

bool ReadFirstLocalEntry(const std::string& zipPath, LocalEntry& entry) {
  std::string text = pmtest::ReadFile(zipPath);
  Bytes file(text.begin(), text.end());
  if (file.size() < 30 || Le(file, 0, 4) != 0x04034B50u) return false;
  entry.flags = static_cast<uint16_t>(Le(file, 6, 2));
  entry.method = static_cast<uint16_t>(Le(file, 8, 2));
  entry.time = static_cast<uint16_t>(Le(file, 10, 2));
  entry.date = static_cast<uint16_t>(Le(file, 12, 2));
  // The fixed part has 30 bytes; the lengths of the name and the extra field, at 26 and 28, say
  // how far the data lies behind it.
  size_t dataStart = 30 + Le(file, 26, 2) + Le(file, 28, 2);
  // Sizes may sit in a data descriptor; the central directory always has them.
  size_t central = text.rfind("PK\x01\x02");
  if (central == std::string::npos) return false;
  entry.crc = Le(file, central + 16, 4);
  entry.compressedSize = Le(file, central + 20, 4);
  entry.uncompressedSize = Le(file, central + 24, 4);
  if (dataStart + entry.compressedSize > file.size()) return false;
  entry.data.assign(file.begin() + dataStart, file.begin() + dataStart + entry.compressedSize);
  return true;
}

// The callback holds a pointer to this object, so the object must stay where it is for as long as
// it is installed. The destructor removes the callback instead of restoring an earlier one, so two
// of these must not overlap.
ErrorBoxes::ErrorBoxes() {
  ZipMessages::SetErrorBox([this](const std::string&, const std::string& text) { texts.push_back(text); });
}

ErrorBoxes::~ErrorBoxes() {
  ZipMessages::SetErrorBox(nullptr);
}

bool RunToolToFile(const std::string& folder, const std::vector<std::string>& arguments, const std::string& outPath) {
  platform::ProcessRequest request;
  request.program = arguments.front();
  request.arguments.assign(arguments.begin() + 1, arguments.end());
  request.workingFolder = folder;
  request.output = platform::OutputMode::Capture;
  platform::WaitOptions wait;
  wait.timeoutMs = 60000;
  platform::ProcessResult result = platform::RunProcess(request, wait);
  // The output file is written after success only, so a failed tool leaves no partial archive.
  return result.Succeeded() && pmtest::WriteFile(outPath, result.output);
}

Bytes ReducePlainStream(const Bytes& stage) {
  BitWriter w;
  // Reduce starts with a follower set for each byte value, from 255 down, each led by a six-bit
  // count. With all counts zero every byte is a plain eight-bit literal. The 256 counts fill
  // exactly 192 bytes, so the literals start on a byte boundary.
  for (int c = 255; c >= 0; --c) w.Bits(0, 6);
  for (uint8_t b : stage) w.Bits(b, 8);
  return w.Data();
}

namespace {

// Lowest byte first, as ZIP fields are stored; anything above 16 bits is dropped.
void Put16(Bytes& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(Bytes& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

void Put64(Bytes& b, uint64_t v) {
  Put32(b, static_cast<uint32_t>(v));
  Put32(b, static_cast<uint32_t>(v >> 32));
}

void PutText(Bytes& b, const std::string& s) {
  b.insert(b.end(), s.begin(), s.end());
}

}  // namespace

// One literal zero comes first, because a match needs a byte to copy. Symbol 285 with distance
// symbol 0 then repeats it 258 times in 13 bits, and the rest are literals. For 1 MiB that is 4064
// matches and 63 more literals, about 6.7 kB in all.
Bytes DeflatedZeros(uint64_t count) {
  BitWriter w;
  w.Bits(1, 1);  // final
  w.Bits(1, 2);  // fixed codes
  if (count > 0) FixedLiteral(w, 0);
  uint64_t left = count > 0 ? count - 1 : 0;
  for (; left >= 258; left -= 258) {
    FixedLiteral(w, 285);
    FixedDistance(w, 0);
  }
  for (; left > 0; --left) FixedLiteral(w, 0);
  FixedLiteral(w, 256);
  return w.Data();
}

uint32_t Crc32OfZeros(uint64_t count) {
  // One block is fed again and again, so counts of several gigabytes need no more than 1 MiB of
  // memory.
  const Bytes zeros(1 << 20, 0);
  CCRC32 crc;
  crc.ResetCRC32();
  for (uint64_t left = count; left > 0;) {
    const size_t n = static_cast<size_t>(std::min<uint64_t>(left, zeros.size()));
    crc.UpdateCRC32(zeros.data(), n);
    left -= n;
  }
  return crc.CRC32();
}

Bytes BuildZip(const FakeArchive& archive) {
  Bytes file, directory;
  for (const FakeEntry& e : archive.entries) {
    CCRC32 crc32;
    uint32_t crc = e.crc.value_or(crc32.CalcCRC32File(e.data));
    // Method 0 stores the data and ignores the stream; method 8 compresses the data unless a
    // stream is given; any other method takes the stream as it is. The checksum and size above and
    // below still describe the data.
    Bytes stored = e.method == 0 ? e.data : e.method == 8 && e.stream.empty() ? ZlibDeflate(e.data, 6) : e.stream;
    uint16_t flags = e.flags;
    if (!e.password.empty()) {
      Bytes header = RandomBytes(12, 99);
      // The last byte of the 12-byte header repeats the top byte of the checksum, which lets a
      // reader recognise a wrong password before unpacking. The header must pass through the keys
      // before the data, since they change with every byte. It also counts towards the compressed
      // size.
      header[11] = static_cast<uint8_t>(crc >> 24);
      CEncrypt encrypter;
      encrypter.ZipPrepareEncryptKey(header, e.password);
      encrypter.ZipEncryptArray(stored);
      stored.insert(stored.begin(), header.begin(), header.end());
      flags |= 1;
    }
    // An override goes into the directory alone; the local header is still written at the real end
    // of the file.
    uint32_t offset = e.localHeaderOffset.value_or(static_cast<uint32_t>(file.size()));
    uint32_t size = e.uncompressedSize.value_or(static_cast<uint32_t>(e.data.size()));
    // The fields the local and the central header share, from "version needed" to the name length.
    auto putShared = [&](Bytes& b) {
      Put16(b, 20);
      Put16(b, flags);
      Put16(b, e.method);
      Put16(b, e.time);
      Put16(b, e.date);
      Put32(b, crc);
      Put32(b, e.compressedSize.value_or(static_cast<uint32_t>(stored.size())));
      Put32(b, size);
      Put16(b, static_cast<uint32_t>(e.name.size()));
    };
    Put32(file, 0x04034B50);
    putShared(file);
    Put16(file, 0);  // extra field
    PutText(file, e.name);
    file.insert(file.end(), stored.begin(), stored.end());

    Put32(directory, 0x02014B50);
    Put16(directory, e.madeBy);
    putShared(directory);
    Put16(directory, static_cast<uint32_t>(e.extra.size()));
    for (int i = 0; i < 3; ++i) Put16(directory, 0);  // comment, disk, internal attributes
    Put32(directory, 0);                              // external attributes
    Put32(directory, offset);
    PutText(directory, e.name);
    directory.insert(directory.end(), e.extra.begin(), e.extra.end());
  }
  uint32_t directoryOffset = static_cast<uint32_t>(file.size());
  file.insert(file.end(), directory.begin(), directory.end());
  const size_t entries = archive.entries.size();
  if (archive.zip64EndRecord) {
    // Taken before the record is written, because the locator behind it has to point at its start.
    // The locator takes 20 bytes and must stand directly before the ordinary end record, where
    // readers look for it.
    const uint64_t recordOffset = file.size();
    Put32(file, 0x06064B50);
    Put64(file, 44);  // the size of the rest of the record
    Put16(file, 45);
    Put16(file, 45);
    Put32(file, 0);
    Put32(file, 0);
    Put64(file, entries);
    Put64(file, entries);
    Put64(file, directory.size());
    Put64(file, directoryOffset);
    Put32(file, 0x07064B50);
    Put32(file, 0);
    Put64(file, recordOffset);
    Put32(file, 1);
  }
  if (archive.endRecord) {
    // The field has 16 bits, so larger counts are held at 65535. An override lets the record
    // disagree with the directory.
    uint16_t count = archive.endRecordCount.value_or(static_cast<uint16_t>(std::min<size_t>(entries, 0xFFFF)));
    Put32(file, 0x06054B50);
    Put16(file, 0);
    Put16(file, 0);
    Put16(file, count);
    Put16(file, count);
    Put32(file, static_cast<uint32_t>(directory.size()));
    Put32(file, directoryOffset);
    Put16(file, static_cast<uint32_t>(archive.comment.size()));
    PutText(file, archive.comment);
  }
  return file;
}

bool WriteBytes(const std::string& path, const Bytes& bytes) {
  return pmtest::WriteFile(path, std::string(bytes.begin(), bytes.end()));
}

}  // namespace ziptest
