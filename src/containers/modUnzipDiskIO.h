#pragma once

#include <cstdint>
#include <cstdio>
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

// WriteUnpackedFile in pieces, for entries that are never held whole: Open checks the name and
// the folder the same way and makes the missing folders, Write appends, Finish renames the
// complete file into place and dates it. A writer destroyed unfinished removes its temporary
// file and the folders it made, so a failed entry leaves nothing behind.
class UnpackedFileWriter {
 public:
  UnpackedFileWriter() = default;
  ~UnpackedFileWriter() { Abandon(); }
  UnpackedFileWriter(const UnpackedFileWriter&) = delete;
  UnpackedFileWriter& operator=(const UnpackedFileWriter&) = delete;

  bool Open(const std::string& fileName, const std::string& folder);
  // False once any write has failed.
  bool Write(const uint8_t* data, size_t size);
  bool Finish(uint16_t dosDate, uint16_t dosTime);
  void Abandon();

 private:
  std::string path_;
  std::string temp_;
  std::vector<std::string> madeFolders_;  // deepest first
  std::FILE* file_ = nullptr;
  bool failed_ = false;
};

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
