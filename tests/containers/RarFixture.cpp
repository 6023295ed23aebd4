#include "RarFixture.h"

#include <signal.h>
#include <zlib.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace rartest {
namespace {

uint32_t Crc(const std::string& bytes) {
  return static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

void Put(std::string& out, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

void Vint(std::string& out, uint64_t value) {
  do {
    uint8_t byte = value & 0x7F;
    value >>= 7;
    if (value) byte |= 0x80;
    out += static_cast<char>(byte);
  } while (value);
}

// A RAR 5 block: CRC32 over the size field and the header, then the data.
void Block5(std::string& out, const std::string& header, const std::string& data = "") {
  std::string sized;
  Vint(sized, header.size());
  sized += header;
  Put(out, Crc(sized), 4);
  out += sized;
  out += data;
}

std::string Noise(size_t size) {
  std::string noise;
  for (size_t i = 0; i < size; ++i) noise += static_cast<char>((i * 131 + 7) & 0xFF);
  return noise;
}

void File5(RarBuilt& built, const RarEntry& entry) {
  std::string extra;
  if (entry.encrypted) {
    std::string record;
    Vint(record, 1);  // file encryption
    Vint(record, 0);  // AES-256
    Vint(record, 0);  // no password check value
    record += static_cast<char>(15);
    record += Noise(32);  // salt and IV
    Vint(extra, record.size());
    extra += record;
  }
  std::string header;
  Vint(header, 2);
  Vint(header, 0x2 | (extra.empty() ? 0 : 0x1));
  if (!extra.empty()) Vint(header, extra.size());
  Vint(header, entry.data.size());
  Vint(header, 0x4 | (entry.directory ? 0x1 : 0));
  Vint(header, entry.data.size());
  Vint(header, entry.directory ? 0x10 : 0x20);
  Put(header, Crc(entry.data), 4);
  Vint(header, 0);  // stored
  Vint(header, 0);  // Windows
  Vint(header, entry.name.size());
  header += entry.name;
  header += extra;
  built.headerOffsets.push_back(built.bytes.size());
  Block5(built.bytes, header, entry.data);
  built.dataOffsets.push_back(built.bytes.size() - entry.data.size());
}

RarBuilt Build5(const std::vector<RarEntry>& entries, bool headersEncrypted) {
  RarBuilt built;
  built.bytes = std::string("Rar!\x1A\x07\x01\x00", 8);
  if (headersEncrypted) {
    std::string header;
    Vint(header, 4);
    Vint(header, 0);
    Vint(header, 0);
    Vint(header, 0);
    header += static_cast<char>(15);
    header += Noise(16);
    Block5(built.bytes, header);
    built.bytes += Noise(256);
    return built;
  }
  std::string main;
  Vint(main, 1);
  Vint(main, 0);
  Vint(main, 0);
  Block5(built.bytes, main);
  for (const RarEntry& entry : entries) File5(built, entry);
  std::string end;
  Vint(end, 5);
  Vint(end, 0);
  Vint(end, 0);
  Block5(built.bytes, end);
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
    Put(rest, entry.name.size(), 2);
    Put(rest, entry.directory ? 0x10 : 0x20, 4);
    rest += entry.name;
    uint16_t flags = 0x8000 | (entry.encrypted ? 0x04 : 0) | (entry.directory ? 0xE0 : 0);
    built.headerOffsets.push_back(built.bytes.size());
    Block4(built.bytes, 0x74, flags, rest, entry.data);
    built.dataOffsets.push_back(built.bytes.size() - entry.data.size());
  }
  Block4(built.bytes, 0x7B, 0x4000, "");
  return built;
}

}  // namespace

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

ScopedVariable::ScopedVariable(const char* name, const std::string& value) : name_(name) {
  setenv(name, value.c_str(), 1);
}

ScopedVariable::~ScopedVariable() {
  unsetenv(name_);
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
