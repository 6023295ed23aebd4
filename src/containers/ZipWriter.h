#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "containers/ArchiveWriter.h"
#include "containers/CEncrypt.h"

namespace containers {

// Without ZIP64, which the program's reader does not read, no size or offset may pass 4 GiB - 1
// and a directory holds at most 65,535 entries.
struct ZipLimits {
  uint64_t maxBytes = 0xFFFFFFFEu;
  uint32_t maxEntries = 0xFFFFu;
};

// The program's own ZIP writer, the counterpart of its reader (CZip): a local header before each
// entry's data with its CRC-32 and both sizes (never a data descriptor), the central directory
// and the end record. Names are UTF-8 (flag bit 11), at the root, without folder entries; times
// are the DOS date and time of the source's modification. Pictures that are compressed already
// are stored, anything else deflated when that makes it smaller. An encrypted entry uses the
// traditional encryption with the password as the reader turns it into bytes (Windows-1252).
class ZipWriter : public ArchiveFileWriter {
 public:
  static constexpr int kDeflateLevel = 6;

  explicit ZipWriter(std::string password = "", ZipLimits limits = ZipLimits());

  bool Open(const std::string& path) override;
  bool Finish() override;
  bool CanEncrypt() const override { return true; }

  // Stored rather than deflated: jpg, jpeg, jpe, jfif, png, gif, webp, heic, heif.
  static bool IsCompressedPicture(const std::string& name);

 protected:
  AddResult AddEntry(EntryData& data, const std::string& name, bool encrypt) override;

 private:
  struct Record {
    std::string name;
    uint16_t flags = 0, method = 0, time = 0, date = 0;
    uint32_t crc = 0;
    uint64_t packed = 0, size = 0, offset = 0;
  };
  enum class Body { Written, TooLarge, SourceFailed, WriteFailed };

  // The local header, the encryption header and the data.
  Body WriteBody(EntryData& data, Record& record);
  Body CopyData(EntryData& data, Record& record);
  bool AppendPacked(const uint8_t* bytes, size_t count, Record& record);
  static void PutCommonFields(std::string& header, const Record& record);
  std::string LocalHeader(const Record& record) const;
  std::string CentralHeader(const Record& record) const;
  bool WithinLimits(const Record& record) const;

  std::string password_;
  ZipLimits limits_;
  std::vector<Record> directory_;
  uint64_t directoryBytes_ = 0;
  CEncrypt encrypter_;
  std::vector<uint8_t> scratch_;
};

}  // namespace containers
