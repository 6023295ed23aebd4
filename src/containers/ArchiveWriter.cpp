#include "containers/ArchiveWriter.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <utility>
#include <vector>

namespace containers {
namespace {

constexpr size_t kPiece = 1u << 20;

}  // namespace

EntryData EntryData::OfFile(const std::string& path) {
  EntryData data;
  data.file_ = std::fopen(path.c_str(), "rb");
  struct stat status{};
  if (data.file_ != nullptr && fstat(fileno(data.file_), &status) == 0 && S_ISREG(status.st_mode)) {
    data.modified_ = status.st_mtime;
  } else if (data.file_ != nullptr) {
    std::fclose(data.file_);  // a folder or a device is no page
    data.file_ = nullptr;
  }
  return data;
}

EntryData EntryData::OfBytes(std::string_view bytes) {
  EntryData data;
  data.inMemory_ = true;
  data.bytes_ = bytes;
  data.modified_ = std::time(nullptr);
  return data;
}

EntryData::~EntryData() {
  if (file_ != nullptr) std::fclose(file_);
}

EntryData::EntryData(EntryData&& other) noexcept
    : file_(std::exchange(other.file_, nullptr)),
      inMemory_(other.inMemory_),
      bytes_(other.bytes_),
      size_(other.size_),
      readSize_(other.readSize_),
      crc_(other.crc_),
      readCrc_(other.readCrc_),
      modified_(other.modified_) {}

bool EntryData::Measure() {
  if (inMemory_) {
    size_ = bytes_.size();
    crc_ = CCRC32().CalcCRC32Bytes(reinterpret_cast<const uint8_t*>(bytes_.data()), bytes_.size());
    return true;
  }
  if (!Rewind()) return false;
  std::vector<uint8_t> piece(kPiece);
  for (int64_t got; (got = Read(piece.data(), piece.size())) != 0;) {
    if (got < 0) return false;
  }
  size_ = readSize_;
  crc_ = readCrc_.CRC32();
  return true;
}

bool EntryData::Rewind() {
  readSize_ = 0;
  readCrc_.ResetCRC32();
  if (inMemory_) return true;
  return file_ != nullptr && std::fseek(file_, 0, SEEK_SET) == 0;
}

int64_t EntryData::Read(uint8_t* bytes, size_t room) {
  size_t got = 0;
  if (inMemory_) {
    got = std::min<size_t>(room, bytes_.size() - readSize_);
    std::copy_n(bytes_.data() + readSize_, got, bytes);
  } else {
    if (file_ == nullptr) return -1;
    got = std::fread(bytes, 1, room, file_);
    if (got == 0 && std::ferror(file_)) return -1;
  }
  readCrc_.UpdateCRC32(bytes, got);
  readSize_ += got;
  return static_cast<int64_t>(got);
}

AddResult ArchiveFileWriter::AddFile(const std::string& path, const std::string& name, bool encrypt,
                                     bool temporary) {
  AddResult result;
  {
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
  file_.Close();
  std::error_code ignored;
  if (!path_.empty()) std::filesystem::remove(path_, ignored);
}

bool ArchiveFileWriter::CreateFile(const std::string& path) {
  path_ = path;
  failure_.clear();
  if (file_.Create(path)) return true;
  WriteFailed();
  return false;
}

AddResult ArchiveFileWriter::WriteFailed() {
  failure_ = path_ + ": " + file_.Failure();
  return AddResult::Failed;
}

bool ArchiveFileWriter::SyncFile() {
  if (file_.SyncAndClose()) return true;
  WriteFailed();
  return false;
}

}  // namespace containers
