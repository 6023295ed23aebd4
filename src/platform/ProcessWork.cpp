#include "platform/ProcessWork.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace platform {
namespace {

// A process tree larger than this is counted in part.
constexpr size_t kMostProcesses = 512;

// The text of a file of /proc (they are small), "" when it cannot be read.
std::string ReadAccount(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return "";
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    text.append(buffer, static_cast<size_t>(got));
  }
  close(fd);
  return text;
}

// utime, stime, cutime and cstime: the 14th to 17th fields of /proc/PID/stat, counted after the
// name, which may hold spaces and brackets.
bool AddProcessorTime(const std::string& stat, int64_t& ticks) {
  const size_t nameEnd = stat.rfind(')');
  if (nameEnd == std::string::npos) return false;
  std::istringstream fields(stat.substr(nameEnd + 1));
  std::string field;
  for (int number = 3; number < 14 && fields >> field; ++number) {
  }
  int64_t times[4] = {};
  if (!(fields >> times[0] >> times[1] >> times[2] >> times[3])) return false;
  ticks += times[0] + times[1] + times[2] + times[3];
  return true;
}

uint64_t Counter(const std::string& io, const char* name) {
  const size_t at = io.find(name);
  return at == std::string::npos ? 0
                                 : std::strtoull(io.c_str() + at + std::char_traits<char>::length(name), nullptr, 10);
}

// The children of every thread of `pid`.
void AddChildren(pid_t pid, std::vector<pid_t>& tree) {
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  DIR* folder = opendir(tasks.c_str());
  if (folder == nullptr) return;
  while (const dirent* task = readdir(folder)) {
    if (task->d_name[0] == '.') continue;
    const std::string children = ReadAccount(tasks + "/" + task->d_name + "/children");
    const char* at = children.c_str();
    for (char* end = nullptr;; at = end) {
      const long child = std::strtol(at, &end, 10);
      if (end == at || tree.size() >= kMostProcesses) break;
      if (child > 0 && std::find(tree.begin(), tree.end(), child) == tree.end())
        tree.push_back(static_cast<pid_t>(child));
    }
  }
  closedir(folder);
}

}  // namespace

WorkDone WorkOfTree(pid_t pid) {
  WorkDone done;
  if (pid <= 0) return done;
  std::vector<pid_t> tree = {pid};
  int64_t ticks = 0;
  for (size_t i = 0; i < tree.size(); ++i) {
    const std::string process = "/proc/" + std::to_string(tree[i]);
    const bool counted = AddProcessorTime(ReadAccount(process + "/stat"), ticks);
    // The child itself must be readable; one below it that ended meanwhile counts nothing.
    if (i == 0 && !counted) return done;
    const std::string io = ReadAccount(process + "/io");
    if (i == 0) done.ioKnown = !io.empty();
    done.ioBytes += Counter(io, "rchar:") + Counter(io, "wchar:");
    AddChildren(tree[i], tree);
  }
  static const long ticksPerSecond = std::max(1L, sysconf(_SC_CLK_TCK));
  done.cpuMs = ticks * 1000 / ticksPerSecond;
  done.known = true;
  return done;
}

WorkLimit WorkWatch::Check(const WorkDone& done, int64_t nowMs) {
  if (!done.known) return WorkLimit::None;
  if (done.cpuMs > cpuMs_) {
    cpuMs_ = done.cpuMs;
    movedAtMs_ = nowMs;
  }
  if (done.ioBytes > ioBytes_) {
    ioBytes_ = done.ioBytes;
    cpuAtProgress_ = cpuMs_;
    movedAtMs_ = nowMs;
  }
  if (limits_.cpuMs >= 0 && cpuMs_ >= limits_.cpuMs) return WorkLimit::OverCpuTime;
  // Without the bytes, neither spinning nor standing still can be told from slow work.
  if (!done.ioKnown) return WorkLimit::None;
  if (limits_.stallCpuMs >= 0 && cpuMs_ - cpuAtProgress_ >= limits_.stallCpuMs) return WorkLimit::Spinning;
  if (limits_.stillMs >= 0 && nowMs - movedAtMs_ >= limits_.stillMs) return WorkLimit::Stuck;
  return WorkLimit::None;
}

}  // namespace platform
