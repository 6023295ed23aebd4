#include "RarFixture.h"

#include <signal.h>
#include <zlib.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "containers/Rar5Blocks.h"

namespace rartest {
namespace {

uint32_t Crc(const std::string& bytes) {
  return static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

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
