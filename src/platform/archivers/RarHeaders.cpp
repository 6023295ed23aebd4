#include "platform/archivers/RarHeaders.h"

#include <algorithm>
#include <functional>

#include "platform/FileStreams.h"
#include "platform/TextEncoding.h"

namespace platform::rar {
namespace {

constexpr std::string_view kRar4Signature("Rar!\x1A\x07\x00", 7);
constexpr std::string_view kRar5Signature("Rar!\x1A\x07\x01\x00", 8);
constexpr uint64_t kMaxHeaderBytes = 2u << 20;  // the format's own limit on a header
constexpr size_t kMaxFiles = 1u << 20;

using ReadAt = std::function<std::string(uint64_t offset, size_t size)>;

// Reads the fields of one header; any overrun marks it damaged.
class Fields {
 public:
  explicit Fields(std::string_view bytes) : bytes_(bytes) {}
  uint64_t Vint() {
    uint64_t value = 0;
    for (int shift = 0; shift < 70; shift += 7) {
      if (at_ >= bytes_.size()) return Fail();
      const auto byte = static_cast<uint8_t>(bytes_[at_++]);
      if (shift < 64) value |= static_cast<uint64_t>(byte & 0x7F) << shift;
      if ((byte & 0x80) == 0) return value;
    }
    return Fail();
  }
  void Skip(uint64_t count) {
    if (count > bytes_.size() - at_) {
      Fail();
      return;
    }
    at_ += count;
  }
  std::string_view Take(uint64_t count) {
    if (count > bytes_.size() - at_) {
      Fail();
      return {};
    }
    std::string_view part = bytes_.substr(at_, count);
    at_ += count;
    return part;
  }
  size_t Position() const { return at_; }
  bool Damaged() const { return damaged_; }

