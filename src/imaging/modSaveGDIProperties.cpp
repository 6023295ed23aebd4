// Reading a photo's EXIF items: orientation, date taken, and all of them for copying.
#include "imaging/modSaveGDIProperties.h"

#include <chrono>
#include <ctime>
#include <filesystem>

#include "core/modManageFiles.h"
#include "platform/FileStreams.h"
#include "platform/TextEncoding.h"
#include "platform/codecs/Exif.h"
#include "platform/win32/LocaleInfo.h"

namespace modSaveGDIProperties {
namespace {

// Enough of a file for its EXIF block: a JPEG's segments before the image data, a TIFF's first
// directories.
constexpr size_t kHeadBytes = 256 * 1024;

std::string FileHead(const std::string& path) {
  platform::InputFile in;
  std::string head(kHeadBytes, '\0');
  const int64_t got = in.Open(path) ? in.ReadAt(0, reinterpret_cast<uint8_t*>(head.data()), head.size()) : 0;
  head.resize(static_cast<size_t>(std::max<int64_t>(got, 0)));
  return head;
}

// The file's modification time as "yyyy-MM-dd HH:mm:ss". The caption reads it back as a date; a
// user's short date may not read back ("4 Mar 2020" splits into words, "d/M/yy" loses the century).
std::string FileDateText(const std::string& path) {
  std::error_code error;
  const auto written = std::filesystem::last_write_time(path, error);
  if (error) return {};
  const std::time_t time = std::chrono::system_clock::to_time_t(
      std::chrono::time_point_cast<std::chrono::system_clock::duration>(std::chrono::file_clock::to_sys(written)));
  std::tm local{};
  if (localtime_r(&time, &local) == nullptr) return {};
  const platform::DateTimeParts parts{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                      local.tm_hour,        local.tm_min,     local.tm_sec};
  return platform::FormatDateTime(parts, "yyyy-MM-dd HH:mm:ss");
}

// The date field ends in blanks, tabs or NULs and may start with blanks.
std::string Trimmed(const std::string& text) {
  return std::string(platform::TrimmedStart(platform::TrimmedEnd(text, std::string_view(" \t\0", 3)), " "));
}

}  // namespace

void GetExifDateOrientation(const std::string& path, bool wantDate, bool wantOrientation, std::string& date,
                            int16_t& orientation) {
  date.clear();
  orientation = 1;
  if (!modManageFiles::IsExistingFile(path) || (!wantDate && !wantOrientation)) return;
  const codecs::ExifInfo info = codecs::ReadExifBlock(codecs::ExifBlockOf(FileHead(path)));
  if (wantOrientation) orientation = static_cast<int16_t>(info.orientation);
  if (!wantDate) return;
  date = Trimmed(info.dateTimeOriginal);
  if (date.empty()) date = FileDateText(path);
}

std::string GetExifDate(const std::string& path) {
  std::string date;
  int16_t orientation = 1;
  GetExifDateOrientation(path, true, false, date, orientation);
  return date;
}

void GetAllImageProperties(const std::string& path, std::string& items, int32_t& count, int32_t& orientationIndex) {
  items.clear();
  count = 0;
  if (!modManageFiles::IsExistingFile(path)) return;
  orientationIndex = -1;
  std::string block = codecs::ExifBlockOf(FileHead(path));
  const codecs::ExifItems listed = codecs::ListExifItems(block);
  if (listed.tags.empty()) return;
  items = std::move(block);
  count = static_cast<int32_t>(listed.tags.size());
  orientationIndex = listed.orientationIndex;
}

}  // namespace modSaveGDIProperties
