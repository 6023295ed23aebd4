#pragma once

#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "containers/CCRC32.h"
#include "platform/FileStreams.h"
#include "platform/Files.h"

// What the comic creator writes archives through: the program's own ZIP and RAR writers and the
// user's rar program. Entries go in one by one at the archive's root, in the order they are added.
// The archive is made beside its name and takes it only when finished: a file already under that
// name stays as it was until then, and whole when the archive is discarded.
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

  // Starts the archive that Finish puts at `path`, in place of a file of that name.
  virtual bool Open(const std::string& path) = 0;
  // The entry `name` from the file at `path`, encrypted when asked. A `temporary` file is the
  // writer's from here on: it is deleted once it was added or refused, or when the archive is
  // discarded.
  virtual AddResult AddFile(const std::string& path, const std::string& name, bool encrypt, bool temporary) = 0;
  virtual AddResult AddBytes(std::string_view bytes, const std::string& name, bool encrypt) = 0;
  // Completes the archive and puts it on the disk under its name: true when all of it is there.
  virtual bool Finish() = 0;
  // Deletes what was made of the archive and every temporary file still waiting; the name stays
  // as it was.
  virtual void Discard() = 0;
  virtual bool CanEncrypt() const = 0;

  // Why the last call failed, as the system or the archiver tells it.
  const std::string& Failure() const { return failure_; }
  // Told of the new entry beside the archive's name once Open makes it, and of what comes to be in
  // it, so a record of the creation can name it (core::CreationRecord), which outlives the writer.
  void TellCreationTo(platform::CreationNotices* notices) { notices_ = notices; }

 protected:
  std::string failure_;
  platform::CreationNotices* notices_ = nullptr;
};

// An entry's bytes for the writers whose header, before the data, holds the data's size and
// CRC-32: a first pass measures them, a second one copies them. A file of up to kKeptBytes is
// kept from the first pass, so it is read once; a larger one is read again, and a change in
// between is noticed (SameAsMeasured), so the header never lies about the data behind it.
class EntryData {
 public:
  static constexpr size_t kKeptBytes = 16u << 20;

  static EntryData OfFile(const std::string& path) { return EntryData(path); }
  static EntryData OfBytes(std::string_view bytes) { return EntryData(bytes); }
  EntryData(const EntryData&) = delete;
  EntryData& operator=(const EntryData&) = delete;

  // The first pass: false when the source cannot be read whole.
  bool Measure();
  uint64_t Size() const { return size_; }
  uint32_t Crc() const { return crc_; }
  // The file's modification time (bytes: the time they were given).
  std::time_t ModificationTime() const { return modified_; }

  // The second pass: back to the start, then the pieces, an empty one at the end; nullopt when
  // the source failed. A piece lasts until the next call.
  bool Rewind();
  std::optional<std::span<const uint8_t>> Next();
  // The second pass copied into a buffer: how many bytes (0 at the end), -1 when the source failed.
  int64_t Read(uint8_t* bytes, size_t room);
  // After the second pass: it gave the bytes the first one measured.
  bool SameAsMeasured() const { return inMemory_ || (readSize_ == size_ && readCrc_.CRC32() == crc_); }

 private:
  explicit EntryData(const std::string& path);
  explicit EntryData(std::string_view bytes);
  bool Keep();

  platform::InputFile file_;
  bool opened_ = false;
  bool inMemory_ = false;
  std::span<const uint8_t> bytes_;  // in memory: the bytes given, or those kept
  std::unique_ptr<uint8_t[]> kept_, piece_;
  std::span<const uint8_t> left_;  // of the last piece, what Read has not given yet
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
  // Creates the file beside `path`: false with the reason.
  bool CreateFile(const std::string& path);
  // The archive's failure, with the system's reason.
  AddResult WriteFailed();
  // Puts the file on the disk under its name: false with the reason.
  bool SyncFile();

  std::string path_;
  platform::OutputFile file_;
};

}  // namespace containers
