#include "platform/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

namespace platform {
namespace {

constexpr int kPollMs = 5;

void SleepMs(int ms) {
  timespec pause{0, static_cast<long>(ms) * 1000000L};
  while (nanosleep(&pause, &pause) != 0 && errno == EINTR) {
  }
}

}  // namespace

FileLock::Result FileLock::Acquire(const std::string& lockPath, int waitMs) {
  Release();
  int fd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) return Result::NoLockFile;
  // Counted attempts rather than a clock, so a test's fake clock cannot make this spin forever.
  for (int waited = 0;; waited += kPollMs) {
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
      fd_ = fd;
      return Result::Locked;
    }
    // A file system without locks is treated like a folder that takes no lock file.
    const bool busy = errno == EWOULDBLOCK || errno == EINTR;
    if (!busy || waited >= waitMs) {
      close(fd);
      return busy ? Result::Busy : Result::NoLockFile;
    }
    SleepMs(kPollMs);
  }
}

void FileLock::Release() {
  if (fd_ < 0) return;
  flock(fd_, LOCK_UN);
  close(fd_);
  fd_ = -1;
}

}  // namespace platform
