#include "containers/CZip.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "containers/ZipMessages.h"
#include "containers/modArchiveNames.h"
#include "containers/modUnzipDiskIO.h"
#include "containers/modUnzipInflate64.h"
#include "containers/modUnzipReduce.h"

namespace {

constexpr uint32_t kLocalHeaderSignature = 0x04034B50u;
constexpr uint32_t kCentralHeaderSignature = 0x02014B50u;
constexpr uint32_t kEndRecordSignature = 0x06054B50u;
constexpr uint32_t kDataDescriptorSignature = 0x08074B50u;
constexpr size_t kEndRecordSize = 22;
constexpr size_t kCentralHeaderSize = 46;
constexpr size_t kLocalHeaderSize = 30;
// A central header with the longest name, extra field and comment it can carry.
constexpr uint64_t kLongestCentralHeader = kCentralHeaderSize + 3 * 65535;
// The end record with the longest comment it can carry.
constexpr size_t kEndRecordSearch = kEndRecordSize + 65535;
constexpr size_t kScanWindow = 1 << 16;

uint16_t Le16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t Le32(const uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Reads of the archive file, clamped to its length: a size the archive declares is never
// trusted to lie inside it.
class ArchiveFile {
 public:
  explicit ArchiveFile(const std::string& path) : file_(std::fopen(path.c_str(), "rb")) {
    if (file_ && std::fseek(file_, 0, SEEK_END) == 0) length_ = std::max<long>(std::ftell(file_), 0);
  }
  ~ArchiveFile() {
    if (file_) std::fclose(file_);
  }
  ArchiveFile(const ArchiveFile&) = delete;
  ArchiveFile& operator=(const ArchiveFile&) = delete;

  bool IsOpen() const { return file_ != nullptr; }
  uint64_t Length() const { return length_; }

  // The bytes at offset, fewer when the file ends before.
  std::vector<uint8_t> Read(uint64_t offset, uint64_t count) {
    std::vector<uint8_t> bytes;
    ReadInto(offset, count, bytes);
    return bytes;
  }
  // The same into a buffer whose memory is reused.
  void ReadInto(uint64_t offset, uint64_t count, std::vector<uint8_t>& bytes) {
    bytes.clear();
    if (!file_ || offset >= length_ || std::fseek(file_, static_cast<long>(offset), SEEK_SET) != 0) return;
    bytes.resize(std::min(count, length_ - offset));
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file_));
  }
  bool ReadExact(uint64_t offset, uint8_t* out, size_t count) {
    std::vector<uint8_t> bytes = Read(offset, count);
    if (bytes.size() != count) return false;
    std::memcpy(out, bytes.data(), count);
    return true;
  }

 private:
  std::FILE* file_;
  uint64_t length_ = 0;
};

// Forward reads through a window of the file, for the scan over the local headers.
class WindowReader {
 public:
  explicit WindowReader(ArchiveFile& file) : file_(file) {}
  const uint8_t* At(uint64_t offset, size_t count) {
    if (offset < start_ || offset + count > start_ + window_.size()) {
      start_ = offset;
      window_ = file_.Read(offset, std::max(count, kScanWindow));
      if (window_.size() < count) return nullptr;
    }
    return window_.data() + (offset - start_);
  }

 private:
  ArchiveFile& file_;
  uint64_t start_ = 0;
  std::vector<uint8_t> window_;
};

struct DirectoryPlace {
  uint64_t start = 0;  // offset of the first central header
  uint64_t end = 0;    // where the central directory must end
  uint32_t entries = 0;
  std::string comment;
};

// The end record, searched backwards over the last 65,557 bytes, so archives with a comment
// and archives whose entries have data descriptors are found without the scan.
bool FindEndRecord(ArchiveFile& file, DirectoryPlace& place) {
  uint64_t tailStart = file.Length() - std::min<uint64_t>(file.Length(), kEndRecordSearch);
  std::vector<uint8_t> tail = file.Read(tailStart, file.Length() - tailStart);
  if (tail.size() < kEndRecordSize) return false;
  for (size_t p = tail.size() - kEndRecordSize + 1; p-- > 0;) {
    const uint8_t* record = tail.data() + p;
    if (Le32(record) != kEndRecordSignature) continue;
    uint16_t commentLength = Le16(record + 20);
    uint64_t directoryOffset = Le32(record + 16);
    if (p + kEndRecordSize + commentLength > tail.size() || directoryOffset > tailStart + p) continue;
    place.start = directoryOffset;
    place.end = tailStart + p;
    place.entries = Le16(record + 8);  // entries on this disk, unsigned
    place.comment.assign(record + kEndRecordSize, record + kEndRecordSize + commentLength);
    return true;
  }
  return false;
}

