#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "containers/CCRC32.h"
#include "containers/CEncrypt.h"
#include "platform/FileIdentity.h"

namespace zipreader {
class ArchiveFile;
}

// One central directory record. Text fields hold the stored bytes as they are; whether a name
// is UTF-8 or a DOS code page is for the callers to decide.
struct ZipEntry {
  uint16_t MadeBy = 0;
  uint16_t NeededVersion = 0;
  uint16_t Flags = 0;
  uint16_t CompressionMethod = 0;
  uint16_t FileTime = 0;
  uint16_t FileDate = 0;
  uint32_t Crc = 0;
  uint32_t CompressedSize = 0;
  uint32_t UncompressedSize = 0;
  uint16_t DiskStart = 0;
  uint16_t InternalAttributes = 0;
  uint32_t ExternalAttributes = 0;
  uint32_t LocalHeaderOffset = 0;
  std::string EntryName;
  std::string ExtraField;
  std::string EntryComment;
};

// The program's own ZIP reader: holds the directory of one archive and unpacks single entries
// of it into files (stored, Reduce, Deflate, Deflate64; traditional encryption). No ZIP64
// sizes or offsets. An entry is streamed from the archive to its file in pieces, so memory
// stays small whatever the entry's size; only a complete, checked file takes its name.
class CZip {
 public:
  // Result codes of UnPackOneFile.
  static constexpr int16_t kUnpackOk = 0;
  static constexpr int16_t kUnpackNotFound = -1;
  static constexpr int16_t kUnpackWrongPassword = -2;
  // The entry was read but failed its CRC or size check or could not be written; its message
  // has been shown already.
  static constexpr int16_t kUnpackDamaged = -3;
  // Given up because the program's end was requested: nothing was written or shown.
  static constexpr int16_t kUnpackStopped = -4;
  static constexpr int16_t kUnpackUnsupportedMethod = -10;
  // Entries that declare more packed or unpacked bytes than this are refused unread.
  static constexpr uint32_t kMaxEntrySize = 0x7FFFFFFFu;
  // A directory larger than this is refused (about 700,000 entries with short names).
  static constexpr uint32_t kMaxDirectoryBytes = 32u << 20;

  uint16_t GetFirstFileVersion() const;
  // True when the file starts with "PK" and its directory was read.
  bool IsZipFile(const std::string& ZipName);
  // Reads the directory of the file into the table: 0, or -1 when the file cannot be read, holds
  // no readable directory, or is refused (DirectoryProblem says why; the table is then empty).
  // Entries are counted from the directory itself, whatever the end record says. Refused:
  // entries whose local ranges (header through packed data) overlap, a directory that lost
  // entries, ZIP64 sizes or offsets, a directory over kMaxDirectoryBytes.
  int16_t Get_Contents(const std::string& ZipName);
  // The last directory read succeeded: the table is the file's.
  bool DirectoryRead() const { return loaded_; }
  // Why the last directory read refused the file, as a message ("" when it was read, or when the
  // file is simply no ZIP archive).
  const std::string& DirectoryProblem() const { return directoryProblem_; }
  // The last directory read failed on a file that begins with entries but has no end record, and
  // no whole directory: it lost its end (a download or copy broken off).
  bool CutShort() const { return cutShort_; }
  // Unpacks the first entry of the loaded archive (ZipName; a_sZipFile is not used) whose
  // stored name or FileNameUtf8 is exactly a_sFileToExtract into a_sDestFolder/a_sDestFile.
  int16_t UnPackOneFile(const std::string& a_sZipFile, const std::string& a_sFileToExtract,
                        const std::string& a_sDestFolder, const std::string& a_sDestFile,
                        const std::string& a_sPassword);
  bool CanUnpack() const { return true; }
  int32_t FileCount() const { return fileCount_; }
  std::string FileName(int32_t FileNum) const;
  // The name as the program lists and shows it (modArchiveNames::DecodeZipEntryName).
  std::string FileNameUtf8(int32_t FileNum) const;
  // The declared unpacked size; 0 for a number outside the table.
  uint32_t FileSize(int32_t FileNum) const;
  // The number UnPackOneFile would unpack for this name; 0 when there is none.
  int32_t FileNumber(const std::string& name) const;
  bool IsDir(int32_t FileNum) const;
  std::string Method(int32_t FileNum) const;
  uint32_t CRC32(int32_t FileNum) const;
  bool Encrypted(int32_t FileNum) const;

  const std::string& ZipName() const { return zipName_; }
  // Whether the archive's name reaches another file than the one the last directory read was of,
  // whether that read failed or not: replaced by a rename, or written, since (a file emptied and
  // filled again is read again). A name that reaches nothing (the archive moved away) is not
  // another file: the open one is read on.
  bool NameReachesAnotherFile() const;
  // A lower limit than kMaxEntrySize, for callers that know better.
  void SetMaxEntrySize(uint32_t bytes) { maxEntrySize_ = std::min(bytes, kMaxEntrySize); }

  static std::string MethodName(uint16_t method);

 private:
  struct Unpacked;  // what an unpacking produced

  int16_t ReadDirectory(const std::string& ZipName);
  int16_t UnPackEntry(int32_t number, const std::string& destFolder, const std::string& destFile,
                      const std::string& password);
  bool ValidateIndex(int32_t FileNum) const;
  int32_t FindEntry(const std::string& name) const;
  std::string DisplayName(const ZipEntry& entry) const;
  const ZipEntry& Entry(int32_t FileNum) const { return entries_[static_cast<size_t>(FileNum) - 1]; }
  int16_t CheckAndWrite(int32_t FileNum, Unpacked& unpacked, bool messagesAllowed);
  void IndexNames();

  bool loaded_ = false;
  bool cutShort_ = false;
  int32_t fileCount_ = 0;
  std::string zipName_;
  std::string archiveComment_;
  std::string directoryProblem_;
  // The archive whose directory is loaded, open from the directory read on: unpacking reads the
  // very file the directory came from, without opening it again for every entry.
  std::shared_ptr<zipreader::ArchiveFile> archive_;
  std::optional<platform::FileStamp> stamp_;  // of the file the directory was read from
  // One piece of the entry being unpacked (a stored entry passes through it), kept between
  // unpackings.
  std::unique_ptr<uint8_t[]> entryData_;
  std::vector<ZipEntry> entries_;
  std::vector<uint64_t> dataStarts_;  // of each entry's packed data, found with the directory
  // The first entry of each stored name; the first of each shown name, made at the first
  // search that needs it.
  std::unordered_map<std::string_view, int32_t> storedNames_;
  mutable std::unordered_map<std::string, int32_t> shownNames_;
  mutable bool shownNamesMade_ = false;
  uint32_t maxEntrySize_ = kMaxEntrySize;
  std::unique_ptr<CCRC32> crc_;
  std::unique_ptr<CEncrypt> decrypter_;
};
