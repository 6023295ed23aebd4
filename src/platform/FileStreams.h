#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>

#include "platform/Files.h"

// Files read and written in pieces: documents, pages and the archive writers' files.
namespace platform {

// Opens `path` (links followed) for reading only when it is a regular file. Nothing else is
// opened: the open of a FIFO would wait for a writer, for ever, and a device may act on being
// opened. The descriptor (close-on-exec, blocking reads), or -1 with errno set (EISDIR for a
// folder, EINVAL for a FIFO, device or socket). Every document and page goes through here.
int OpenRegularFile(const std::string& path);

// Whether OpenRegularFile would open the path now.
bool IsReadableRegularFile(const std::string& path);

// A regular file (see OpenRegularFile) read from its start, as often as needed, or at any place.
class InputFile {
 public:
  InputFile() = default;
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  // False for anything but a regular file (a folder, a device, a FIFO is no page).
  bool Open(const std::string& path);
  // As they were at opening.
  uint64_t Size() const { return size_; }
  std::time_t ModificationTime() const { return modified_; }
  bool Rewind();
  // Up to `room` bytes: how many (0 at the end), or -1 when the file could not be read.
  int64_t Read(uint8_t* bytes, size_t room);
  // Up to `room` bytes at `offset`, whatever was read before: how many (fewer at the end), or -1.
  int64_t ReadAt(uint64_t offset, uint8_t* bytes, size_t room);
  bool IsOpen() const { return fd_ >= 0; }
  // For a library that reads the file itself; it stays this object's to close.
  int Descriptor() const { return fd_; }

 private:
  int fd_ = -1;
  uint64_t size_ = 0;
  std::time_t modified_ = 0;
};

// A new file filled from its start by a writer that may go back: to fill in a header once its data
// is known, or to drop a piece that went wrong. It is written beside the name it is meant for and
// takes that name only once whole (Commit): what was there stays as it was until then, and is
// never written into; a file given up (Discard, or left uncommitted) is deleted.
class OutputFile {
 public:
  OutputFile() = default;
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Creates the new file beside `path`, exclusively, under a name of its own (see
  // CreateTemporaryBeside). An entry under `path` that is no regular file (a folder, a link, a
  // device, a FIFO) is refused and left alone.
  bool Create(const std::string& path, CreationNotices* notices = nullptr);
  // Writes at the end.
  bool Append(const void* data, size_t size);
  // Writes over bytes written before.
  bool WriteAt(uint64_t offset, const void* data, size_t size);
  // Drops everything from `size` on; appending goes on from there.
  bool Truncate(uint64_t size);
  uint64_t Size() const { return size_; }
  // Puts the file under its name with the mode of the user's own file it replaces, its data on the
  // disk first and the folder after (PutInPlace, Durability::Always): true when all of it is
  // there. On failure the file is discarded.
  bool Commit();
  // Closes and deletes the new file; the name stays as it was.
  void Discard();
  // The system's reason for the first failure ("" while there was none).
  const std::string& Failure() const { return failure_; }

 private:
  bool Flush();
  bool Fail(int error);

  int fd_ = -1;
  std::string path_, temp_;
  uint64_t size_ = 0;   // written and buffered
  std::string buffer_;  // appended bytes not yet written
  std::string failure_;
};

// Bytes from the system's random source, for what must not be guessed (encryption headers).
void FillRandom(uint8_t* bytes, size_t count);

}  // namespace platform
