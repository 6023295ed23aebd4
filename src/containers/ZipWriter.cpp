/*
 * Writes a ZIP archive front to back through the base class's file. Each entry is measured first,
 * as its header carries the CRC and size ahead of the data, then written as header, optional
 * encryption header and data, with the packed size patched in after deflating. Entries that
 * succeed are kept in directory_, from which the central directory is made at the end. The calls
 * go Open, one AddEntry per file, then Finish. An entry that fails because of its source is cut
 * off again, so the archive can go on without it.
 */
#include "containers/ZipWriter.h"

#include <algorithm>
#include <array>
#include <ctime>
#include <utility>

#include "platform/Deflate.h"
#include "platform/TextEncoding.h"

namespace containers {
namespace {

constexpr uint32_t kLocalSignature = 0x04034B50u;
constexpr uint32_t kCentralSignature = 0x02014B50u;
constexpr uint32_t kEndSignature = 0x06054B50u;
constexpr size_t kLocalHeaderSize = 30;
constexpr size_t kCentralHeaderSize = 46;
constexpr size_t kEndRecordSize = 22;
// Signature 4, version 2, flags 2, method 2, time 2, date 2 and CRC 4 bytes come before it: 18.
constexpr size_t kPackedSizeAt = 18;  // in the local header
constexpr uint16_t kVersionNeeded = 20;
// The high byte 3 stands for Unix, which tells readers to take the upper half of the external
// attributes as a file mode.
constexpr uint16_t kMadeByUnix = (3u << 8) | 20u;
constexpr uint32_t kRegularFileAttributes = 0100644u << 16;
constexpr uint16_t kFlagEncrypted = 0x0001;
constexpr uint16_t kFlagUtf8 = 0x0800;
constexpr uint16_t kStored = 0, kDeflated = 8;
constexpr const char* kLimitText =
    "The archive would pass the limits of the ZIP format (4 GiB - 1 bytes, 65,535 files) that the program reads";

// Low byte first, as ZIP wants it, whatever the machine's own byte order; higher bits are dropped.
// Through Put32, 0x04034B50 becomes the bytes 50 4B 03 04.
void Put16(std::string& out, uint64_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}

void Put32(std::string& out, uint64_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, (value >> 16) & 0xFFFF);
}

// DOS keeps the local time in 2-second steps from 1980 to 2107; times outside are clamped.
std::pair<uint16_t, uint16_t> DosDateTime(std::time_t when) {
  std::tm local{};
  // tm_year counts from 1900, so 80 is 1980. The date returned is 1 January 1980, since a DOS
  // month or day of 0 would be no date.
  if (localtime_r(&when, &local) == nullptr || local.tm_year < 80) return {(1u << 5) | 1u, 0};
  // 31 December 2107, 23:59:58: seven bits of year end at 127, and 29 two-second steps are 58
  // seconds.
  if (local.tm_year > 207) return {(127u << 9) | (12u << 5) | 31u, (23u << 11) | (59u << 5) | 29u};
  // Seven bits of year, four of month, five of day: 15 March 2024 is 44, 3 and 15, together 22639.
  const auto date = static_cast<uint16_t>(((local.tm_year - 80) << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday);
  const auto time = static_cast<uint16_t>((local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2));
  return {date, time};
}

}  // namespace

ZipWriter::ZipWriter(std::string password, ZipLimits limits) : password_(std::move(password)), limits_(limits) {}

bool ZipWriter::IsCompressedPicture(const std::string& name) {
  // Only what follows the last dot counts, in lower case: "Scan.v2.JPG" is looked up as "jpg".
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos) return false;
  static const std::array<std::string, 9> kPictures = {"jpg", "jpeg", "jpe",  "jfif", "png",
                                                       "gif", "webp", "heic", "heif"};
  const std::string extension = platform::LowerCase1252(name.substr(dot + 1));
  return std::find(kPictures.begin(), kPictures.end(), extension) != kPictures.end();
}

bool ZipWriter::Open(const std::string& path) {
  // Records left from an earlier archive would be listed in this one's directory with offsets that
  // mean nothing here.
  directory_.clear();
  directoryBytes_ = 0;
  return CreateFile(path);
}

