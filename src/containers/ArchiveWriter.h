#pragma once

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>
#include <string_view>

#include "containers/CCRC32.h"
#include "platform/OutputFile.h"

// What the comic creator writes archives through: the program's own ZIP and RAR writers and the
// user's rar program. Entries go in one by one at the archive's root, in the order they are added.
namespace containers {

// What adding one entry came to.
enum class AddResult {
  Added,
  Unreadable,  // the source could not be read whole: nothing of it is in the archive
  Failed,      // the archive could not be written; Failure() says why
  Cancelled,   // the user stopped the archiver while it ran
};

class ArchiveWriter {
 public:
  virtual ~ArchiveWriter() = default;

  // Starts the archive at `path`, replacing a file of that name.
  virtual bool Open(const std::string& path) = 0;
  // The entry `name` from the file at `path`, encrypted when asked. A `temporary` file is the
  // writer's from here on: it is deleted once it was added or refused, or when the archive is
  // discarded.
  virtual AddResult AddFile(const std::string& path, const std::string& name, bool encrypt, bool temporary) = 0;
  virtual AddResult AddBytes(std::string_view bytes, const std::string& name, bool encrypt) = 0;
  // Completes the archive and puts it on the disk: true when all of it is there.
  virtual bool Finish() = 0;
  // Deletes the archive and every temporary file still waiting.
  virtual void Discard() = 0;
  virtual bool CanEncrypt() const = 0;

  // Why the last call failed, as the system or the archiver tells it.
  const std::string& Failure() const { return failure_; }

 protected:
  std::string failure_;
};

// An entry's bytes, read twice by the writers whose header comes before the data: once for their
// size and CRC-32, once to copy them. A file that changes in between is noticed (SameAsMeasured),
// so the header never lies about the data behind it.
class EntryData {
 public:
  static EntryData OfFile(const std::string& path);
  static EntryData OfBytes(std::string_view bytes);
  ~EntryData();
  EntryData(EntryData&& other) noexcept;
  EntryData(const EntryData&) = delete;
  EntryData& operator=(const EntryData&) = delete;
  EntryData& operator=(EntryData&&) = delete;

  // The first pass: false when the source cannot be read whole.
  bool Measure();
  uint64_t Size() const { return size_; }
  uint32_t Crc() const { return crc_; }
  // The file's modification time (bytes: the time they were given).
  std::time_t ModificationTime() const { return modified_; }

  // The second pass: back to the start, then pieces until 0 (-1: the source failed).
  bool Rewind();
  int64_t Read(uint8_t* bytes, size_t room);
  // After the second pass: it gave the bytes the first one measured.
  bool SameAsMeasured() const { return readSize_ == size_ && readCrc_.CRC32() == crc_; }

 private:
  EntryData() = default;

  std::FILE* file_ = nullptr;
  bool inMemory_ = false;
  std::string_view bytes_;
  uint64_t size_ = 0, readSize_ = 0;
  uint32_t crc_ = 0;
  CCRC32 readCrc_;
  std::time_t modified_ = 0;
};

// The program's own writers: they write the archive file themselves and read each entry straight
// from where it is.
class ArchiveFileWriter : public ArchiveWriter {
 public:
  AddResult AddFile(const std::string& path, const std::string& name, bool encrypt, bool temporary) override;
  AddResult AddBytes(std::string_view bytes, const std::string& name, bool encrypt) override;
  void Discard() override;

 protected:
  virtual AddResult AddEntry(EntryData& data, const std::string& name, bool encrypt) = 0;
  // Creates the file: false with the reason.
  bool CreateFile(const std::string& path);
  // The archive's failure, with the system's reason.
  AddResult WriteFailed();
  // Puts the file on the disk: false with the reason.
  bool SyncFile();

  std::string path_;
  platform::OutputFile file_;
};

}  // namespace containers