// The last resort: walk the local headers from the start of the file (in 4-byte steps over
// anything unknown) until the first central header.
bool ScanLocalHeaders(ArchiveFile& file, DirectoryPlace& place) {
  WindowReader reader(file);
  uint64_t position = 0;
  uint32_t count = 0;
  while (const uint8_t* p = reader.At(position, 4)) {
    uint32_t signature = Le32(p);
    if (signature == kLocalHeaderSignature) {
      const uint8_t* header = reader.At(position, kLocalHeaderSize);
      if (!header) return false;
      position += kLocalHeaderSize + Le16(header + 26) + Le16(header + 28) + uint64_t{Le32(header + 18)};
      ++count;
    } else if (signature == kDataDescriptorSignature) {
      position += 16;
    } else if (signature == kCentralHeaderSignature) {
      place.start = position;
      place.end = file.Length();
      place.entries = count;
      return true;
    } else {
      position += 4;
    }
  }
  return false;  // the file ends before any central header
}

// Parses `count` central headers; false when one does not lie wholly inside the bytes.
bool ParseDirectory(const std::vector<uint8_t>& bytes, uint32_t count, std::vector<ZipEntry>& entries) {
  entries.assign(count, ZipEntry{});
  size_t at = 0;
  for (ZipEntry& e : entries) {
    if (bytes.size() - at < kCentralHeaderSize) return false;
    const uint8_t* h = bytes.data() + at;
    if (Le32(h) != kCentralHeaderSignature) return false;
    e.MadeBy = Le16(h + 4);
    e.NeededVersion = Le16(h + 6);
    e.Flags = Le16(h + 8);
    e.CompressionMethod = Le16(h + 10);
    e.FileTime = Le16(h + 12);
    e.FileDate = Le16(h + 14);
    e.Crc = Le32(h + 16);
    e.CompressedSize = Le32(h + 20);
    e.UncompressedSize = Le32(h + 24);
    size_t n = Le16(h + 28), x = Le16(h + 30), c = Le16(h + 32);
    e.DiskStart = Le16(h + 34);
    e.InternalAttributes = Le16(h + 36);
    e.ExternalAttributes = Le32(h + 38);
    e.LocalHeaderOffset = Le32(h + 42);
    if (bytes.size() - at - kCentralHeaderSize < n + x + c) return false;
    const char* text = reinterpret_cast<const char*>(h + kCentralHeaderSize);
    e.EntryName.assign(text, n);
    e.ExtraField.assign(text + n, x);
    e.EntryComment.assign(text + n + x, c);
    at += kCentralHeaderSize + n + x + c;
  }
  return true;
}

// The central headers at the place; none to read when it counts none.
bool ReadEntries(ArchiveFile& file, const DirectoryPlace& place, std::vector<ZipEntry>& entries) {
  if (place.entries == 0) return true;
  // The end record may stand far behind the directory; only what the entries can fill is read.
  uint64_t length = std::min(place.end - place.start, uint64_t{place.entries} * kLongestCentralHeader);
  return ParseDirectory(file.Read(place.start, length), place.entries, entries);
}

}  // namespace

std::string CZip::MethodName(uint16_t method) {
  static const char* const kNames[] = {
      "No Compression", "Shrunk",    "Reduce Factor 1", "Reduce Factor 2",    "Reduce Factor 3",  "Reduce Factor 4",
      "Imploded",       "Tokenized", "Deflated",        "Enhanced Deflating", "PKWARE Imploding", "Reserved",
      "BZip2"};
  return method < std::size(kNames) ? kNames[method] : "Unknown";
}

