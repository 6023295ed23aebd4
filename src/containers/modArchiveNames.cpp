/*
 * Turns names stored in archives into UTF-8 text, relative paths and temporary file names, and
 * tells pages from nested archives by extension. A decoded name goes through ExtractedFileName,
 * whose cleaned path is also the key by which FirstOfEachPlace drops duplicates. PlacesInFolder
 * expects such cleaned paths, since its numbering looks for "/" alone. ExtractedPageName takes a
 * separate route: it keeps a single level and puts the temporary mark in it. State is limited to
 * the look-alike table, built on first use, and the set inside each FirstOfEachPlace.
 */
#include "containers/modArchiveNames.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <string_view>

#include "core/modManageFiles.h"
#include "platform/Files.h"
#include "platform/TextEncoding.h"

namespace modArchiveNames {
namespace {

constexpr std::array<std::string_view, 11> kPageExtensions = {"jpeg", "gif",  "jpe",  "jpg",  "png", "tif",
                                                              "webp", "jfif", "heic", "heif", "bmp"};
constexpr std::array<std::string_view, 10> kArchiveExtensions = {"zip", "rar", "ace", "7z",  "tar",
                                                                 "cbr", "cbz", "cba", "cb7", "cbt"};

// The mark brings both its dots, so a name without an extension ends in one: "page" becomes
// "page.pmtmp.".
constexpr const char* kTemporaryMark = ".pmtmp.";

std::string LastLevel(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool IsNoName(const std::string& level) {
  return level.empty() || level == "." || level == "..";
}

// Each letter of code page 850's upper half, as UTF-8, with its plain look-alike; letters without
// one are not listed and stay as they are.
const std::map<std::string, std::string>& Cp850Lookalikes() {
  static const std::map<std::string, std::string> table = [] {
    std::map<std::string, std::string> map;
    for (int code = 128; code < 256; ++code) {
      const std::string byte(1, static_cast<char>(code));
      std::string lookalike = modManageFiles::OemToAsciiLookalike(byte);
      if (std::all_of(lookalike.begin(), lookalike.end(), [](char c) { return static_cast<unsigned char>(c) < 128; }))
        map.emplace(platform::Cp850ToUtf8(byte), std::move(lookalike));
    }
    return map;
  }();
  return table;
}

// Page names are UTF-8 (decoded from the archive's code page): each letter of code page 850 gets
// the look-alike its byte would get.
std::string AsciiLookalikeOf(const std::string& name) {
  const auto& table = Cp850Lookalikes();
  std::string out;
  for (size_t at = 0; at < name.size();) {
    const auto lead = static_cast<unsigned char>(name[at]);
    // The lead byte gives the length of the UTF-8 sequence. A stray continuation byte (0x80 to
    // 0xBF) counts as one and is copied unchanged, so the loop moves on even in malformed text.
    const size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    const std::string letter = name.substr(at, length);
    const auto found = length > 1 ? table.find(letter) : table.end();
    out += found != table.end() ? found->second : letter;
    at += length;
  }
  return out;
}

// `name` with "~" and `number` before the extension of its last level.
std::string Numbered(const std::string& name, int number) {
  const size_t dot = name.rfind('.');
  const size_t slash = name.rfind('/');
  const std::string mark = "~" + std::to_string(number);
  // A last dot that lies before the last slash belongs to a folder: "a.b/x" becomes "a.b/x~1", not
  // "a~1.b/x".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return name + mark;
  return name.substr(0, dot) + mark + name.substr(dot);
}

template <size_t N>
bool IsOneOf(const std::array<std::string_view, N>& list, const std::string& text) {
  return std::find(list.begin(), list.end(), text) != list.end();
}

}  // namespace

std::string DecodeZipEntryName(const std::string& stored, bool windowsNames) {
  if (platform::IsValidUtf8(stored)) return stored;
  return windowsNames ? platform::Cp1252ToUtf8(stored) : modManageFiles::OemToAnsi(stored);
}

std::string ExtractedFileName(const std::string& pageName) {
  std::string result;
  size_t start = 0;
  while (start <= pageName.size()) {
    size_t end = pageName.find_first_of("/\\", start);
    if (end == std::string::npos) end = pageName.size();
    std::string level = pageName.substr(start, end - start);
    // NULs go before the level is tested; otherwise a ".." with a NUL between its dots would pass
    // the test and turn into ".." afterwards.
    level.erase(std::remove(level.begin(), level.end(), '\0'), level.end());
    // A ".." is dropped, not resolved: "a/../b.jpg" gives "a/b.jpg".
    if (!level.empty() && level != "." && level != "..") {
      if (!result.empty()) result += '/';
      result += level;
    }
    start = end + 1;
  }
  return result;
}

bool FirstOfEachPlace::Take(const std::string& name) {
  std::string place = ExtractedFileName(name);
  return !place.empty() && places_.insert(std::move(place)).second;
}

std::vector<std::string> PlacesInFolder(const std::vector<std::string>& names) {
  std::unordered_set<std::string> folders;
  // Starts with every name of the listing, so a numbered name can't take the place of a file that
  // comes later.
  std::unordered_set<std::string> taken(names.begin(), names.end());
  for (const std::string& name : names) {
    for (std::string& level : platform::FolderLevels(name)) folders.insert(std::move(level));
  }
  std::vector<std::string> places;
  places.reserve(names.size());
  for (const std::string& name : names) {
    std::string place = name;
    // A file's own name is in `taken` from the start, hence the `place != name` test; without it
    // every file would be renumbered. With "x.png", "x.png/y.png" and "x~1.png", the first tries
    // "x~1.png", finds it taken and lies at "x~2.png".
    for (int number = 1; folders.contains(place) || (place != name && taken.contains(place)); ++number)
      place = Numbered(name, number);
    taken.insert(place);
    places.push_back(std::move(place));
  }
  return places;
}

std::string TemporaryFileName(const std::string& fileName) {
  const size_t dot = fileName.rfind('.');
  if (dot == std::string::npos) return fileName + kTemporaryMark;
  return fileName.substr(0, dot) + kTemporaryMark + fileName.substr(dot + 1);
}

std::optional<std::string> ExtractedPageName(const std::string& pageName, bool asciiLookalike) {
  // Tested before marking, because the mark would hide such a level: "a/.." would become
  // "a/..pmtmp." and pass as a name.
  if (IsNoName(LastLevel(pageName))) return std::nullopt;
  // Marked before the whole name's last dot: a dot in a folder's name leaves only what follows it.
  const std::string name = LastLevel(TemporaryFileName(pageName));
  if (IsNoName(name)) return std::nullopt;
  return asciiLookalike ? AsciiLookalikeOf(name) : name;
}

bool IsTemporaryFileName(const std::string& name) {
  return name.find(kTemporaryMark) != std::string::npos;
}

// The comparison is exact: the extension must come in lower case and without its dot.
bool IsPageExtension(const std::string& lowerExtension) {
  return IsOneOf(kPageExtensions, lowerExtension);
}

std::vector<std::string> PageExtensions() {
  return {kPageExtensions.begin(), kPageExtensions.end()};
}

bool IsArchiveExtension(const std::string& lowerExtension) {
  return IsOneOf(kArchiveExtensions, lowerExtension);
}

}  // namespace modArchiveNames
