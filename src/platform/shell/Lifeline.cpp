#include "platform/shell/Lifeline.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>

namespace platform {
namespace {

// Both ends well above the standard descriptors, so a child's own set-up never overwrites them.
constexpr int kLowestEnd = 10;

int MakeLifeline() {
  int ends[2] = {-1, -1};
  if (pipe2(ends, O_CLOEXEC) != 0) return -1;
  const int readEnd = fcntl(ends[0], F_DUPFD_CLOEXEC, kLowestEnd);
  const int writeEnd = fcntl(ends[1], F_DUPFD_CLOEXEC, kLowestEnd);
  close(ends[0]);
  close(ends[1]);
  if (readEnd < 0 || writeEnd < 0) {
    if (readEnd >= 0) close(readEnd);
    if (writeEnd >= 0) close(writeEnd);
    return -1;
  }
  // The writing end stays open, unused, until this process ends.
  return readEnd;
}

}  // namespace

int LifelineReadEnd() {
  static const int readEnd = MakeLifeline();
  return readEnd;
}

bool BindToParent() {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  struct stat st {};
  if (fstat(kLifelineFd, &st) != 0 || !S_ISFIFO(st.st_mode)) return false;
  fcntl(kLifelineFd, F_SETFD, FD_CLOEXEC);
  return ParentAlive(0);
}

bool ParentAlive(int64_t waitMs) {
  pollfd line{kLifelineFd, POLLIN, 0};
  const int timeout = static_cast<int>(std::clamp<int64_t>(waitMs, 0, std::numeric_limits<int>::max()));
  int ready;
  do {
    ready = poll(&line, 1, timeout);
  } while (ready < 0 && errno == EINTR);
  if (ready == 0) return true;
  if (ready < 0 || (line.revents & (POLLERR | POLLNVAL)) != 0) return false;
  // Nobody writes into a lifeline: readable means its end, unless someone wrote after all.
  char byte;
  ssize_t got;
  do {
    got = read(kLifelineFd, &byte, 1);
  } while (got < 0 && errno == EINTR);
  return got > 0;
}

}  // namespace platform
