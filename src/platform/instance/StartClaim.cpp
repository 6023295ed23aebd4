#include "platform/instance/StartClaim.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "platform/instance/InstanceFolder.h"

namespace platform {
namespace {

constexpr const char* kClaimFileName = "/StartClaim";

// The open lock file while the claim is held, else -1.
int claimFd = -1;

bool TryLock(int fd) {
  int result;
  do {
    result = flock(fd, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  return result == 0;
}

// The process holding the lock on the open file, from the kernel's list ("1: FLOCK  ADVISORY  WRITE
// <pid> <major>:<minor>:<inode> 0 EOF", the device's numbers in hexadecimal); 0 when none is
// listed. A waiter's line ("1: -> FLOCK ...") names no holder.
InstanceId LockHolder(int fd) {
  struct stat st {};
  if (fstat(fd, &st) != 0) return 0;
  char file[64];
  std::snprintf(file, sizeof file, "%02x:%02x:%lu", major(st.st_dev), minor(st.st_dev),
                static_cast<unsigned long>(st.st_ino));
  std::ifstream locks("/proc/locks");
  for (std::string line; std::getline(locks, line);) {
    std::istringstream fields(line);
    std::string number, kind, mode, access, where;
    InstanceId pid = 0;
    if (fields >> number >> kind >> mode >> access >> pid >> where && kind == "FLOCK" && where == file) return pid;
  }
  return 0;
}

}  // namespace

StartClaim TakeStartClaim(std::chrono::milliseconds wait) {
  if (claimFd >= 0) return {.taken = true};
  const std::string folder = InstanceFolder();
  if (folder.empty()) return {};
  // Close-on-exec: a program started while the claim is held must not keep it.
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
  // Closing the only descriptor of the lock file ends the lock.
  close(claimFd);
  claimFd = -1;
}

}  // namespace platform