bool CZip::ValidateIndex(int32_t FileNum) const {
  return loaded_ && FileNum >= 1 && FileNum <= fileCount_;
}

uint16_t CZip::GetFirstFileVersion() const {
  return entries_.empty() ? 0 : entries_.front().MadeBy;
}

bool CZip::IsZipFile(const std::string& ZipName) {
  loaded_ = false;
  if (ZipName.empty()) return false;
  uint8_t magic[2] = {};
  if (!ArchiveFile(ZipName).ReadExact(0, magic, 2) || magic[0] != 'P' || magic[1] != 'K') return false;
  Get_Contents(ZipName);
  return loaded_;
}

int16_t CZip::Get_Contents(const std::string& ZipName) {
  zipName_ = ZipName;
  archiveComment_.clear();
  loaded_ = false;
  fileCount_ = 0;
  try {
    return ReadDirectory(ZipName);
  } catch (const std::bad_alloc&) {
    return -1;
  }
}

int16_t CZip::ReadDirectory(const std::string& ZipName) {
  ArchiveFile file(ZipName);
  if (!file.IsOpen() || file.Length() < kEndRecordSize) return -1;
  DirectoryPlace place;
  std::vector<ZipEntry> entries;
  // An end record that leads to no directory is passed over for the scan.
  if (!(FindEndRecord(file, place) && ReadEntries(file, place, entries)) &&
      !(ScanLocalHeaders(file, place) && ReadEntries(file, place, entries))) {
    return -1;
  }
  if (place.entries > 0) entries_ = std::move(entries);
  fileCount_ = static_cast<int32_t>(place.entries);
  archiveComment_ = place.comment;
  loaded_ = true;
  return 0;
}

std::string CZip::FileName(int32_t FileNum) const {
  return ValidateIndex(FileNum) ? Entry(FileNum).EntryName : "";
}

std::string CZip::DisplayName(const ZipEntry& entry) const {
  return modArchiveNames::DecodeZipEntryName(entry.EntryName,
                                             GetFirstFileVersion() == modArchiveNames::kMadeByZip23Ntfs);
}

std::string CZip::FileNameUtf8(int32_t FileNum) const {
  return ValidateIndex(FileNum) ? DisplayName(Entry(FileNum)) : "";
}

uint32_t CZip::FileSize(int32_t FileNum) const {
  return ValidateIndex(FileNum) ? Entry(FileNum).UncompressedSize : 0;
}

// Listed names are decoded names; the stored bytes are tried first, as most names are both.
int32_t CZip::FindEntry(const std::string& name) const {
  for (int32_t i = 1; i <= fileCount_; ++i) {
    if (Entry(i).EntryName == name) return i;
  }
  for (int32_t i = 1; i <= fileCount_; ++i) {
    if (DisplayName(Entry(i)) == name) return i;
  }
  return 0;
}

bool CZip::IsDir(int32_t FileNum) const {
  if (!ValidateIndex(FileNum)) return false;
  const ZipEntry& e = Entry(FileNum);
  return e.CompressedSize == 0 && !e.EntryName.empty() && e.EntryName.back() == '/';
}

std::string CZip::Method(int32_t FileNum) const {
  return ValidateIndex(FileNum) ? MethodName(Entry(FileNum).CompressionMethod) : "";
}

uint32_t CZip::CRC32(int32_t FileNum) const {
  return ValidateIndex(FileNum) ? Entry(FileNum).Crc : 0;
}

bool CZip::Encrypted(int32_t FileNum) const {
  return ValidateIndex(FileNum) && (Entry(FileNum).Flags & 1);
}

int16_t CZip::UnPackOneFile(const std::string& /*a_sZipFile*/, const std::string& a_sFileToExtract,
                            const std::string& a_sDestFolder, const std::string& a_sDestFile,
                            const std::string& a_sPassword) {
  if (!loaded_ || fileCount_ == 0) return kUnpackNotFound;
  entryData_.clear();
  const int32_t number = FindEntry(a_sFileToExtract);
  if (number == 0) return kUnpackNotFound;
  if (IsDir(number)) return kUnpackOk;
  try {
    return UnPackEntry(number, a_sDestFolder, a_sDestFile, a_sPassword);
  } catch (const std::bad_alloc&) {
    // An entry too large for the memory is one that cannot be read.
    std::vector<uint8_t>().swap(entryData_);
    return kUnpackNotFound;
  }
}