 private:
  uint64_t Fail() {
    damaged_ = true;
    at_ = bytes_.size();
    return 0;
  }
  std::string_view bytes_;
  size_t at_ = 0;
  bool damaged_ = false;
};

// A vint at the start of `bytes`: its value and length (0 when incomplete).
size_t ReadVint(std::string_view bytes, uint64_t& value) {
  Fields fields(bytes);
  value = fields.Vint();
  return fields.Damaged() ? 0 : fields.Position();
}

// True when the extra area holds a file-encryption record.
bool HasEncryptionRecord(std::string_view extra) {
  Fields fields(extra);
  while (!fields.Damaged() && fields.Position() < extra.size()) {
    const uint64_t size = fields.Vint();
    const size_t start = fields.Position();
    const uint64_t type = fields.Vint();
    if (fields.Damaged()) return false;
    if (type == 1) return true;
    const size_t used = fields.Position() - start;
    if (size < used) return false;
    fields.Skip(size - used);
  }
  return false;
}

// The file header's fields after the common ones; false when damaged.
bool ReadFileHeader(Fields& fields, uint64_t extraSize, size_t headerEnd, RarFileHeader& file,
                    std::string_view header) {
  const uint64_t fileFlags = fields.Vint();
  file.size = fields.Vint();
  fields.Vint();  // attributes
  if (fileFlags & 0x2) fields.Skip(4);
  if (fileFlags & 0x4) {
    const std::string_view crc = fields.Take(4);
    file.hasCrc = crc.size() == 4;
    for (size_t i = 0; i < crc.size(); ++i) file.crc |= static_cast<uint32_t>(static_cast<uint8_t>(crc[i])) << (8 * i);
  }
  fields.Vint();  // compression
  fields.Vint();  // host system
  const uint64_t nameLength = fields.Vint();
  file.name = std::string(fields.Take(nameLength));
  file.unicodeName = file.name;
  file.directory = (fileFlags & 0x1) != 0;
  if (fields.Damaged() || extraSize > headerEnd - fields.Position()) return false;
  file.encrypted = HasEncryptionRecord(header.substr(headerEnd - extraSize, extraSize));
  return true;
}

// UTF-16 units in UTF-8, up to the first zero; a lone surrogate is U+FFFD.
std::string Utf16ToUtf8(const std::u16string& units) {
  std::string text;
  for (size_t i = 0; i < units.size() && units[i] != 0; ++i) {
    char32_t point = units[i];
    const bool high = point >= 0xD800 && point < 0xDC00;
    if (high && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000)
      point = 0x10000 + ((point - 0xD800) << 10) + (units[++i] - 0xDC00);
    else if (point >= 0xD800 && point < 0xE000)
      point = 0xFFFD;
    AppendUtf8(text, point);
  }
  return text;
}

// RAR 4's Unicode form of a name follows the name in a code page and a zero byte: a high byte, then
// for each UTF-16 unit two bits of a flag byte (read from its top) saying how it is stored: a low byte
// under a zero or under the high byte, both bytes, or a run of units taken from the field's bytes at
// their places (plus a correction, under the high byte, when the run's length byte has its top bit).
// A field without the zero byte is a name in UTF-8. "" when the form runs short.
std::string UnicodeName4(std::string_view field) {
  const size_t zero = field.find('\0');
  if (zero == std::string_view::npos) return IsValidUtf8(field) ? std::string(field) : "";
  const auto byte = [&](size_t at) { return static_cast<uint8_t>(field[at]); };
  size_t at = zero + 1;
  if (at >= field.size()) return "";
  const uint8_t highByte = byte(at++);
  std::u16string units;
  uint8_t flags = 0;
  int flagBits = 0;
  while (at < field.size() && units.size() < field.size()) {
    if (flagBits == 0) {
      flags = byte(at++);
      flagBits = 8;
    }
    flagBits -= 2;
    const int mode = (flags >> flagBits) & 3;
    const size_t needs = mode == 2 ? 2 : 1;
    if (field.size() - at < needs) return "";
    if (mode == 0) {
      units += static_cast<char16_t>(byte(at++));
    } else if (mode == 1) {
      units += static_cast<char16_t>((highByte << 8) | byte(at++));
    } else if (mode == 2) {
      units += static_cast<char16_t>(byte(at) | (byte(at + 1) << 8));
      at += 2;
    } else {
      const uint8_t length = byte(at++);
      uint8_t correction = 0, high = 0;
      if (length & 0x80) {
        if (at >= field.size()) return "";
        correction = byte(at++);
        high = highByte;
      }
      for (int left = (length & 0x7F) + 2; left > 0 && units.size() < field.size(); --left)
        units += static_cast<char16_t>((high << 8) | static_cast<uint8_t>(byte(units.size()) + correction));
    }
  }
  return Utf16ToUtf8(units);
}

std::string WithSlashes(std::string name) {
  std::replace(name.begin(), name.end(), '\\', '/');
  return name;
}

uint32_t Little(std::string_view bytes, size_t at, size_t count) {
  uint32_t value = 0;
  for (size_t i = 0; i < count; ++i) value |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + i])) << (8 * i);
  return value;
}

// RAR 4: CRC16, type, flags, size; a long block (flag 0x8000) adds a data size; a file header
// (0x74) has the packed size there, the data's CRC32 at 16, the name's length at 26 and the
// name at 32, or at 40 with the high halves of the sizes (flag 0x100).
RarWalk Walk4(const ReadAt& read, RarWalk walk, size_t maxFiles) {
  uint64_t offset = 7;
  while (walk.files.size() < maxFiles) {
    const std::string start = read(offset, 7);
    if (start.empty()) walk.complete = true;
    if (start.size() < 7) break;
    const uint8_t type = static_cast<uint8_t>(start[2]);
    const uint32_t flags = Little(start, 3, 2);
    const uint32_t size = Little(start, 5, 2);
    if (size < 7) break;
    const std::string header = read(offset, size);
    if (header.size() != size) break;
    uint64_t data = 0;
    if (type == 0x73 && (flags & 0x80)) {
      walk.headersEncrypted = true;
      break;
    }
    if (type == 0x7B) {
      walk.complete = true;
      break;
    }
    if (type == 0x74) {
      const size_t nameAt = (flags & 0x100) ? 40 : 32;
      if (size < nameAt) break;
      const uint32_t nameLength = Little(header, 26, 2);
      if (nameAt + nameLength > size) break;
      RarFileHeader file;
      file.name = header.substr(nameAt, nameLength);
      file.encrypted = (flags & 0x04) != 0;
      file.directory = (flags & 0xE0) == 0xE0;
      file.hasCrc = true;
      file.crc = Little(header, 16, 4);
      file.size = Little(header, 11, 4) | ((flags & 0x100) ? static_cast<uint64_t>(Little(header, 36, 4)) << 32 : 0);
      file.plainName = (flags & 0x200) == 0 && file.name.find('\\') == std::string::npos;
      if (flags & 0x200) file.unicodeName = WithSlashes(UnicodeName4(file.name));
      data = Little(header, 7, 4) | ((flags & 0x100) ? static_cast<uint64_t>(Little(header, 32, 4)) << 32 : 0);
      walk.files.push_back(std::move(file));
    } else if ((flags & 0x8000) && size >= 11) {
      data = Little(header, 7, 4);
    }
    offset += size + data;
  }
  return walk;
}

