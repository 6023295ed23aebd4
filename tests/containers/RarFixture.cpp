#include "RarFixture.h"

#include <signal.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "containers/Rar5Blocks.h"

namespace rartest {

uint32_t Crc(const std::string& bytes) {
  return static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

namespace {

void Put(std::string& out, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::string Noise(size_t size) {
  std::string noise;
  for (size_t i = 0; i < size; ++i) noise += static_cast<char>((i * 131 + 7) & 0xFF);
  return noise;
}

void File5(RarBuilt& built, const RarEntry& entry) {
  rar5::FileFields fields;
  fields.name = entry.name;
  fields.size = entry.data.size();
  fields.crc = Crc(entry.data);
  fields.host = rar5::kWindows;
  fields.attributes = entry.directory ? 0x10 : 0x20;
  fields.directory = entry.directory;
  if (entry.encrypted) {
    std::string record;
    rar5::AppendVint(record, 1);  // file encryption
    rar5::AppendVint(record, 0);  // AES-256
    rar5::AppendVint(record, 0);  // no password check value
    record += static_cast<char>(15);
    record += Noise(32);  // salt and IV
    rar5::AppendVint(fields.extra, record.size());
    fields.extra += record;
  }
  built.headerOffsets.push_back(built.bytes.size());
  built.bytes += rar5::FileBlock(fields);
  built.bytes += entry.data;
  built.dataOffsets.push_back(built.bytes.size() - entry.data.size());
}

RarBuilt Build5(const std::vector<RarEntry>& entries, bool headersEncrypted) {
  RarBuilt built;
  built.bytes = std::string(rar5::kSignature);
  if (headersEncrypted) {
    std::string header;
    rar5::AppendVint(header, 4);
    rar5::AppendVint(header, 0);
    rar5::AppendVint(header, 0);
    rar5::AppendVint(header, 0);
    header += static_cast<char>(15);
    header += Noise(16);
    built.bytes += rar5::Block(header);
    built.bytes += Noise(256);
    return built;
  }
  built.bytes += rar5::MainBlock();
  for (const RarEntry& entry : entries) File5(built, entry);
  built.bytes += rar5::EndBlock();
  return built;
}

// A RAR 4 block: CRC16 (the low half of CRC32 from the type byte on), type, flags, size.
void Block4(std::string& out, uint8_t type, uint16_t flags, const std::string& rest, const std::string& data = "") {
  std::string header;
  header += static_cast<char>(type);
  Put(header, flags, 2);
  Put(header, 7 + rest.size(), 2);
  header += rest;
  Put(out, Crc(header) & 0xFFFF, 2);
  out += header;
  out += data;
}

// The name field of a RAR 4 Unicode name: an ASCII stand-in (one byte per UTF-16 unit), a zero
// byte, the high byte of the first unit that needs one, then the units in all four of the format's
// ways, two bits of a flag byte each: runs of the stand-in's own bytes, a low byte under a zero or
// under the high byte, or both bytes.
std::string UnicodeName4(const std::string& name) {
  std::u16string units;
  for (size_t at = 0; at < name.size();) {
    const auto lead = static_cast<uint8_t>(name[at]);
    const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t point = length == 1 ? lead : lead & (0x3F >> (length - 1));
    for (int i = 1; i < length; ++i) point = (point << 6) | (static_cast<uint8_t>(name[at + i]) & 0x3F);
    at += static_cast<size_t>(length);
    if (point < 0x10000) {
      units += static_cast<char16_t>(point);
    } else {
      units += static_cast<char16_t>(0xD800 + ((point - 0x10000) >> 10));
      units += static_cast<char16_t>(0xDC00 + ((point - 0x10000) & 0x3FF));
    }
  }
  std::string field;
  for (char16_t unit : units) field += unit < 0x80 ? static_cast<char>(unit) : '_';
  const auto wide = std::find_if(units.begin(), units.end(), [](char16_t unit) { return unit >= 0x100; });
  const auto high = static_cast<uint8_t>(wide == units.end() ? 0 : *wide >> 8);
  field += '\0';
  field += static_cast<char>(high);
  std::vector<std::pair<int, std::string>> ways;  // how each unit or run is stored, and its bytes
  for (size_t i = 0; i < units.size();) {
    size_t run = 0;
    while (i + run < units.size() && run < 129 && units[i + run] < 0x80) ++run;
    const auto low = static_cast<char>(units[i] & 0xFF);
    if (run >= 2) {
      ways.emplace_back(3, std::string(1, static_cast<char>(run - 2)));
      i += run;
      continue;
    }
    if (units[i] < 0x100)
      ways.emplace_back(0, std::string(1, low));
    else if (units[i] >> 8 == high)
      ways.emplace_back(1, std::string(1, low));
    else
      ways.emplace_back(2, std::string{low, static_cast<char>(units[i] >> 8)});
    ++i;
  }
  for (size_t i = 0; i < ways.size(); i += 4) {
    uint8_t flags = 0;
    for (size_t k = 0; k < 4 && i + k < ways.size(); ++k)
      flags |= static_cast<uint8_t>(ways[i + k].first << (6 - 2 * k));
    field += static_cast<char>(flags);
    for (size_t k = 0; k < 4 && i + k < ways.size(); ++k) field += ways[i + k].second;
  }
  return field;
}

RarBuilt Build4(const std::vector<RarEntry>& entries, bool headersEncrypted) {
  RarBuilt built;
  built.bytes = std::string("Rar!\x1A\x07\x00", 7);
  Block4(built.bytes, 0x73, headersEncrypted ? 0x0080 : 0, std::string(6, '\0'));
  if (headersEncrypted) {
    built.bytes += Noise(256);
    return built;
  }
  for (const RarEntry& entry : entries) {
    std::string rest;
    Put(rest, entry.data.size(), 4);
    Put(rest, entry.data.size(), 4);
    rest += static_cast<char>(2);  // Windows
    Put(rest, Crc(entry.data), 4);
    Put(rest, 0x5A210000, 4);  // a DOS time
    rest += static_cast<char>(20);
    rest += static_cast<char>(0x30);  // stored
    const std::string name = entry.unicodeName ? UnicodeName4(entry.name) : entry.name;
    Put(rest, name.size(), 2);
    Put(rest, entry.directory ? 0x10 : 0x20, 4);
    rest += name;
    uint16_t flags =
        0x8000 | (entry.encrypted ? 0x04 : 0) | (entry.directory ? 0xE0 : 0) | (entry.unicodeName ? 0x200 : 0);
    built.headerOffsets.push_back(built.bytes.size());
    Block4(built.bytes, 0x74, flags, rest, entry.data);
    built.dataOffsets.push_back(built.bytes.size() - entry.data.size());
  }
  Block4(built.bytes, 0x7B, 0x4000, "");
  return built;
}

// Bits in the order RAR 5's unpacker reads them: from the top of each byte.
class BitWriter {
 public:
  void Put(uint32_t value, int count) {
    for (int i = count - 1; i >= 0; --i) bits_.push_back(((value >> i) & 1) != 0);
  }
  void Code(const char* code) {
    for (; *code != '\0'; ++code) bits_.push_back(*code == '1');
  }
  std::string Bytes() const {
    std::string bytes((bits_.size() + 7) / 8, '\0');
    for (size_t i = 0; i < bits_.size(); ++i) {
      if (bits_[i]) bytes[i / 8] = static_cast<char>(bytes[i / 8] | (0x80 >> (i % 8)));
    }
    return bytes;
  }
  // The bits used in the last byte, 1 to 8.
  int LastBits() const { return static_cast<int>((bits_.size() + 7) % 8) + 1; }

 private:
  std::vector<bool> bits_;
};

constexpr uint64_t kLongestMatch = 4097;

}  // namespace

std::string Rar5WithEntries(const std::vector<Rar5Entry>& entries) {
  std::string archive = std::string(rar5::kSignature) + rar5::MainBlock();
  for (const Rar5Entry& entry : entries) {
    std::string header;
    rar5::AppendVint(header, 2);  // a file header
    rar5::AppendVint(header, 2);  // with a data area
    rar5::AppendVint(header, entry.data.size());
    rar5::AppendVint(header, 4);  // the file has a CRC
    rar5::AppendVint(header, entry.declaredSize);
    rar5::AppendVint(header, 0x20);
    Put(header, entry.crc, 4);
    rar5::AppendVint(header, static_cast<uint64_t>(entry.method) << 7);  // version 0, 128 KiB window
    rar5::AppendVint(header, rar5::kWindows);
    rar5::AppendVint(header, entry.name.size());
    header += entry.name;
    archive += rar5::Block(header) + entry.data;
  }
  return archive + rar5::EndBlock();
}

std::string Rar5WithEntry(const std::string& name, const std::string& data, uint64_t declaredSize, uint32_t crc,
                          int method) {
  return Rar5WithEntries({{name, data, declaredSize, crc, method}});
}

// The tables: the bit lengths' own code gives 19 (a run of 11 to 138 zeros) one bit and the
// lengths 1 and 2 two; the main code then gives 257 (repeat the last match) one bit, 'A' and the
// longest length slot two; distance slots 0 and 1 one bit each; the other codes are empty.
std::string Rar5BombStream(uint64_t repeats) {
  BitWriter bits;
  for (int symbol = 0; symbol < 20; ++symbol) bits.Put(symbol == 19 ? 1 : (symbol == 1 || symbol == 2 ? 2 : 0), 4);
  const auto zeros = [&](uint32_t count) {
    for (; count > 0;) {
      const uint32_t run = std::min<uint32_t>(count, 138);
      bits.Code("0");
      bits.Put(run - 11, 7);
      count -= run;
    }
  };
  // 306 main, 64 distance, 16 low distance and 44 length symbols.
  zeros(65);
  bits.Code("11");  // 'A': 2 bits
  zeros(191);
  bits.Code("10");  // 257: 1 bit
  zeros(47);
  bits.Code("11");  // 305, the longest length slot: 2 bits
  bits.Code("10");  // distance slot 0: 1 bit
  bits.Code("10");  // distance slot 1: 1 bit
  zeros(62 + 16 + 44);
  bits.Code("10");                                        // 'A'
  bits.Code("11");                                        // a match of the longest length slot ...
  bits.Put(0x1FF, 9);                                     // ... and its longest length, 4097 ...
  bits.Code("0");                                         // ... at distance 1
  for (uint64_t i = 0; i < repeats; ++i) bits.Code("0");  // the last match again
  const std::string data = bits.Bytes();
  // The block header: its flags (tables present, last block, the size's byte count, the bits of
  // the last byte), a check byte and the size.
  const int sizeBytes = data.size() < 0x100 ? 1 : (data.size() < 0x10000 ? 2 : 3);
  const auto flags = static_cast<uint8_t>(0x80 | 0x40 | ((sizeBytes - 1) << 3) | (bits.LastBits() - 1));
  uint8_t check = 0x5A ^ flags;
  std::string size;
  Put(size, data.size(), sizeBytes);
  for (char byte : size) check ^= static_cast<uint8_t>(byte);
  return std::string(1, static_cast<char>(flags)) + static_cast<char>(check) + size + data;
}

uint64_t BombBytes(uint64_t repeats) {
  return 1 + kLongestMatch * (repeats + 1);
}

uint32_t BombCrc(uint64_t repeats) {
  const std::string chunk(1 << 16, 'A');
  uLong crc = crc32(0, nullptr, 0);
  for (uint64_t left = BombBytes(repeats); left > 0;) {
    const auto now = static_cast<uInt>(std::min<uint64_t>(left, chunk.size()));
    crc = crc32(crc, reinterpret_cast<const Bytef*>(chunk.data()), now);
    left -= now;
  }
  return static_cast<uint32_t>(crc);
}

RarBuilt BuildRar(RarFormat format, const std::vector<RarEntry>& entries, bool headersEncrypted) {
  return format == RarFormat::Rar5 ? Build5(entries, headersEncrypted) : Build4(entries, headersEncrypted);
}

void WriteRar(const std::string& path, RarFormat format, const std::vector<RarEntry>& entries, bool headersEncrypted) {
  std::ofstream(path, std::ios::binary) << BuildRar(format, entries, headersEncrypted).bytes;
}

std::vector<RarEntry> Pages(size_t count, size_t size) {
  std::vector<RarEntry> pages;
  for (size_t i = 1; i <= count; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "p%05zu.jpg", i);
    std::string data = name;
    data.resize(size, static_cast<char>('a' + i % 26));
    pages.push_back({name, data});
  }
  return pages;
}

std::string BesideTests(const std::string& program) {
  return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / program).string();
}

bool Alive(pid_t pid) {
  return kill(pid, 0) == 0 || errno != ESRCH;
}

bool RunIn(const std::string& folder, const std::string& command) {
  return std::system(("cd '" + folder + "' && " + command + " >/dev/null 2>&1").c_str()) == 0;
}

}  // namespace rartest
