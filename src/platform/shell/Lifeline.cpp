#include "platform/shell/Lifeline.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <memory>
#include <optional>
#include <string>

namespace platform {
namespace {

// Both ends well above the standard descriptors, so a child's own set-up never overwrites them.
constexpr int kLowestEnd = 10;

// What /proc tells of a descriptor: "pipe:[<inode>]" for a pipe, a path for a named FIFO; "" when
// it cannot be read.
std::string DescriptorTarget(const std::string& link) {
  char target[PATH_MAX];
  const ssize_t got = readlink(link.c_str(), target, sizeof target);
  return got > 0 && static_cast<size_t>(got) < sizeof target ? std::string(target, static_cast<size_t>(got)) : "";
}

// The flags /proc tells of a descriptor of a process: its access mode, and O_CLOEXEC when it is
// closed on exec; none when they cannot be read.
std::optional<long> DescriptorFlags(const std::string& process, const char* fd) {
  std::ifstream info(process + "/fdinfo/" + fd);
  for (std::string line; std::getline(info, line);) {
    if (line.starts_with("flags:")) return std::strtol(line.c_str() + 6, nullptr, 8);
  }
  return std::nullopt;
}

// Whether the process holds the writing end of `pipe` as a lifeline's maker holds it: for writing
// only, and closed on exec, so none of its children was ever given it.
bool HoldsLifelineEnd(pid_t process, const std::string& pipe) {
  const std::string folder = "/proc/" + std::to_string(process);
  const std::unique_ptr<DIR, int (*)(DIR*)> fds(opendir((folder + "/fd").c_str()), closedir);
  if (!fds) return false;
  while (const dirent* entry = readdir(fds.get())) {
    if (entry->d_name[0] == '.' || DescriptorTarget(folder + "/fd/" + entry->d_name) != pipe) continue;
    const std::optional<long> flags = DescriptorFlags(folder, entry->d_name);
    if (flags && (*flags & O_ACCMODE) == O_WRONLY && (*flags & O_CLOEXEC) != 0) return true;
  }
  return false;
}

// Whether the descriptor is a lifeline the parent made for this process: a pipe whose writing end
// the parent holds as LifelineReadEnd holds its own. A pipe a launcher passed on is none: a
// shell's process substitution (another child of the shell writes), a job server's (its writing
// end goes to every child), a named FIFO.
bool IsParentsLifeline(int fd) {
  const std::string pipe = DescriptorTarget("/proc/self/fd/" + std::to_string(fd));
  return pipe.starts_with("pipe:[") && HoldsLifelineEnd(getppid(), pipe);
}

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
  // Asked once the system watches the parent: a parent gone meanwhile holds nothing.
  if (!IsParentsLifeline(kLifelineFd)) return false;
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