// Counts the entry as stored, which is the most it can take, since deflated data is kept only when
// smaller. A first entry of 100 bytes with a 5-byte name, not encrypted, ends at 30 + 5 + 100 =
// 135, and the archive at 135 + 46 + 5 + 22 = 208.
bool ZipWriter::WithinLimits(const Record& record) const {
  // The whole archive as it would stand with this entry stored, its directory and the end record.
  const uint64_t entryEnd = record.offset + kLocalHeaderSize + record.name.size() +
                            ((record.flags & kFlagEncrypted) ? CEncrypt::kHeaderSize : 0) + record.size;
  const uint64_t archiveEnd = entryEnd + directoryBytes_ + kCentralHeaderSize + record.name.size() + kEndRecordSize;
  return directory_.size() < limits_.maxEntries && archiveEnd <= limits_.maxBytes;
}

AddResult ZipWriter::AddEntry(EntryData& data, const std::string& name, bool encrypt) {
  if (!data.Measure()) return AddResult::Unreadable;
  Record record;
  record.name = name;
  record.flags = kFlagUtf8 | (encrypt ? kFlagEncrypted : 0);
  std::tie(record.date, record.time) = DosDateTime(data.ModificationTime());
  record.crc = data.Crc();
  record.size = data.Size();
  // The entry starts at the present end of the file; this is also the length to cut back to if it
  // fails.
  record.offset = file_.Size();
  if (!WithinLimits(record)) {
    failure_ = kLimitText;
    return AddResult::Failed;
  }
  // An empty entry must be stored: in CopyData any deflate output would count as not smaller than
  // 0 bytes.
  record.method = record.size > 0 && !IsCompressedPicture(name) ? kDeflated : kStored;
  Body body = WriteBody(data, record);
  if (body == Body::TooLarge) {
    // Deflate that does not make it smaller: stored after all.
    record.method = kStored;
    // The first try is cut off so that the second header lands at the same offset. WriteBody then
    // rewinds the source and makes a new encryption header.
    body = file_.Truncate(record.offset) ? WriteBody(data, record) : Body::WriteFailed;
  }
  if (body == Body::Written) {
    // Entered only once the bytes are complete, so Finish never lists a broken entry.
    // directoryBytes_ must grow along with it, as WithinLimits counts on it.
    directory_.push_back(record);
    directoryBytes_ += kCentralHeaderSize + record.name.size();
    return AddResult::Added;
  }
  // Nothing of a failed entry stays behind the entries before it.
  if (body == Body::SourceFailed && file_.Truncate(record.offset)) return AddResult::Unreadable;
  // Also reached when an unreadable source's remains could not be cut off, as the archive cannot
  // go on behind them.
  return WriteFailed();
}

bool ZipWriter::AppendPacked(const uint8_t* bytes, size_t count, Record& record) {
  record.packed += count;
  if (record.flags & kFlagEncrypted) {
    // Encryption changes the bytes in place, so it works on a copy and leaves the caller's buffer
    // alone. The cipher's state runs on from piece to piece; pieces must come in file order.
    scratch_.assign(bytes, bytes + count);
    encrypter_.ZipEncryptBytes(scratch_.data(), count);
    bytes = scratch_.data();
  }
  return file_.Append(bytes, count);
}

ZipWriter::Body ZipWriter::WriteBody(EntryData& data, Record& record) {
  const bool encrypted = record.flags & kFlagEncrypted;
  // For a stored entry this is already the final size: 100 bytes encrypted make 112. For a
  // deflated one it is a placeholder.
  record.packed = (record.method == kStored ? record.size : 0) + (encrypted ? CEncrypt::kHeaderSize : 0);
  const std::string header = LocalHeader(record);
  if (!file_.Append(header.data(), header.size())) return Body::WriteFailed;
  // From here on the bytes really written are counted; the central header gets this figure.
  record.packed = 0;
  if (encrypted) {
    // Eleven random bytes and the CRC's high byte, which the reader checks the password by.
    std::vector<uint8_t> check(CEncrypt::kHeaderSize);
    platform::FillRandom(check.data(), check.size() - 1);
    check.back() = static_cast<uint8_t>(record.crc >> 24);
    encrypter_.ZipPrepareEncryptKey(check, password_);
    record.packed = check.size();
    if (!file_.Append(check.data(), check.size())) return Body::WriteFailed;
  }
  // Measuring, and perhaps a deflate try given up, have already read through the source.
  const Body body = data.Rewind() ? CopyData(data, record) : Body::SourceFailed;
  if (body != Body::Written || record.method != kDeflated) return body;
  std::string packed;
  Put32(packed, record.packed);
  return file_.WriteAt(record.offset + kPackedSizeAt, packed.data(), packed.size()) ? body : Body::WriteFailed;
}

