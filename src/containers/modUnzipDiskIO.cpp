#include "containers/modUnzipDiskIO.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "containers/ZipMessages.h"

namespace fs = std::filesystem;

namespace modUnzipDiskIO {
namespace {

// Whether `parent` lies inside `folder` once the links of both are resolved. Asked before any
// folder is made, so a link cannot lead the folders made for an entry elsewhere either.
bool LiesInside(const std::string& parent, const std::string& folder) {
  std::error_code ec;
  const fs::path realFolder = fs::weakly_canonical(folder, ec);
  if (ec) return false;
  const fs::path realParent = fs::weakly_canonical(parent, ec);
  if (ec) return false;
  // A folder that does not exist yet keeps its trailing "/" as an empty last element.
  auto folderEnd = realFolder.end();
  if (folderEnd != realFolder.begin() && realFolder.filename().empty()) --folderEnd;
  auto [folderAt, parentAt] = std::mismatch(realFolder.begin(), folderEnd, realParent.begin(), realParent.end());
  return folderAt == folderEnd;
}

// The written file never follows a link planted under its name, and only a complete file
// takes the final name.
bool WriteReplacing(const fs::path& path, const std::vector<uint8_t>& data) {
  fs::path temp = path;
  temp += ".pmtmp";
  std::error_code ec;
  fs::remove(temp, ec);
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    out.close();
    if (!out) {
      fs::remove(temp, ec);
      return false;
    }
  }
  fs::rename(temp, path, ec);
  if (!ec) return true;
  fs::remove(temp, ec);  // the failed rename is the answer, whatever the removal gives
  return false;
}

std::chrono::system_clock::time_point ToTimePoint(const DateValue& d) {
  std::tm tm{};
  tm.tm_year = d.year - 1900;
  tm.tm_mon = d.month - 1;
  tm.tm_mday = d.day;
  tm.tm_hour = d.hour;
  tm.tm_min = d.minute;
  tm.tm_sec = d.second;
  tm.tm_isdst = -1;  // the DOS fields are local time, whatever the season
  return std::chrono::system_clock::from_time_t(std::mktime(&tm));
}

}  // namespace

std::string SafeRelativePath(const std::string& entryName) {
  std::string name = entryName;
  for (char& c : name) {
    if (c == '\\') c = '/';
  }
  if (name.empty() || name.find('\0') != std::string::npos || name.front() == '/' || name.back() == '/') return "";
  if (name.size() >= 2 && name[1] == ':') return "";  // a drive letter
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string::npos) end = name.size();
    if (name.compare(start, end - start, "..") == 0) return "";
    start = end + 1;
  }
  return name;
}

int16_t WriteUnpackedFile(const std::string& fileName, const std::string& folder, const std::vector<uint8_t>& data,
                          uint16_t dosDate, uint16_t dosTime) {
  std::string relative = SafeRelativePath(fileName);
  if (relative.empty() || folder.empty()) return -1;
  std::string path = folder;
  if (path.back() != '/') path += '/';
  path += relative;
  std::string parent = FolderOfPath(path);
  if (!LiesInside(parent, folder)) return -1;
  CreateFolderTree(parent);  // a failure has shown its message; the write below fails then
  if (!WriteReplacing(path, data)) return -1;
  if (dosDate != 0 || dosTime != 0) SetFileDosDateTime(path, dosDate, dosTime);
  return 0;
}

bool SetFileDosDateTime(const std::string& path, uint16_t dosDate, uint16_t dosTime) {
  DateValue d = DosDateTimeToDate(dosDate, dosTime);
  return SetFileTimes(path, d, d, DateValue{});
}

DateValue DosDateTimeToDate(uint16_t dosDate, uint16_t dosTime) {
  DateValue d;
  d.year = 1980 + (dosDate >> 9);
  d.month = (dosDate >> 5) & 15;
  d.day = dosDate & 31;
  d.hour = dosTime >> 11;
  d.minute = (dosTime >> 5) & 63;
  d.second = (dosTime & 31) * 2;
  return d;
}

bool SetFileTimes(const std::string& path, const DateValue&, const DateValue& lastWrite, const DateValue&) {
  // The access time is the moment of writing already.
  std::error_code ec;
  auto when = std::chrono::file_clock::from_sys(ToTimePoint(lastWrite));
  fs::last_write_time(path, when, ec);
  return !ec;
}

bool CreateFolderTree(const std::string& folder) {
  std::error_code ec;
  if (fs::is_directory(folder, ec)) return true;
  fs::create_directories(folder, ec);
  if (ec || !fs::is_directory(folder, ec)) {
    ZipMessages::ShowError(ec ? ec.message() : std::make_error_code(std::errc::not_a_directory).message());
    return false;
  }
  return true;
}

std::string FolderOfPath(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash != std::string::npos) return path.substr(0, slash + 1);
  std::error_code ec;
  std::string current = fs::current_path(ec).string();
  return current.empty() || current.back() == '/' ? current : current + "/";
}

std::string PathSeparator() {
  return "/";
}

}  // namespace modUnzipDiskIO
