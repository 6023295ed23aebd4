#include "containers/modUnzipDiskIO.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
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

// The folders from `folder` up that do not exist yet, deepest first.
std::vector<std::string> MissingFolders(const std::string& folder) {
  std::vector<std::string> missing;
  std::error_code ec;
  for (fs::path p = fs::path(folder).lexically_normal(); !p.empty() && !fs::exists(p, ec); p = p.parent_path()) {
    if (p.has_filename()) missing.push_back(p.string());
    if (p == p.parent_path()) break;
  }
  return missing;
}

// What writing `relative` below `folder` needs of its folders, found with one status look-up per
// level: `known` when every level is a plain folder, or missing from some level on (`missing`,
// deepest first). Anything else (a link, a file where a folder should be) is left to the full
// check.
struct Levels {
  bool known = true;
  std::vector<std::string> missing;
};

Levels InspectLevels(const std::string& folder, const std::string& relative, const std::string& parent) {
  Levels levels;
  std::string path = folder.back() == '/' ? folder : folder + '/';
  std::error_code ec;
  for (size_t start = 0, slash; (slash = relative.find('/', start)) != std::string::npos; start = slash + 1) {
    path.append(relative, start, slash - start);
    const fs::file_type type = fs::symlink_status(path, ec).type();
    if (type == fs::file_type::not_found) {
      // The folder itself may be missing too.
      levels.missing = MissingFolders(parent);
      return levels;
    }
    if (type != fs::file_type::directory) {
      levels.known = false;
      return levels;
    }
    path += '/';
  }
  return levels;
}

std::chrono::system_clock::time_point ToTimePoint(const DateValue& d) {
  // Entries of one archive often share their time; the time zone is looked up once for them.
  thread_local DateValue lastDate{0, 0, 0};
  thread_local std::chrono::system_clock::time_point lastPoint;
  if (d == lastDate) return lastPoint;
  std::tm tm{};
  tm.tm_year = d.year - 1900;
  tm.tm_mon = d.month - 1;
  tm.tm_mday = d.day;
  tm.tm_hour = d.hour;
  tm.tm_min = d.minute;
  tm.tm_sec = d.second;
  tm.tm_isdst = -1;  // the DOS fields are local time, whatever the season
  lastDate = d;
  lastPoint = std::chrono::system_clock::from_time_t(std::mktime(&tm));
  return lastPoint;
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
  UnpackedFileWriter writer;
  if (!writer.Open(fileName, folder) || !writer.Write(data.data(), data.size())) return -1;
  return writer.Finish(dosDate, dosTime) ? 0 : -1;
}

bool UnpackedFileWriter::Open(const std::string& fileName, const std::string& folder) {
  Abandon();
  std::string relative = SafeRelativePath(fileName);
  if (relative.empty() || folder.empty()) return false;
  std::string path = folder;
  if (path.back() != '/') path += '/';
  path += relative;
  std::string parent = FolderOfPath(path);
  Levels levels = InspectLevels(folder, relative, parent);
  if (!levels.known) {
    if (!LiesInside(parent, folder)) return false;
    levels.missing = MissingFolders(parent);
  }
  madeFolders_ = std::move(levels.missing);
  // A failure has shown its message; the file cannot be made then.
  if (!madeFolders_.empty() || !levels.known) CreateFolderTree(parent);
  // The written file never follows a link planted under its name ("x": made anew, or not at
  // all), and only a complete file takes the final name.
  path_ = path;
  temp_ = path + ".pmtmp";
  file_ = std::fopen(temp_.c_str(), "wbx");
  if (!file_) {
    // A temporary file left behind, or the target folder itself missing.
    std::error_code ec;
    fs::remove(temp_, ec);
    if (madeFolders_.empty() && levels.known) {
      madeFolders_ = MissingFolders(parent);
      CreateFolderTree(parent);
    }
    file_ = std::fopen(temp_.c_str(), "wbx");
  }
  if (!file_) {
    Abandon();
    return false;
  }
  std::setvbuf(file_, nullptr, _IONBF, 0);  // the pieces are large; no copy through a buffer
  failed_ = false;
  return true;
}

bool UnpackedFileWriter::Write(const uint8_t* data, size_t size) {
  if (!file_ || failed_) return false;
  if (size > 0 && std::fwrite(data, 1, size, file_) != size) failed_ = true;
  return !failed_;
}

bool UnpackedFileWriter::Finish(uint16_t dosDate, uint16_t dosTime) {
  if (!file_) return false;
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  std::error_code ec;
  if (!failed_ && closed) fs::rename(temp_, path_, ec);
  if (failed_ || !closed || ec) {
    Abandon();
    return false;
  }
  temp_.clear();
  madeFolders_.clear();
  if (dosDate != 0 || dosTime != 0) SetFileDosDateTime(path_, dosDate, dosTime);
  return true;
}

void UnpackedFileWriter::Abandon() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  std::error_code ec;
  if (!temp_.empty()) fs::remove(temp_, ec);
  temp_.clear();
  for (const std::string& made : madeFolders_) fs::remove(made, ec);  // only when empty
  madeFolders_.clear();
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
