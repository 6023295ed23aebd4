/*
 * Turns listings into lines of text and reads them back, with one space after each number. An
 * entry line gives its name's length in bytes, so a name may hold spaces or line ends and still be
 * read whole. Entries come first and the end line last: Parse takes entries until something else
 * begins, and succeeds only if that is an end line, which is how a listing cut short is noticed.
 * The writing and reading halves must change together.
 */
#include <charconv>

#include "platform/TextEncoding.h"
#include "platform/archivers/RarCore.h"

namespace platform::rar {
namespace {

void AppendNumber(std::string& out, uint64_t value) {
  char digits[24];
  auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.append(digits, end);
}

bool ReadNumber(std::string_view& text, uint64_t& value) {
  // A number that runs to the end of the text is refused, since "12" may be the start of "123"
  // still on its way. `text` moves past the number and its space only on success.
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end == text.data() + text.size() || *end != ' ') return false;
  text.remove_prefix(static_cast<size_t>(end - text.data()) + 1);
  return true;
}

void AppendIdentity(std::string& out, const FileIdentity& identity) {
  AppendNumber(out, identity.device);
  out += ' ';
  AppendNumber(out, identity.inode);
  out += ' ';
}

bool ReadIdentity(std::string_view& text, FileIdentity& identity) {
  return ReadNumber(text, identity.device) && ReadNumber(text, identity.inode);
}

constexpr std::string_view kMadePartStart = "M ";

}  // namespace

std::string DecodeStoredName(std::string_view stored) {
  return IsValidUtf8(stored) ? std::string(stored) : Cp850ToUtf8(stored);
}

// One line per entry: "E", the flags, the size, the name's length, then the name and a line
// end; the last line "C", the code, and "K" when a skip failed or "H" otherwise.
std::string SerializeEntry(const CoreEntry& entry) {
  std::string out = "E ";
  out += entry.encrypted ? 'e' : '-';
  out += entry.directory ? 'd' : '-';
  out += ' ';
  AppendNumber(out, entry.size);
  out += ' ';
  AppendNumber(out, entry.name.size());
  out += ' ';
  out += entry.name;
  out += '\n';
  return out;
}

std::string SerializeEnd(const CoreListing& listing) {
  std::string out = "C ";
  // A negative code is widened to 64 bits and written as a large positive number: -30 becomes
  // 18446744073709551586, which the cast to int in Parse turns back into -30.
  AppendNumber(out, static_cast<uint64_t>(listing.code));
  out += ' ';
  out += listing.skipFailed ? 'K' : 'H';
  out += listing.headersEncrypted ? 'P' : '-';
  out += '\n';
  return out;
}

std::string Serialize(const CoreListing& listing) {
  std::string out;
  for (const CoreEntry& entry : listing.entries) out += SerializeEntry(entry);
  return out + SerializeEnd(listing);
}

bool ParseEntry(std::string_view& text, CoreEntry& entry) {
  // Works on a copy, so `text` keeps an incomplete line for a later try. In "E e- 10 5 a.jpg" the
  // size is 10 and the name 5 bytes, so 6 bytes must remain, the last for the line end.
  std::string_view rest = text;
  if (rest.size() < 5 || rest.substr(0, 2) != "E ") return false;
  entry = CoreEntry{};
  entry.encrypted = rest[2] == 'e';
  entry.directory = rest[3] == 'd';
  rest.remove_prefix(5);
  uint64_t length = 0;
  if (!ReadNumber(rest, entry.size) || !ReadNumber(rest, length) || rest.size() < length + 1) return false;
  entry.name = std::string(rest.substr(0, length));
  text = rest.substr(length + 1);
  return true;
}

std::string SerializeMadePart(const MadeEntry& made) {
  std::string out(kMadePartStart);
  AppendIdentity(out, made.folder);
  AppendIdentity(out, made.entry);
  // The last marker counts, as the target's own path may contain the same characters earlier.
  const size_t marker = made.path.rfind(kPartMarker);
  return out + (marker == std::string::npos ? "" : made.path.substr(marker + kPartMarker.size())) + '\n';
}

std::optional<MadeEntry> ParseMadePart(std::string_view text, const std::string& target) {
  if (!text.starts_with(kMadePartStart)) return std::nullopt;
  text.remove_prefix(kMadePartStart.size());
  MadeEntry made;
  if (!ReadIdentity(text, made.folder) || !ReadIdentity(text, made.entry)) return std::nullopt;
  const size_t lineEnd = text.find('\n');
  if (lineEnd == std::string_view::npos) return std::nullopt;
  made.path = target + std::string(kPartMarker) + std::string(text.substr(0, lineEnd));
  // Only the name this extraction's file takes, whatever the line says.
  if (!IsTemporaryName(made.path, target, kPartMarker)) return std::nullopt;
  return made;
}

bool Parse(std::string_view text, CoreListing& listing) {
  listing = CoreListing{};
  if (text.starts_with(kMadePartStart)) {
    const size_t lineEnd = text.find('\n');
    if (lineEnd == std::string_view::npos) return false;
    text.remove_prefix(lineEnd + 1);
  }
  for (CoreEntry entry; ParseEntry(text, entry);) listing.entries.push_back(std::move(entry));
  uint64_t code = 0;
  if (text.substr(0, 2) != "C ") return false;
  text.remove_prefix(2);
  if (!ReadNumber(text, code) || text.size() < 2) return false;
  listing.code = static_cast<int>(code);
  listing.skipFailed = text[0] == 'K';
  listing.headersEncrypted = text[1] == 'P';
  return true;
}

}  // namespace platform::rar
