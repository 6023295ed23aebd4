#include "containers/modManageCompressFiles.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <vector>

#include "containers/modArchiveNames.h"
#include "platform/FileStreams.h"

namespace modManageCompressFiles {
namespace {

constexpr uint16_t kRar = 0x6152;  // "Ra"
constexpr uint16_t kZip = 0x4B50;  // "PK"
constexpr uint16_t k7z = 0x7A37;   // "7z"
constexpr uint16_t kAce = 0x412A;  // "*A" at offset 8
constexpr int kFailedDigits = 1111;
// Enough of a file's start for every signature (the ACE one ends at byte 10).
constexpr size_t kHeadSize = 10;

// The first `count` bytes of an open file; fewer when it is shorter or unreadable.
std::vector<uint8_t> ReadHead(platform::InputFile& in, size_t count) {
  std::vector<uint8_t> bytes(count);
  bytes.resize(static_cast<size_t>(std::max<int64_t>(in.ReadAt(0, bytes.data(), count), 0)));
  return bytes;
}

// Only a regular file can be an archive: a FIFO named like one is never opened (see
// platform::OpenRegularFile).
std::vector<uint8_t> FirstBytes(const std::string& path, size_t count) {
  platform::InputFile in;
  return in.Open(path) ? ReadHead(in, count) : std::vector<uint8_t>();
}

bool HasValueAt(const std::vector<uint8_t>& bytes, size_t offset, uint16_t value) {
  return bytes.size() >= offset + 2 && (bytes[offset] | (bytes[offset + 1] << 8)) == value;
}

enum class Kind { Zip, Rar, Ace, SevenZip };

// Whether the first bytes of a file carry the signature of a kind of archive.
bool HasSignature(const std::vector<uint8_t>& head, Kind kind) {
  switch (kind) {
    case Kind::Zip:
      return HasValueAt(head, 0, kZip);
    case Kind::Rar:
      return HasValueAt(head, 0, kRar);
    case Kind::Ace:
      return HasValueAt(head, 8, kAce);
    case Kind::SevenZip:
      return HasValueAt(head, 0, k7z);
  }
  return false;
}

bool FileHasSignature(const std::string& path, Kind kind) {
  return HasSignature(FirstBytes(path, kHeadSize), kind);
}

struct Family {
  Kind ownKind;
  bool plain;
};

// The kind an archive extension names and whether it is of the plain family; tar names none.
std::optional<Family> FamilyOf(const std::string& extension) {
  static const std::array<std::pair<std::string_view, Family>, 8> kFamilies = {{
      {"zip", {Kind::Zip, true}},
      {"cbz", {Kind::Zip, false}},
      {"rar", {Kind::Rar, true}},
      {"cbr", {Kind::Rar, false}},
      {"ace", {Kind::Ace, true}},
      {"cba", {Kind::Ace, false}},
      {"7z", {Kind::SevenZip, true}},
      {"cb7", {Kind::SevenZip, false}},
  }};
  for (const auto& [name, family] : kFamilies) {
    if (name == extension) return family;
  }
  return std::nullopt;
}

std::string ExtensionOf(Kind kind, bool plain) {
  switch (kind) {
    case Kind::Zip:
      return plain ? "zip" : "cbz";
    case Kind::Rar:
      return plain ? "rar" : "cbr";
    case Kind::Ace:
      return plain ? "ace" : "cba";
    case Kind::SevenZip:
      return plain ? "7z" : "cb7";
  }
  return "";
}

// `count` bytes from `offset` (those past the end of the file read as 0); false only when the file
// cannot be read there.
bool ReadBytesAt(platform::InputFile& in, uint64_t offset, size_t count, uint8_t* bytes) {
  std::fill(bytes, bytes + count, uint8_t{0});
  const uint64_t length = in.Size();
  if (offset >= length) return true;
  const auto wanted = static_cast<size_t>(std::min<uint64_t>(count, length - offset));
  return in.ReadAt(offset, bytes, wanted) == static_cast<int64_t>(wanted);
}

// The quick id of an open file.
std::optional<double> QuickIdOf(platform::InputFile& in) {
  const uint64_t length = in.Size();
  // p = L x 0.6 rounded; 3L/5 never ends in a half, so this is exact for every length.
  const uint64_t p = (6 * length + 5) / 10;
  // The two signed 16-bit values at p - 1 and p + 1, read together.
  uint8_t bytes[4];
  int digits = kFailedDigits;
  if (p >= 1 && ReadBytesAt(in, p - 1, sizeof bytes, bytes)) {
    const auto a = static_cast<int16_t>(bytes[0] | (bytes[1] << 8));
    const auto b = static_cast<int16_t>(bytes[2] | (bytes[3] << 8));
    digits = std::abs(int32_t{a} + int32_t{b}) % 10000;
  }
  return static_cast<double>(length) * 10000.0 + digits;
}

bool HasAnySignature(const std::vector<uint8_t>& head) {
  return std::ranges::any_of(std::array{Kind::Rar, Kind::Zip, Kind::SevenZip, Kind::Ace},
                             [&head](Kind kind) { return HasSignature(head, kind); });
}

}  // namespace

bool HasRarSignature(const std::string& path) {
  return FileHasSignature(path, Kind::Rar);
}

bool HasZipSignature(const std::string& path) {
  return FileHasSignature(path, Kind::Zip);
}

bool Has7zSignature(const std::string& path) {
  return FileHasSignature(path, Kind::SevenZip);
}

bool HasAceSignature(const std::string& path) {
  return FileHasSignature(path, Kind::Ace);
}

bool IsCompressedFile(const std::string& path) {
  return HasAnySignature(FirstBytes(path, kHeadSize));
}

std::string ExtensionBySignature(const std::string& path, const std::string& lowerExtension) {
  if (modArchiveNames::IsPageExtension(lowerExtension)) return lowerExtension;
  std::optional<Family> family = FamilyOf(lowerExtension);
  const bool plain = family ? family->plain : lowerExtension == "tar";
  const std::vector<uint8_t> head = FirstBytes(path, kHeadSize);
  for (Kind kind : {Kind::Zip, Kind::Rar, Kind::Ace, Kind::SevenZip}) {
    if (family && family->ownKind == kind) continue;
    if (HasSignature(head, kind)) return ExtensionOf(kind, plain);
  }
  return lowerExtension;
}

std::optional<double> GetFileQuickId(const std::string& path) {
  platform::InputFile in;
  return in.Open(path) ? QuickIdOf(in) : std::nullopt;
}

std::optional<double> GetArchiveQuickId(const std::string& path) {
  platform::InputFile in;
  if (!in.Open(path) || !HasAnySignature(ReadHead(in, kHeadSize))) return std::nullopt;
  return QuickIdOf(in);
}

std::string QuickIdText(double quickId) {
  char text[32];
  std::snprintf(text, sizeof text, "%.0f", quickId);
  return text;
}

std::string GetFileQuickIdText(const std::string& path) {
  std::optional<double> id = GetFileQuickId(path);
  return id ? QuickIdText(*id) : std::string();
}

}  // namespace modManageCompressFiles