int16_t CZip::UnPackEntry(int32_t number, const std::string& destFolder, const std::string& destFile,
                          const std::string& password) {
  const ZipEntry& entry = Entry(number);
  // An entry over the cap is refused without reading its data: only an encryption header is
  // read, for the password check.
  const bool tooLarge = entry.UncompressedSize > maxEntrySize_ || entry.CompressedSize > maxEntrySize_;

  ArchiveFile file(zipName_);
  uint8_t header[kLocalHeaderSize];
  if (!file.ReadExact(entry.LocalHeaderOffset, header, kLocalHeaderSize) || Le32(header) != kLocalHeaderSignature) {
    return kUnpackNotFound;
  }
  uint64_t dataStart = uint64_t{entry.LocalHeaderOffset} + kLocalHeaderSize + Le16(header + 26) + Le16(header + 28);
  const uint32_t toRead =
      tooLarge ? std::min<uint32_t>(entry.CompressedSize, CEncrypt::kHeaderSize) : entry.CompressedSize;
  file.ReadInto(dataStart, toRead, entryData_);

  bool checkFailed = false;
  if (entry.Flags & 1) {
    if (!decrypter_) decrypter_ = std::make_unique<CEncrypt>();
    decrypter_->ZipPrepareKey(entryData_, password);
    // Entries with a data descriptor may take the check byte from the time instead: only the
    // CRC decides then.
    checkFailed = entryData_.size() < CEncrypt::kHeaderSize ||
                  entryData_[CEncrypt::kHeaderSize - 1] != static_cast<uint8_t>(entry.Crc >> 24);
    entryData_.erase(entryData_.begin(),
                     entryData_.begin() + static_cast<long>(std::min(entryData_.size(), CEncrypt::kHeaderSize)));
    decrypter_->ZipDecryptArray(entryData_);
  }

  int16_t result = kUnpackOk;
  const int32_t lastIndex = static_cast<int32_t>(std::min(entry.UncompressedSize, maxEntrySize_)) - 1;
  const uint16_t method = entry.CompressionMethod;
  if (method != 0 && method != 8 && method != 9 && (method < 2 || method > 5)) {
    result = kUnpackUnsupportedMethod;
  } else if (tooLarge) {
    // Reported like a wrong size.
    entryData_.clear();
    if (!checkFailed) ZipMessages::ShowError(DisplayName(entry) + ": Error in decompressed size");
    result = checkFailed ? kUnpackWrongPassword : kUnpackDamaged;
  } else {
    if (method == 8 || method == 9) {
      modUnzipInflate64::Inflate(entryData_, lastIndex, method == 9);
    } else if (method != 0) {
      modUnzipReduce::UnReduce(entryData_, static_cast<int16_t>(method), lastIndex);
    }
    if (CheckAndWrite(number, destFile, destFolder, !checkFailed) != 0) {
      result = checkFailed ? kUnpackWrongPassword : kUnpackDamaged;
    }
  }
  if (result != kUnpackOk && checkFailed) result = kUnpackWrongPassword;
  entryData_.clear();
  return result;
}

int16_t CZip::CheckAndWrite(int32_t FileNum, const std::string& destFile, const std::string& destFolder,
                            bool messagesAllowed) {
  const ZipEntry& entry = Entry(FileNum);
  size_t n = DataLength();
  if (!crc_) crc_ = std::make_unique<CCRC32>();
  uint32_t crc = n > 0 ? crc_->CalcCRC32File(entryData_) : 0;
  const char* failure = nullptr;
  if (crc != entry.Crc) {
    failure = ": CRC error";
  } else if (n != entry.UncompressedSize) {
    failure = ": Error in decompressed size";
  } else if (modUnzipDiskIO::WriteUnpackedFile(destFile, destFolder, entryData_, entry.FileDate, entry.FileTime) != 0) {
    failure = ": Error writing file";
  }
  if (!failure) return 0;
  if (messagesAllowed) ZipMessages::ShowError(DisplayName(entry) + failure);
  return -1;
}