ZipWriter::Body ZipWriter::CopyData(EntryData& data, Record& record) {
  bool sourceFailed = false, writeFailed = false, tooLarge = false;
  // The encryption header is in the count already and must not weigh in the comparison below. With
  // 100 bytes of source and 88 written, a piece of 11 passes and one of 12 gives up.
  const uint64_t dataStart = record.packed;
  const platform::DeflateOutput output = [&](const uint8_t* bytes, size_t count) {
    if (record.method == kDeflated && record.packed - dataStart + count >= record.size) {
      tooLarge = true;  // not smaller than the data itself
      return false;
    }
    writeFailed = !AppendPacked(bytes, count, record);
    return !writeFailed;
  };
  if (record.method == kDeflated) {
    const platform::DeflateInput input = [&](uint8_t* bytes, size_t room) {
      const int64_t got = data.Read(bytes, room);
      sourceFailed = got < 0;
      return got;
    };
    // Deflate also fails when a callback stopped it; only a failure that neither the source nor
    // the size explains is put down to writing.
    if (!platform::RawDeflate(input, output, kDeflateLevel) && !sourceFailed && !tooLarge) writeFailed = true;
  } else {
    for (;;) {
      const std::optional<std::span<const uint8_t>> piece = data.Next();
      // No piece at all is a read error, an empty piece the normal end.
      sourceFailed = !piece;
      if (!piece || piece->empty() || !output(piece->data(), piece->size())) break;
    }
  }
  if (writeFailed) return Body::WriteFailed;
  // Must come before the check of the source, which was not read to its end when deflating was
  // given up.
  if (tooLarge) return Body::TooLarge;
  // The header already holds the measured CRC and size, so a source that changed in between would
  // contradict it.
  return sourceFailed || !data.SameAsMeasured() ? Body::SourceFailed : Body::Written;
}

// What the local and the central header share, from the version needed to the extra field's length.
void ZipWriter::PutCommonFields(std::string& header, const Record& record) {
  Put16(header, kVersionNeeded);
  Put16(header, record.flags);
  Put16(header, record.method);
  Put16(header, record.time);
  Put16(header, record.date);
  Put32(header, record.crc);
  Put32(header, record.packed);
  Put32(header, record.size);
  Put16(header, record.name.size());
  Put16(header, 0);  // extra field
}

std::string ZipWriter::LocalHeader(const Record& record) const {
  std::string header;
  Put32(header, kLocalSignature);
  PutCommonFields(header, record);
  return header + record.name;
}

std::string ZipWriter::CentralHeader(const Record& record) const {
  std::string header;
  Put32(header, kCentralSignature);
  Put16(header, kMadeByUnix);
  PutCommonFields(header, record);
  Put16(header, 0);  // comment
  Put16(header, 0);  // disk
  Put16(header, 0);  // internal attributes
  Put32(header, kRegularFileAttributes);
  Put32(header, record.offset);
  return header + record.name;
}

bool ZipWriter::Finish() {
  const uint64_t directoryAt = file_.Size();
  std::string tail;
  for (const Record& record : directory_) tail += CentralHeader(record);
  // Taken before the end record joins the same string, which the directory's size must not
  // include.
  const uint64_t directorySize = tail.size();
  Put32(tail, kEndSignature);
  Put16(tail, 0);  // this disk
  Put16(tail, 0);  // the directory's disk
  // The count is written twice: the entries on this disk and those in all, the same for an archive
  // in one piece.
  Put16(tail, directory_.size());
  Put16(tail, directory_.size());
  Put32(tail, directorySize);
  Put32(tail, directoryAt);
  Put16(tail, 0);  // comment
  if (file_.Append(tail.data(), tail.size())) return SyncFile();
  WriteFailed();
  return false;
}

}  // namespace containers