RarWalk Walk(const ReadAt& read, size_t maxFiles = kMaxFiles) {
  RarWalk walk;
  const std::string signature = read(0, kRar5Signature.size());
  if (std::string_view(signature).substr(0, kRar4Signature.size()) == kRar4Signature) {
    walk.isRar4 = true;
    return Walk4(read, walk, maxFiles);
  }
  if (signature != kRar5Signature) return walk;
  walk.isRar5 = true;
  uint64_t offset = kRar5Signature.size();
  while (walk.files.size() < maxFiles) {
    // CRC32, then the header size as a vint of at most 3 bytes.
    const std::string start = read(offset, 7);
    if (start.empty()) walk.complete = true;
    uint64_t headerSize = 0;
    const size_t sizeLength = start.size() > 4 ? ReadVint(std::string_view(start).substr(4), headerSize) : 0;
    if (sizeLength == 0 || headerSize == 0 || headerSize > kMaxHeaderBytes) break;
    const std::string header = read(offset + 4 + sizeLength, headerSize);
    if (header.size() != headerSize) break;
    Fields fields(header);
    const uint64_t type = fields.Vint();
    const uint64_t flags = fields.Vint();
    const uint64_t extraSize = (flags & 0x1) ? fields.Vint() : 0;
    const uint64_t dataSize = (flags & 0x2) ? fields.Vint() : 0;
    if (fields.Damaged()) break;
    if (type == 4) {
      walk.headersEncrypted = true;
      break;
    }
    if (type == 5) {
      walk.complete = true;
      break;
    }
    if (type == 2) {
      RarFileHeader file;
      if (!ReadFileHeader(fields, extraSize, header.size(), file, header)) break;
      walk.files.push_back(std::move(file));
    }
    const uint64_t next = offset + 4 + sizeLength + headerSize + dataSize;
    if (next <= offset) break;
    offset = next;
  }
  return walk;
}

}  // namespace

RarVersion SniffRarVersion(std::string_view start) {
  if (start.substr(0, kRar5Signature.size()) == kRar5Signature) return RarVersion::Rar5;
  if (start.substr(0, kRar4Signature.size()) == kRar4Signature) return RarVersion::Rar4;
  return RarVersion::None;
}

bool Rar4HeadersEncrypted(std::string_view start) {
  // The main header follows the marker: CRC16, type 0x73, flags (little-endian).
  if (SniffRarVersion(start) != RarVersion::Rar4 || start.size() < 12) return false;
  if (static_cast<uint8_t>(start[9]) != 0x73) return false;
  return (static_cast<uint8_t>(start[10]) & 0x80) != 0;
}

bool Rar5HeadersEncrypted(std::string_view start) {
  if (SniffRarVersion(start) != RarVersion::Rar5) return false;
  // CRC32, the header size, then the type.
  Fields fields(start.substr(kRar5Signature.size() + 4));
  fields.Vint();
  return !fields.Damaged() && fields.Vint() == 4 && !fields.Damaged();
}

RarWalk WalkRar(const std::string& path, size_t maxFiles) {
  InputFile file;
  if (!file.Open(path)) return {};
  return Walk(
      [&](uint64_t offset, size_t size) {
        std::string bytes(size, '\0');
        const int64_t got = file.ReadAt(offset, reinterpret_cast<uint8_t*>(bytes.data()), size);
        bytes.resize(got > 0 ? static_cast<size_t>(got) : 0);
        return bytes;
      },
      std::min(maxFiles, kMaxFiles));
}

RarWalk WalkRarBytes(std::string_view bytes) {
  return Walk([&](uint64_t offset, size_t size) {
    if (offset >= bytes.size()) return std::string();
    return std::string(bytes.substr(offset, size));
  });
}

}  // namespace platform::rar
