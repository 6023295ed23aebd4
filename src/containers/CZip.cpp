#include "containers/CZip.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <numeric>

#include "containers/ZipMessages.h"
#include "containers/ZipStreams.h"
#include "containers/modArchiveNames.h"
#include "containers/modUnzipDiskIO.h"
#include "containers/modUnzipInflate64.h"
#include "containers/modUnzipReduce.h"
#include "platform/EndRequest.h"
#include "platform/FileStreams.h"

namespace zipreader {

// Reads of the archive file, clamped to its length: a size the archive declares is never
// trusted to lie inside it. Unbuffered: every read is large or lands in a window of our own.
class ArchiveFile {
 public:
  // Anything but a regular file (a FIFO named like an archive) stays closed.
  explicit ArchiveFile(const std::string& path) { file_.Open(path); }

  bool IsOpen() const { return file_.IsOpen(); }
  uint64_t Length() const { return file_.Size(); }

  // Up to count bytes at offset into out; fewer when the file ends before.
  size_t ReadAt(uint64_t offset, uint8_t* out, uint64_t count) {
    if (offset >= Length()) return 0;
    const int64_t got = file_.ReadAt(offset, out, static_cast<size_t>(std::min(count, Length() - offset)));
    return got > 0 ? static_cast<size_t>(got) : 0;
  }
  bool ReadExact(uint64_t offset, uint8_t* out, size_t count) { return ReadAt(offset, out, count) == count; }

 private:
  platform::InputFile file_;
};

}  // namespace zipreader

