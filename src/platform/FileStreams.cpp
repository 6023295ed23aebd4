/*
 * Reads regular files and builds new ones through raw descriptors. InputFile opens through
 * OpenRegularFile, which hands back a blocking descriptor. An OutputFile goes from Create through
 * Append, WriteAt and Truncate to Commit; appended bytes gather in a buffer, which positioned
 * writes, cuts and the commit flush first. Commit hands the temporary file to PutInPlace, and
 * Discard deletes one that did not get its name.
 */
#include "platform/FileStreams.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <utility>

#include "platform/Files.h"

namespace platform {
namespace {

constexpr size_t kBufferSize = 1u << 20;

bool WriteAllAt(int fd, const char* data, size_t size, uint64_t offset, int& error) {
  while (size > 0) {
    const ssize_t put = pwrite(fd, data, size, static_cast<off_t>(offset));
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      // A pwrite that returns 0 sets no errno, so lack of progress is reported as a full disk
      // instead of looping for ever.
      error = put < 0 ? errno : ENOSPC;
      return false;
    }
    data += put;
    size -= static_cast<size_t>(put);
    offset += static_cast<uint64_t>(put);
  }
  return true;
}

}  // namespace

int OpenRegularFile(const std::string& path) {
  // Looked at before opening, so nothing but a regular file is ever opened; the open does not
  // wait either, should the path have become something else meanwhile.
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) return -1;
  if (!S_ISREG(status.st_mode)) {
    errno = S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
    return -1;
  }
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return -1;
  const int flags = fcntl(fd, F_GETFL);
  // The path could change between stat and open, so the descriptor itself is checked again before
  // O_NONBLOCK is cleared.
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || flags < 0 ||
      fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    close(fd);
    errno = EINVAL;
    return -1;
  }
  return fd;
}

bool IsReadableRegularFile(const std::string& path) {
  const int fd = OpenRegularFile(path);
  if (fd < 0) return false;
  close(fd);
  return true;
}

InputFile::~InputFile() {
  if (fd_ >= 0) close(fd_);
}

bool InputFile::Open(const std::string& path) {
  if (fd_ >= 0) close(fd_);
  size_ = 0;
  modified_ = 0;
  fd_ = OpenRegularFile(path);
  struct stat status {};
  if (fd_ >= 0 && fstat(fd_, &status) == 0) {
    size_ = static_cast<uint64_t>(status.st_size);
    modified_ = status.st_mtime;
    return true;
  }
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  return false;
}

bool InputFile::Rewind() {
  return fd_ >= 0 && lseek(fd_, 0, SEEK_SET) == 0;
}

int64_t InputFile::Read(uint8_t* bytes, size_t room) {
  if (fd_ < 0) return -1;
  for (;;) {
    const ssize_t got = read(fd_, bytes, room);
    if (got >= 0) return got;
    if (errno != EINTR) return -1;
  }
}

int64_t InputFile::ReadAt(uint64_t offset, uint8_t* bytes, size_t room) {
  if (fd_ < 0) return -1;
  size_t got = 0;
  while (got < room) {
    const ssize_t now = pread(fd_, bytes + got, room - got, static_cast<off_t>(offset + got));
    if (now < 0 && errno == EINTR) continue;
    // Bytes already read win over a later error: a failure after 4096 bytes returns 4096, and only
    // a call that fails before its first byte returns -1.
    if (now < 0) return got > 0 ? static_cast<int64_t>(got) : -1;
    if (now == 0) break;
    got += static_cast<size_t>(now);
  }
  return static_cast<int64_t>(got);
}

OutputFile::~OutputFile() {
  Discard();
}

bool OutputFile::Fail(int error) {
  if (failure_.empty()) failure_ = std::strerror(error);
  return false;
}

bool OutputFile::Create(const std::string& path, CreationNotices* notices) {
  Discard();
  failure_.clear();
  size_ = 0;
  if (const int refusal = ReplacementRefusal(path)) return Fail(refusal);
  fd_ = CreateTemporaryBeside(path, temp_, notices);
  if (fd_ < 0) {
    const int error = errno;
    // CreateTemporaryBeside can leave the last name it tried here even on failure; clearing it
    // keeps Discard from unlinking an entry this object did not make.
    temp_.clear();
    return Fail(error);
  }
  path_ = path;
  return true;
}

bool OutputFile::Flush() {
  if (buffer_.empty()) return true;
  if (fd_ < 0) return Fail(EBADF);
  int error = 0;
  // size_ already counts the buffered bytes, so they belong at its tail: with size_ 5000 and 1000
  // buffered, they go to offset 4000.
  const uint64_t at = size_ - buffer_.size();
  const bool ok = WriteAllAt(fd_, buffer_.data(), buffer_.size(), at, error);
  buffer_.clear();
  return ok || Fail(error);
}

bool OutputFile::Append(const void* data, size_t size) {
  if (fd_ < 0) return Fail(EBADF);
  const char* bytes = static_cast<const char*>(data);
  // This must come before size_ grows, because Flush derives its offset from size_. A piece of 1
  // MiB or more also empties a non-empty buffer here, so the direct write below finds nothing
  // pending.
  if (buffer_.size() + size > kBufferSize && !Flush()) return false;
  size_ += size;
  if (size >= kBufferSize) {
    int error = 0;
    return WriteAllAt(fd_, bytes, size, size_ - size, error) || Fail(error);
  }
  buffer_.append(bytes, size);
  return true;
}

bool OutputFile::WriteAt(uint64_t offset, const void* data, size_t size) {
  if (!Flush()) return false;
  int error = 0;
  return WriteAllAt(fd_, static_cast<const char*>(data), size, offset, error) || Fail(error);
}

bool OutputFile::Truncate(uint64_t size) {
  if (!Flush()) return false;
  if (ftruncate(fd_, static_cast<off_t>(size)) != 0) return Fail(errno);
  // Writes carry their own offsets, so no seek is needed: the next append lands at the new size_.
  size_ = size;
  return true;
}

bool OutputFile::Commit() {
  bool ok = Flush();
  // Set while the file still has its temporary name, so it does not appear under path_ with
  // another mode first.
  if (ok && !TakeModeOfReplaced(fd_, path_)) ok = Fail(errno);
  if (ok) {
    // PutInPlace closes the descriptor whether it succeeds or fails, so it is given up beforehand;
    // otherwise Discard would close it a second time.
    const int fd = std::exchange(fd_, -1);
    if (PutInPlace(fd, temp_, path_, Durability::Always))
      temp_.clear();
    else
      ok = Fail(errno);
  }
  Discard();
  return ok;
}

void OutputFile::Discard() {
  buffer_.clear();
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  if (!temp_.empty()) unlink(temp_.c_str());
  temp_.clear();
}

void FillRandom(uint8_t* bytes, size_t count) {
  size_t filled = 0;
  while (filled < count) {
    const ssize_t got = getrandom(bytes + filled, count - filled, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    filled += static_cast<size_t>(got);
  }
  // Without the system's source (a very old kernel) the device's own generator fills the rest.
  std::random_device device;
  for (; filled < count; ++filled) bytes[filled] = static_cast<uint8_t>(device());
}

}  // namespace platform
