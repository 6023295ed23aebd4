/*
 * Supplies an entry's bytes twice, for archive formats that need size and CRC-32 ahead of the
 * data. Measure makes the first pass; Rewind and then repeated Next or Read calls make the second.
 * Small files move into memory during the first pass and from then on follow the same path as
 * given bytes, while larger ones are read from disk both times. AddFile and AddBytes wrap their
 * source in an EntryData for the derived writer's AddEntry, and failures of file_ end up in
 * failure_.
 */
#include "containers/ArchiveWriter.h"

#include <algorithm>
#include <filesystem>

namespace containers {
namespace {

constexpr size_t kPiece = 1u << 20;

}  // namespace

EntryData::EntryData(const std::string& path) : opened_(file_.Open(path)), modified_(file_.ModificationTime()) {}

EntryData::EntryData(std::string_view bytes)
    : inMemory_(true),
      bytes_(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
      modified_(std::time(nullptr)) {}

// A small file read whole at once; false when it was not (it failed, or grew past its size).
bool EntryData::Keep() {
  const uint64_t declared = file_.Size();
  if (declared > kKeptBytes || !file_.Rewind()) return false;
  // The spare byte exposes growth: with 10 bytes declared, an 11th makes total 11 and the file is
  // refused. One that shrank is kept at the length read.
  kept_ = std::make_unique_for_overwrite<uint8_t[]>(declared + 1);
  size_t total = 0;
  int64_t got = 0;
  while (total <= declared && (got = file_.Read(kept_.get() + total, declared + 1 - total)) > 0)
    total += static_cast<size_t>(got);
  if (got < 0 || total > declared || !file_.Rewind()) {
    kept_.reset();
    return false;
  }
  inMemory_ = true;
  bytes_ = {kept_.get(), total};
  return true;
}

bool EntryData::Measure() {
  // A failed Keep is no error yet: the Rewind below starts the file over for reading in pieces.
  if (!inMemory_ && opened_) Keep();
  if (inMemory_) {
    size_ = bytes_.size();
    crc_ = CCRC32().CalcCRC32Bytes(bytes_.data(), bytes_.size());
    return true;
  }
  if (!Rewind()) return false;
  for (;;) {
    const std::optional<std::span<const uint8_t>> piece = Next();
    if (!piece) return false;
    if (piece->empty()) break;
  }
  size_ = readSize_;
  crc_ = readCrc_.CRC32();
  return true;
}

bool EntryData::Rewind() {
  readSize_ = 0;
  readCrc_.ResetCRC32();
  left_ = {};
  if (inMemory_) return true;
  return opened_ && file_.Rewind();
}

std::optional<std::span<const uint8_t>> EntryData::Next() {
  if (inMemory_) {
    // The bytes in one piece, then the end.
    const std::span<const uint8_t> rest = bytes_.subspan(std::min<size_t>(readSize_, bytes_.size()));
    readSize_ += rest.size();
    return rest;
  }
  if (!piece_) piece_ = std::make_unique_for_overwrite<uint8_t[]>(kPiece);
  const int64_t got = file_.Read(piece_.get(), kPiece);
  if (got < 0) return std::nullopt;
  readCrc_.UpdateCRC32(piece_.get(), static_cast<size_t>(got));
  readSize_ += static_cast<uint64_t>(got);
  return std::span<const uint8_t>(piece_.get(), static_cast<size_t>(got));
}

int64_t EntryData::Read(uint8_t* bytes, size_t room) {
  // Next reuses piece_, so another piece is fetched only when left_ is used up. A smaller room
  // leaves the rest for later calls.
  if (left_.empty()) {
    const std::optional<std::span<const uint8_t>> piece = Next();
    if (!piece) return -1;
    left_ = *piece;
  }
  const size_t count = std::min(room, left_.size());
  std::copy_n(left_.data(), count, bytes);
  left_ = left_.subspan(count);
  return static_cast<int64_t>(count);
}

AddResult ArchiveFileWriter::AddFile(const std::string& path, const std::string& name, bool encrypt, bool temporary) {
  AddResult result;
  {
    // The block destroys data, and the InputFile in it, before the path is removed.
    EntryData data = EntryData::OfFile(path);
    result = AddEntry(data, name, encrypt);
  }
  if (temporary) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
  }
  return result;
}

AddResult ArchiveFileWriter::AddBytes(std::string_view bytes, const std::string& name, bool encrypt) {
  EntryData data = EntryData::OfBytes(bytes);
  return AddEntry(data, name, encrypt);
}

void ArchiveFileWriter::Discard() {
  file_.Discard();
}

bool ArchiveFileWriter::CreateFile(const std::string& path) {
  path_ = path;
  failure_.clear();
  if (file_.Create(path, notices_)) return true;
  WriteFailed();
  return false;
}

AddResult ArchiveFileWriter::WriteFailed() {
  failure_ = path_ + ": " + file_.Failure();
  return AddResult::Failed;
}

bool ArchiveFileWriter::SyncFile() {
  if (file_.Commit()) return true;
  WriteFailed();
  return false;
}

}  // namespace containers