namespace {

using zipreader::ArchiveFile;

constexpr uint32_t kLocalHeaderSignature = 0x04034B50u;
constexpr uint32_t kCentralHeaderSignature = 0x02014B50u;
constexpr uint32_t kEndRecordSignature = 0x06054B50u;
constexpr uint32_t kDataDescriptorSignature = 0x08074B50u;
constexpr uint32_t kZip64EndRecordSignature = 0x06064B50u;
constexpr uint32_t kZip64LocatorSignature = 0x07064B50u;
constexpr size_t kEndRecordSize = 22;
constexpr size_t kZip64EndRecordSize = 56;
constexpr size_t kZip64LocatorSize = 20;
constexpr size_t kCentralHeaderSize = 46;
constexpr size_t kLocalHeaderSize = 30;
// The end record with the longest comment it can carry.
constexpr size_t kEndRecordSearch = kEndRecordSize + 65535;
constexpr size_t kScanWindow = 1 << 16;
// The scan gives up after this many bytes without a header: a file of something else, or a
// sparse file with "PK" at its start, is then answered at once.
constexpr uint64_t kScanGiveUp = 1 << 16;
constexpr size_t kDirectoryWindow = 1 << 20;
constexpr size_t kLocalHeaderWindow = 8 << 10;
constexpr uint64_t kNoLocalHeader = UINT64_MAX;
// The piece of an entry read at a time.
constexpr size_t kPieceSize = 1 << 20;
// Values that say the real one is in a ZIP64 field.
constexpr uint32_t kZip64Marker32 = 0xFFFFFFFFu;
constexpr uint16_t kZip64Marker16 = 0xFFFFu;

constexpr const char* kOverlapProblem = "Error in zip file: overlapped components";
constexpr const char* kIncompleteProblem = "Error in zip file: entries missing from the directory";
constexpr const char* kZip64Problem = "Not supported format (ZIP64)";
constexpr const char* kLargeDirectoryProblem = "Not supported format (directory over 32 MB)";

uint16_t Le16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t Le32(const uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint64_t Le64(const uint8_t* p) {
  return Le32(p) | (uint64_t{Le32(p + 4)} << 32);
}

// Forward reads through a window of the file, for walks over headers.
class WindowReader {
 public:
  WindowReader(ArchiveFile& file, size_t windowSize) : file_(file), windowSize_(windowSize) {}
  // count bytes at offset; nullptr when the file ends before.
  const uint8_t* At(uint64_t offset, size_t count) {
    if (offset < start_ || offset + count > start_ + filled_) {
      const size_t wanted = std::max(count, windowSize_);
      if (wanted > capacity_) {
        window_ = std::make_unique_for_overwrite<uint8_t[]>(wanted);
        capacity_ = wanted;
      }
      start_ = offset;
      filled_ = file_.ReadAt(offset, window_.get(), wanted);
      if (filled_ < count) return nullptr;
    }
    return window_.get() + (offset - start_);
  }

 private:
  ArchiveFile& file_;
  size_t windowSize_;
  std::unique_ptr<uint8_t[]> window_;
  size_t capacity_ = 0;
  uint64_t start_ = 0;
  size_t filled_ = 0;
};

struct DirectoryPlace {
  uint64_t start = 0;    // offset of the first central header
  uint64_t limit = 0;    // the directory ends here at the latest
  uint64_t size = 0;     // its size, as declared
  uint64_t entries = 0;  // as counted by the end record or the scan
  // The scan's count of local headers is exact: with no end record, a directory that ends at the
  // end of the file may just have been cut short there.
  bool exactCount = false;
  std::string comment;
};

// Reads the ZIP64 end record the locator before the end record points at. Only a directory whose
// offset and size fit 32 bits is read; entries are still counted from the directory itself.
bool ReadZip64Place(ArchiveFile& file, uint64_t endRecordAt, DirectoryPlace& place, std::string& problem) {
  uint8_t locator[kZip64LocatorSize];
  if (endRecordAt < kZip64LocatorSize || !file.ReadExact(endRecordAt - kZip64LocatorSize, locator, kZip64LocatorSize) ||
      Le32(locator) != kZip64LocatorSignature) {
    return false;
  }
  uint8_t record[kZip64EndRecordSize];
  const uint64_t recordAt = Le64(locator + 8);
  if (!file.ReadExact(recordAt, record, kZip64EndRecordSize) || Le32(record) != kZip64EndRecordSignature ||
      Le64(record + 40) > kZip64Marker32 - 1 || Le64(record + 48) > kZip64Marker32 - 1 || recordAt > endRecordAt) {
    problem = kZip64Problem;
    return false;
  }
  place.entries = Le64(record + 32);
  place.size = Le64(record + 40);
  place.start = Le64(record + 48);
  place.limit = recordAt;
  return true;
}

// The end record, searched backwards over the last 65,557 bytes, so archives with a comment
// and archives whose entries have data descriptors are found without the scan.
bool FindEndRecord(ArchiveFile& file, DirectoryPlace& place, std::string& problem) {
  const uint64_t tailStart = file.Length() - std::min<uint64_t>(file.Length(), kEndRecordSearch);
  const size_t tailSize = static_cast<size_t>(file.Length() - tailStart);
  std::unique_ptr<uint8_t[]> tail = std::make_unique_for_overwrite<uint8_t[]>(tailSize);
  if (file.ReadAt(tailStart, tail.get(), tailSize) != tailSize || tailSize < kEndRecordSize) return false;
  for (size_t p = tailSize - kEndRecordSize + 1; p-- > 0;) {
    const uint8_t* record = tail.get() + p;
    if (Le32(record) != kEndRecordSignature) continue;
    uint16_t commentLength = Le16(record + 20);
    uint64_t directoryOffset = Le32(record + 16);
    if (p + kEndRecordSize + commentLength > tailSize) continue;
    place.comment.assign(record + kEndRecordSize, record + kEndRecordSize + commentLength);
    if (ReadZip64Place(file, tailStart + p, place, problem)) return true;
    if (!problem.empty()) return false;
    if (Le32(record + 12) == kZip64Marker32 || directoryOffset == kZip64Marker32) {
      problem = kZip64Problem;
      return false;
    }
    if (directoryOffset > tailStart + p) continue;
    place.start = directoryOffset;
    place.limit = tailStart + p;
    place.size = Le32(record + 12);
    place.entries = Le16(record + 8);  // entries on this disk, unsigned
    return true;
  }
  return false;
}

// The last resort: walk the local headers from the start of the file (in 4-byte steps over
// anything unknown, for at most kScanGiveUp bytes at a time) until the first central header. The
// place's count is of the local headers met, also when no directory follows them.
bool ScanLocalHeaders(ArchiveFile& file, DirectoryPlace& place) {
  WindowReader reader(file, kScanWindow);
  uint64_t position = 0;
  uint64_t unknownFrom = 0;
  place.entries = 0;
  while (const uint8_t* p = reader.At(position, 4)) {
    uint32_t signature = Le32(p);
    if (signature == kLocalHeaderSignature) {
      const uint8_t* header = reader.At(position, kLocalHeaderSize);
      if (!header) return false;
      position += kLocalHeaderSize + Le16(header + 26) + Le16(header + 28) + uint64_t{Le32(header + 18)};
      unknownFrom = position;
      ++place.entries;
    } else if (signature == kDataDescriptorSignature) {
      position += 16;
      unknownFrom = position;
    } else if (signature == kCentralHeaderSignature) {
      place.start = position;
      place.limit = file.Length();
      place.size = file.Length() - position;
      place.exactCount = true;
      return true;
    } else {
      position += 4;
      if (position - unknownFrom > kScanGiveUp) return false;
    }
  }
  return false;  // the file ends before any central header
}

bool NeedsZip64(const ZipEntry& e) {
  return e.CompressedSize == kZip64Marker32 || e.UncompressedSize == kZip64Marker32 ||
         e.LocalHeaderOffset == kZip64Marker32 || e.DiskStart == kZip64Marker16;
}

void ParseCentralHeader(const uint8_t* h, ZipEntry& e) {
  e.MadeBy = Le16(h + 4);
  e.NeededVersion = Le16(h + 6);
  e.Flags = Le16(h + 8);
  e.CompressionMethod = Le16(h + 10);
  e.FileTime = Le16(h + 12);
  e.FileDate = Le16(h + 14);
  e.Crc = Le32(h + 16);
  e.CompressedSize = Le32(h + 20);
  e.UncompressedSize = Le32(h + 24);
  const size_t n = Le16(h + 28), x = Le16(h + 30), c = Le16(h + 32);
  e.DiskStart = Le16(h + 34);
  e.InternalAttributes = Le16(h + 36);
  e.ExternalAttributes = Le32(h + 38);
  e.LocalHeaderOffset = Le32(h + 42);
  const char* text = reinterpret_cast<const char*>(h + kCentralHeaderSize);
  e.EntryName.assign(text, n);
  e.ExtraField.assign(text + n, x);
  e.EntryComment.assign(text + n + x, c);
}

// Walks the central headers from the place's start for as long as they follow each other,
// reading the file a window at a time (the first one as large as the declared size). The count
// of the end record is not trusted: more entries than it says are read, and fewer are accepted
// only when the walk ends where the directory must end (at the end record). "" when the entries
// were read, else the problem (kIncompleteProblem: the scan may still find the directory).
std::string WalkDirectory(ArchiveFile& file, const DirectoryPlace& place, std::vector<ZipEntry>& entries) {
  entries.clear();
  const uint64_t limit = std::min(place.limit, place.start + CZip::kMaxDirectoryBytes);
  WindowReader reader(file, static_cast<size_t>(std::clamp<uint64_t>(place.size, 4096, kDirectoryWindow)));
  uint64_t at = place.start;
  while (at + 4 <= place.limit) {
    const uint8_t* h = reader.At(at, kCentralHeaderSize);
    if (!h || Le32(h) != kCentralHeaderSignature) break;
    const uint64_t length = kCentralHeaderSize + Le16(h + 28) + Le16(h + 30) + Le16(h + 32);
    if (at + length > limit) {
      return at + length > place.limit ? kIncompleteProblem : kLargeDirectoryProblem;
    }
    h = reader.At(at, static_cast<size_t>(length));
    if (!h) return kIncompleteProblem;
    ParseCentralHeader(h, entries.emplace_back());
    if (NeedsZip64(entries.back())) return kZip64Problem;
    at += length;
  }
  if (entries.size() < place.entries && (place.exactCount || at < place.limit)) return kIncompleteProblem;
  return "";
}

// Where each entry's packed data starts, from its local header (kNoLocalHeader where the header
// is missing: that entry cannot be unpacked), and whether the local ranges of two entries, from
// the local header through the packed data, overlap.
bool FindEntryData(ArchiveFile& file, const std::vector<ZipEntry>& entries, std::vector<uint64_t>& dataStarts) {
  std::vector<uint32_t> order(entries.size());
  std::iota(order.begin(), order.end(), 0u);
  std::sort(order.begin(), order.end(), [&entries](uint32_t a, uint32_t b) {
    return std::pair(entries[a].LocalHeaderOffset, entries[a].CompressedSize) <
           std::pair(entries[b].LocalHeaderOffset, entries[b].CompressedSize);
  });
  dataStarts.assign(entries.size(), kNoLocalHeader);
  WindowReader reader(file, kLocalHeaderWindow);
  uint64_t reached = 0;
  for (uint32_t i : order) {
    const uint64_t start = entries[i].LocalHeaderOffset;
    const uint8_t* h = reader.At(start, kLocalHeaderSize);
    if (!h || Le32(h) != kLocalHeaderSignature) continue;
    if (start < reached) return true;
    dataStarts[i] = start + kLocalHeaderSize + Le16(h + 26) + Le16(h + 28);
    reached = std::min(dataStarts[i] + entries[i].CompressedSize, file.Length());
  }
  return false;
}

// The packed bytes of one entry, read a piece at a time and decrypted once the keys are set.
class PackedBytes {
 public:
  PackedBytes(ArchiveFile& file, uint64_t offset, uint64_t size) : file_(file), offset_(offset), left_(size) {}
  size_t Read(uint8_t* out, size_t capacity) {
    const size_t wanted = static_cast<size_t>(std::min<uint64_t>(capacity, left_));
    const size_t got = wanted > 0 ? file_.ReadAt(offset_, out, wanted) : 0;
    offset_ += got;
    left_ = got < wanted ? 0 : left_ - got;
    if (decrypter_) decrypter_->ZipDecryptBytes(out, got);
    return got;
  }
  void DecryptWith(CEncrypt& decrypter) { decrypter_ = &decrypter; }

 private:
  ArchiveFile& file_;
  uint64_t offset_;
  uint64_t left_;
  CEncrypt* decrypter_ = nullptr;
};

bool IsSupportedMethod(uint16_t method) {
  return method == 0 || method == 8 || method == 9 || (method >= 2 && method <= 5);
}

}  // namespace

// The unpacked bytes went through the CRC and the counter into the file being written.
struct CZip::Unpacked {
  modUnzipDiskIO::UnpackedFileWriter writer;
  bool writable = false;
  uint64_t count = 0;
};

std::string CZip::MethodName(uint16_t method) {
  static const char* const kNames[] = {
      "No Compression", "Shrunk",    "Reduce Factor 1", "Reduce Factor 2",    "Reduce Factor 3",  "Reduce Factor 4",
      "Imploded",       "Tokenized", "Deflated",        "Enhanced Deflating", "PKWARE Imploding", "Reserved",
      "BZip2"};
  if (method == 99) return "AES Encrypted";  // named so its refusal can say what it is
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
  directoryProblem_.clear();
  cutShort_ = false;
  if (ZipName.empty()) return false;
  uint8_t magic[2] = {};
  if (!ArchiveFile(ZipName).ReadExact(0, magic, 2) || magic[0] != 'P' || magic[1] != 'K') return false;
  Get_Contents(ZipName);
  return loaded_;
}

int16_t CZip::Get_Contents(const std::string& ZipName) {
  zipName_ = ZipName;
  archiveComment_.clear();
  directoryProblem_.clear();
  cutShort_ = false;
  loaded_ = false;
  fileCount_ = 0;
  try {
    return ReadDirectory(ZipName);
  } catch (const std::bad_alloc&) {
    return -1;
  }
}

int16_t CZip::ReadDirectory(const std::string& ZipName) {
  archive_.reset();
  stamp_ = platform::StampOf(ZipName);
  auto opened = std::make_shared<ArchiveFile>(ZipName);
  ArchiveFile& file = *opened;
  if (!file.IsOpen() || file.Length() < kEndRecordSize) return -1;
  DirectoryPlace place;
  std::vector<ZipEntry> entries;
  std::string problem;
  const bool endRecord = FindEndRecord(file, place, problem);
  if (endRecord) {
    problem = WalkDirectory(file, place, entries);
  } else if (problem.empty()) {
    problem = kIncompleteProblem;  // no end record: only the scan can tell
  }
  // An end record that leads to no (whole) directory is passed over for the scan, as a missing
  // one; a file the scan finds no directory in is simply no ZIP archive, unless it begins with
  // entries: the end record is written last, so without it such a file lost its end.
  if (problem == kIncompleteProblem) {
    const bool scanned = ScanLocalHeaders(file, place);
    if (scanned) problem = WalkDirectory(file, place, entries);
    cutShort_ = !endRecord && place.entries > 0 && (!scanned || problem == kIncompleteProblem);
    if (!scanned) return -1;
  }
  std::vector<uint64_t> dataStarts;
  if (problem.empty() && FindEntryData(file, entries, dataStarts)) problem = kOverlapProblem;
  if (!problem.empty()) {
    directoryProblem_ = problem;
    return -1;
  }
  // The directory's size bounds the count far below the 32-bit range.
  const auto count = static_cast<int32_t>(entries.size());
  if (count > 0) {
    entries_ = std::move(entries);
    dataStarts_ = std::move(dataStarts);
    IndexNames();
  }
  fileCount_ = count;
  archive_ = std::move(opened);
  archiveComment_ = place.comment;
  loaded_ = true;
  return 0;
}

bool CZip::NameReachesAnotherFile() const {
  const std::optional<platform::FileStamp> now = platform::StampOf(zipName_);
  return now && now != stamp_;
}

void CZip::IndexNames() {
  storedNames_.clear();
  storedNames_.reserve(entries_.size());
  for (size_t i = 0; i < entries_.size(); ++i) storedNames_.emplace(entries_[i].EntryName, static_cast<int32_t>(i + 1));
  shownNames_.clear();
  shownNamesMade_ = false;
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

int32_t CZip::FileNumber(const std::string& name) const {
  return loaded_ ? FindEntry(name) : 0;
}

// Listed names are decoded names, and an earlier entry may list under the stored bytes of a later
// one: the first entry of either (FirstOfEachPlace).
int32_t CZip::FindEntry(const std::string& name) const {
  if (fileCount_ == 0) return 0;
  if (!shownNamesMade_) {
    shownNames_.reserve(entries_.size());
    for (int32_t i = 1; i <= fileCount_; ++i) shownNames_.emplace(DisplayName(Entry(i)), i);
    shownNamesMade_ = true;
  }
  const auto stored = storedNames_.find(name);
  const auto shown = shownNames_.find(name);
  if (stored == storedNames_.end()) return shown != shownNames_.end() ? shown->second : 0;
  return shown != shownNames_.end() ? std::min(stored->second, shown->second) : stored->second;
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
  const int32_t number = FindEntry(a_sFileToExtract);
  if (number == 0) return kUnpackNotFound;
  if (IsDir(number)) return kUnpackOk;
  try {
    return UnPackEntry(number, a_sDestFolder, a_sDestFile, a_sPassword);
  } catch (const std::bad_alloc&) {
    // An entry too large for the memory is one that cannot be read.
    return kUnpackNotFound;
  }
}

int16_t CZip::UnPackEntry(int32_t number, const std::string& destFolder, const std::string& destFile,
                          const std::string& password) {
  const ZipEntry& entry = Entry(number);
  // The local header was read with the directory: a missing one leaves the entry unreadable.
  const uint64_t dataStart = dataStarts_[static_cast<size_t>(number) - 1];
  if (!archive_ || dataStart == kNoLocalHeader) return kUnpackNotFound;
  ArchiveFile& file = *archive_;
  // AES and the other methods the reader lacks: no password makes them readable.
  const uint16_t method = entry.CompressionMethod;
  if (!IsSupportedMethod(method)) return kUnpackUnsupportedMethod;

  PackedBytes packed(file, dataStart, entry.CompressedSize);
  bool checkFailed = false;
  if (entry.Flags & 1) {
    if (!decrypter_) decrypter_ = std::make_unique<CEncrypt>();
    std::vector<uint8_t> encryptionHeader(CEncrypt::kHeaderSize);
    encryptionHeader.resize(packed.Read(encryptionHeader.data(), encryptionHeader.size()));
    decrypter_->ZipPrepareKey(encryptionHeader, password);
    // Entries with a data descriptor may take the check byte from the time instead: only the
    // CRC decides then.
    checkFailed = encryptionHeader.size() < CEncrypt::kHeaderSize ||
                  encryptionHeader.back() != static_cast<uint8_t>(entry.Crc >> 24);
    packed.DecryptWith(*decrypter_);
  }

  // An entry over the cap is refused unread (but for the password check), reported like a
  // wrong size.
  if (entry.UncompressedSize > maxEntrySize_ || entry.CompressedSize > maxEntrySize_) {
    if (!checkFailed) ZipMessages::ShowError(DisplayName(entry) + ": Error in decompressed size");
    return checkFailed ? kUnpackWrongPassword : kUnpackDamaged;
  }

  Unpacked unpacked;
  unpacked.writable = unpacked.writer.Open(destFile, destFolder);
  if (!crc_) crc_ = std::make_unique<CCRC32>();
  crc_->ResetCRC32();
  // The decoders' results are not looked at: a damaged stream fails the checks. Once the
  // program's end is requested, no more is read, and what the decoder still makes of the bytes it
  // holds is neither checked nor written.
  bool stopped = false;
  auto stopping = [&stopped] { return stopped || (stopped = platform::EndRequested()); };
  const ZipStreams::ByteSink sink = [&](const uint8_t* bytes, size_t count) {
    if (stopping()) return;
    crc_->UpdateCRC32(bytes, count);
    unpacked.count += count;
    if (unpacked.writable) unpacked.writer.Write(bytes, count);
  };
  const ZipStreams::ByteSource source = [&](uint8_t* buffer, size_t capacity) {
    return stopping() ? 0 : packed.Read(buffer, capacity);
  };
  if (method == 8 || method == 9) {
    uint64_t produced = 0;
    const int32_t inflated =
        modUnzipInflate64::InflateStream(source, sink, entry.UncompressedSize, method == 9, produced);
    if (inflated == modUnzipInflate64::kInflateBrokenTable && !checkFailed && !stopped)
      ZipMessages::ShowError(modUnzipInflate64::kBrokenTableMessage);
  } else if (method != 0) {
    modUnzipReduce::UnReduceStream(source, sink, static_cast<int16_t>(method), entry.UncompressedSize);
  } else {
    if (!entryData_) entryData_ = std::make_unique_for_overwrite<uint8_t[]>(kPieceSize);
    while (size_t got = source(entryData_.get(), kPieceSize)) sink(entryData_.get(), got);
  }
  if (stopped) return kUnpackStopped;  // the writer removes what it began
  if (CheckAndWrite(number, unpacked, !checkFailed) != 0) return checkFailed ? kUnpackWrongPassword : kUnpackDamaged;
  return kUnpackOk;
}

int16_t CZip::CheckAndWrite(int32_t FileNum, Unpacked& unpacked, bool messagesAllowed) {
  const ZipEntry& entry = Entry(FileNum);
  const char* failure = nullptr;
  if (crc_->CRC32() != entry.Crc) {
    failure = ": CRC error";
  } else if (unpacked.count != entry.UncompressedSize) {
    failure = ": Error in decompressed size";
  } else if (!unpacked.writable || !unpacked.writer.Finish(entry.FileDate, entry.FileTime)) {
    failure = ": Error writing file";
  }
  if (!failure) return 0;
  if (messagesAllowed) ZipMessages::ShowError(DisplayName(entry) + failure);
  return -1;
}
