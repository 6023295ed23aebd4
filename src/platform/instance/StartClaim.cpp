#include "platform/instance/StartClaim.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <thread>

#include "platform/EndRequest.h"
#include "platform/instance/InstanceFolder.h"

namespace platform {
namespace {

constexpr const char* kClaimFileName = "/StartClaim";
// How often a waiting copy tries again: a start's window shows within a second or two.
constexpr auto kRetryEvery = std::chrono::milliseconds(10);

// The open lock file while the claim is held, else -1.
int claimFd = -1;

bool TryLock(int fd) {
  int result;
  do {
    result = flock(fd, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  return result == 0;
}

}  // namespace

bool TakeStartClaim(std::chrono::milliseconds wait) {
  if (claimFd >= 0) return true;
  const std::string folder = InstanceFolder();
  if (folder.empty()) return false;
  // Close-on-exec: a program started while the claim is held must not keep it.
  const int fd = open((folder + kClaimFileName).c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const auto deadline = std::chrono::steady_clock::now() + wait;
  while (!TryLock(fd)) {
    if (EndRequested() || std::chrono::steady_clock::now() >= deadline) {
      close(fd);
      return false;
    }
    std::this_thread::sleep_for(kRetryEvery);
  }
  claimFd = fd;
  return true;
}

void ReleaseStartClaim() {
  if (claimFd < 0) return;
  // Closing the only descriptor of the lock file ends the lock.
  close(claimFd);
  claimFd = -1;
}

}  // namespace platform
