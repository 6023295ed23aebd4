#include "containers/modArchiveNames.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "core/modManageFiles.h"
#include "platform/TextEncoding.h"

namespace modArchiveNames {
namespace {

constexpr std::array<std::string_view, 11> kPageExtensions = {"jpeg", "gif",  "jpe",  "jpg",  "png", "tif",
                                                              "webp", "jfif", "heic", "heif", "bmp"};
constexpr std::array<std::string_view, 10> kArchiveExtensions = {"zip", "rar", "ace", "7z",  "tar",
                                                                 "cbr", "cbz", "cba", "cb7", "cbt"};

constexpr const char* kTemporaryMark = ".pmtmp.";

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
    level.erase(std::remove(level.begin(), level.end(), '\0'), level.end());
    if (!level.empty() && level != "." && level != "..") {
      if (!result.empty()) result += '/';
      result += level;
    }
    start = end + 1;
  }
  return result;
}

std::string TemporaryFileName(const std::string& fileName) {
  const size_t dot = fileName.rfind('.');
  if (dot == std::string::npos) return fileName + kTemporaryMark;
  return fileName.substr(0, dot) + kTemporaryMark + fileName.substr(dot + 1);
}

bool IsTemporaryFileName(const std::string& name) {
  return name.find(kTemporaryMark) != std::string::npos;
}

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
