#pragma once

#include <string>

#include "containers/ArchiveWriter.h"

namespace containers {

// The program's own RAR writer: a RAR 5 archive of stored entries (the signature, the main block,
// a file block per entry with the Unix host, mode 0644, the modification time and the data's
// CRC32, then the end block). It does not encrypt: a protected archive needs the rar program.
class RarWriter : public ArchiveFileWriter {
 public:
  static constexpr const char* kCannotEncrypt = "Only the rar program writes protected RAR archives";

  bool Open(const std::string& path) override;
  bool Finish() override;
  bool CanEncrypt() const override { return false; }

 protected:
  AddResult AddEntry(EntryData& data, const std::string& name, bool encrypt) override;
};

}  // namespace containers
