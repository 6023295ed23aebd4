#include "platform/instance/StartClaim.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <thread>

#include "platform/instance/InstanceFolder.h"

namespace platform {
namespace {

constexpr const char* kClaimFileName = "/StartClaim";

// The open lock file while the claim is held, else -1; the file is opened nowhere else then, as
// closing any descriptor of it would end the lock. The holder is asked of the lock itself: the
// kernel's list of locks names a file by its file system's device, which btrfs and overlayfs do
// not report for the file.
int claimFd = -1;

// An exclusive lock over the whole file, however long it grows.
struct flock WholeFileLock() {
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  return lock;
}

bool TryLock(int fd) {
  struct flock lock = WholeFileLock();
  int result;
  do {
    result = fcntl(fd, F_SETLK, &lock);
  } while (result != 0 && errno == EINTR);
  return result == 0;
}

// The process holding the lock on the open file; 0 when none does (or the lock is not tied to a
// process of this one's view).
InstanceId LockHolder(int fd) {
  struct flock lock = WholeFileLock();
  if (fcntl(fd, F_GETLK, &lock) != 0 || lock.l_type == F_UNLCK) return 0;
  return lock.l_pid > 0 ? static_cast<InstanceId>(lock.l_pid) : 0;
}

}  // namespace

StartClaim TakeStartClaim(std::chrono::milliseconds wait) {
  if (claimFd >= 0) return {.taken = true};
  const std::string folder = InstanceFolder();
  if (folder.empty()) return {};
  // Close-on-exec: a record lock would outlive an exec of this process, and a program started
  // while the claim is held must not keep the file open.
  const int fd = open((folder + kClaimFileName).c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return {};
  StartClaim claim;
  claim.wait = WaitOnCopy(
      wait, [&] { return claim.holder = LockHolder(fd); },
      [fd](std::chrono::milliseconds slice) {
        if (TryLock(fd)) return true;
        std::this_thread::sleep_for(slice);
        return false;
      });
  claim.taken = claim.wait == CopyWait::Done;
  if (!claim.taken) {
    close(fd);
    return claim;
  }
  claim.holder = 0;
  claimFd = fd;
  return claim;
}

void ReleaseStartClaim() {
  if (claimFd < 0) return;
  // Closing the descriptor of the lock file ends the lock.
  close(claimFd);
  claimFd = -1;
}

}  // namespace platform
