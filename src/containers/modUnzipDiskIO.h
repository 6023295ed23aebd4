#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes unpacked archive entries to disk, with the entry's DOS date and time.
namespace modUnzipDiskIO {

// A point in local time.
struct DateValue {
  int year = 1980, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  bool operator==(const DateValue&) const = default;
};

// Writes data as folder/fileName. The name may hold the entry's own folders, with "/" or "\"
// between them; those folders are created. Names that are empty, absolute, hold a ".."
// component or a NUL are refused, and nothing is ever written outside the folder. The file
// is written under a temporary name and renamed into place, replacing an older one. Unless
// date and time are both 0 the file gets that date. 0 on success, -1 otherwise.
int16_t WriteUnpackedFile(const std::string& fileName, const std::string& folder, const std::vector<uint8_t>& data,
                          uint16_t dosDate, uint16_t dosTime);

// The entry name as a path below the target folder ("\" becomes "/"); "" when it is refused.
std::string SafeRelativePath(const std::string& entryName);

bool SetFileDosDateTime(const std::string& path, uint16_t dosDate, uint16_t dosTime);
DateValue DosDateTimeToDate(uint16_t dosDate, uint16_t dosTime);
// Linux keeps no creation time; `creation` is accepted and ignored.
bool SetFileTimes(const std::string& path, const DateValue& creation, const DateValue& lastWrite,
                  const DateValue& lastAccess);

// Creates the folder and every missing level above it; true when it exists afterwards. A
// failure shows the system's error text.
bool CreateFolderTree(const std::string& folder);
// The folder part of a path, with its "/" at the end and its letter case kept; the current
// folder for a bare file name.
std::string FolderOfPath(const std::string& path);
std::string PathSeparator();

}  // namespace modUnzipDiskIO
