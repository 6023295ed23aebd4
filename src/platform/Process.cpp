#include "platform/Process.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>

#include "platform/Clock.h"
#include "platform/EndRequest.h"
#include "platform/programs/Programs.h"
#include "platform/shell/Lifeline.h"

extern char** environ;

namespace platform {
namespace {

constexpr int64_t kBudgetCheckIntervalMs = 100;

// What the child does between its start and the program's: descriptors opened or duplicated in
// order, then the working folder. Prepared whole before the start, since the child shares our
// memory until its exec and may only make system calls.
struct SpawnActions {
  struct Action {
    int fd;            // the descriptor the action sets
    int from;          // dup2 from this one, or -1 to open `path`
    std::string path;  // opened with `flags`
    int flags;
  };
  std::vector<Action> actions;
  std::string folder;              // "" keeps ours
  bool newSession = false;         // else a process group of its own
  int inputFd = -1;                // the reading end of the child's input, kept open until it started
  uint64_t addressSpaceBytes = 0;  // the program's own limits from its start; 0 = ours
  uint64_t fileBytes = 0;
  ~SpawnActions() {
    if (inputFd >= 0) close(inputFd);
  }
  void AddOpen(int fd, const std::string& path, int flags) { actions.push_back({fd, -1, path, flags}); }
  void AddDup2(int from, int fd) { actions.push_back({fd, from, {}, 0}); }
};

// The child's standard input: /dev/null, or a pipe that holds `input` and then ends.
bool AddInput(SpawnActions& spawn, const std::string& input) {
  if (input.empty()) {
    spawn.AddOpen(0, "/dev/null", O_RDONLY);
    return true;
  }
  int fds[2] = {-1, -1};
  if (pipe2(fds, O_CLOEXEC) != 0) return false;
  spawn.inputFd = fds[0];
  fcntl(fds[1], F_SETFL, fcntl(fds[1], F_GETFL) | O_NONBLOCK);
  const ssize_t written = write(fds[1], input.data(), input.size());
  close(fds[1]);
  if (written != static_cast<ssize_t>(input.size())) return false;
  spawn.AddDup2(fds[0], 0);
  return true;
}

struct ChildStart {
  const char* path;
  char* const* argv;
  const SpawnActions* spawn;
  pid_t parent;
  sigset_t mask;  // the starting thread's own, but the end's signals, for the program
  int error;      // written by the child when the program could not be started
};

// The child until its exec, sharing our memory: system calls only, no allocation, no lock (and
// none of the sanitizers' bookkeeping, on a stack they do not know).
__attribute__((no_sanitize("address", "undefined"))) int RunChildStart(void* data) {
  auto* start = static_cast<ChildStart*>(data);
  // None of our handlers may run here, on our memory; the exec resets the rest.
  for (int signal = 1; signal < NSIG; ++signal) {
    struct sigaction old {};
    if (sigaction(signal, nullptr, &old) != 0 || old.sa_handler == SIG_IGN || old.sa_handler == SIG_DFL) continue;
    struct sigaction plain {};
    plain.sa_handler = SIG_DFL;
    sigaction(signal, &plain, nullptr);
  }
  const SpawnActions& spawn = *start->spawn;
  bool ready = (spawn.newSession ? setsid() >= 0 : setpgid(0, 0) == 0);
  // A program of ours ends with us, however we end: killed, we could not stop it any more.
  ready = ready && prctl(PR_SET_PDEATHSIG, SIGKILL) == 0 && getppid() == start->parent;
  for (const SpawnActions::Action& action : spawn.actions) {
    if (!ready) break;
    if (action.from < 0) {
      const int fd = open(action.path.c_str(), action.flags);
      ready = fd >= 0 && (fd == action.fd || (dup2(fd, action.fd) == action.fd && close(fd) == 0));
    } else if (action.from == action.fd) {
      ready = fcntl(action.fd, F_SETFD, 0) == 0;
    } else {
      ready = dup2(action.from, action.fd) == action.fd;
    }
  }
  if (ready && !spawn.folder.empty()) ready = chdir(spawn.folder.c_str()) == 0;
  // Set last, so nothing before the exec meets them; a bounded program leaves no core either.
  const auto limit = [](int resource, uint64_t bytes) {
    const rlimit value{static_cast<rlim_t>(bytes), static_cast<rlim_t>(bytes)};
    return setrlimit(resource, &value) == 0;
  };
  if (ready && (spawn.addressSpaceBytes > 0 || spawn.fileBytes > 0)) ready = limit(RLIMIT_CORE, 0);
  if (ready && spawn.addressSpaceBytes > 0) ready = limit(RLIMIT_AS, spawn.addressSpaceBytes);
  if (ready && spawn.fileBytes > 0) ready = limit(RLIMIT_FSIZE, spawn.fileBytes);
  if (ready) {
    sigprocmask(SIG_SETMASK, &start->mask, nullptr);
    execve(start->path, start->argv, environ);
  }
  start->error = errno != 0 ? errno : ECHILD;
  _exit(127);
}

// Starts the program as our child the way posix_spawn does (the child borrows our memory and we
// wait until its exec), with the death signal set in between. The child's id, or -1.
pid_t SpawnChild(const std::string& program, char* const* argv, const SpawnActions& spawn) {
  const std::string path = program.find('/') == std::string::npos ? FindProgramInPath(program) : program;
  if (path.empty()) return -1;
  constexpr size_t kStackBytes = 64 << 10;
  void* stack = mmap(nullptr, kStackBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
  if (stack == MAP_FAILED) return -1;
  ChildStart start{path.c_str(), argv, &spawn, getpid(), {}, 0};
  // No signal reaches the child before it has put our handlers away.
  sigset_t all, own;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &own);
  // The end's signals reach the program, though the threads of our work pool hold them back.
  start.mask = own;
  for (const int signal : EndSignals()) sigdelset(&start.mask, signal);
  const pid_t pid =
      clone(RunChildStart, static_cast<char*>(stack) + kStackBytes, CLONE_VM | CLONE_VFORK | SIGCHLD, &start);
  const int error = pid < 0 ? errno : start.error;
  pthread_sigmask(SIG_SETMASK, &own, nullptr);
  munmap(stack, kStackBytes);
  if (pid > 0 && error != 0) {
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  return error == 0 ? pid : -1;
}

// A pseudo-terminal without echo: the master (non-blocking, closed on exec) and the path of its
// other side; -1 on failure.
int OpenTerminal(std::string& otherSide) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master < 0) return -1;
  char name[128];
  if (grantpt(master) != 0 || unlockpt(master) != 0 || ptsname_r(master, name, sizeof name) != 0) {
    close(master);
    return -1;
  }
  otherSide = name;
  const int side = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (side >= 0) {
    termios mode{};
    if (tcgetattr(side, &mode) == 0) {
      mode.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL);
      tcsetattr(side, TCSANOW, &mode);
    }
    close(side);
  }
  return master;
}

// Reads exactly `size` bytes; false at the end of the stream or on an error.
bool ReadWhole(int fd, void* data, size_t size) {
  size_t got = 0;
  while (got < size) {
    const ssize_t now = read(fd, static_cast<char*>(data) + got, size - got);
    if (now < 0 && errno == EINTR) continue;
    if (now <= 0) return false;
    got += static_cast<size_t>(now);
  }
  return true;
}

// The detached program's side, between fork and exec: only calls that are safe after a fork of a
// process with threads. Nothing of ours reaches the program: no blocked signal, no handler, no
// descriptor but the three standard ones. On failure the reason goes to `statusFd`, which the
// exec closes on success.
[[noreturn]] void ExecDetached(const char* path, char* const argv[], const char* folder, int statusFd, long maxFd) {
  setsid();
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  struct sigaction plain {};
  plain.sa_handler = SIG_DFL;
  for (int signal = 1; signal < NSIG; ++signal) sigaction(signal, &plain, nullptr);
  const int null = open("/dev/null", O_RDWR);
  bool ready = null >= 0 && dup2(null, 0) == 0 && dup2(null, 1) == 1 && dup2(null, 2) == 2;
  if (ready && folder != nullptr) ready = chdir(folder) == 0;
  if (ready) {
    // The status pipe is closed by the exec itself.
    const unsigned kept = static_cast<unsigned>(statusFd);
    const bool ranged = (kept <= 3 || close_range(3, kept - 1, 0) == 0) && close_range(kept + 1, ~0u, 0) == 0;
    for (int fd = 3; !ranged && fd < maxFd; ++fd) {
      if (fd != statusFd) close(fd);
    }
    execve(path, argv, environ);
  }
  const int error = errno;
  [[maybe_unused]] const ssize_t told = write(statusFd, &error, sizeof error);
  _exit(127);
}

int64_t SteadyMilliseconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

ChildProcess::~ChildProcess() {
  if (pid_ > 0 && result_.status == ProcessStatus::Running) Kill();
  if (outputFd_ >= 0) close(outputFd_);
  if (endFd_ >= 0) close(endFd_);
}

bool ChildProcess::Start(const ProcessRequest& request) {
  // A child still running from an earlier start is not abandoned.
  Kill();
  if (outputFd_ >= 0) close(outputFd_);
  if (endFd_ >= 0) close(endFd_);
  outputFd_ = endFd_ = -1;
  pid_ = -1;
  result_ = ProcessResult{};
  if (EndRequested()) {
    result_.status = ProcessStatus::Cancelled;
    return false;
  }
  maxCaptured_ = request.maxCapturedBytes;
  keepLatest_ = request.keepLatestOutput;
  terminal_ = request.output == OutputMode::Terminal;
  prompt_ = terminal_ ? request.terminalPrompt : std::string();
  answer_ = terminal_ ? request.terminalAnswer : std::string();
  answersLeft_ = request.terminalAnswers;
  promptSearchFrom_ = 0;
  limits_ = request.limits;
  work_ = WorkWatch(limits_, CurrentClock().Milliseconds());
  outputFolder_ = request.outputFolder;
  if (limits_.writeBudgetBytes > 0 && !outputFolder_.empty()) folderBytesAtStart_ = FolderBytes({outputFolder_});
  budgetCheckedAtMs_ = SteadyMilliseconds();
  SpawnActions spawn;
  int pipeFds[2] = {-1, -1};
  if (terminal_) {
    // A session of its own whose controlling terminal is the one opened first.
    std::string otherSide;
    pipeFds[0] = OpenTerminal(otherSide);
    if (pipeFds[0] < 0) {
      result_.status = ProcessStatus::StartFailed;
      return false;
    }
    spawn.newSession = true;
    spawn.AddOpen(0, otherSide, O_RDWR);
    spawn.AddDup2(0, 1);
    spawn.AddDup2(0, 2);
  } else {
    // Its own process group, so a kill reaches whatever it starts in turn.
    if (!AddInput(spawn, request.input)) {
      result_.status = ProcessStatus::StartFailed;
      return false;
    }
  }

  if (request.output == OutputMode::Capture) {
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
      result_.status = ProcessStatus::StartFailed;
      return false;
    }
    spawn.AddDup2(pipeFds[1], 1);
    spawn.AddDup2(pipeFds[1], 2);
  } else if (request.output == OutputMode::Discard) {
    spawn.AddOpen(1, "/dev/null", O_WRONLY);
    spawn.AddDup2(1, 2);
  }
  if (request.lifelineFd >= 0) spawn.AddDup2(request.lifelineFd, kLifelineFd);
  spawn.folder = request.workingFolder;
  spawn.addressSpaceBytes = limits_.addressSpaceBytes;
  spawn.fileBytes = limits_.fileBytes;

  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(request.program.c_str()));
  for (const std::string& argument : request.arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  startMs_ = CurrentClock().Milliseconds();
  pid_ = SpawnChild(request.program, argv.data(), spawn);
  if (pipeFds[1] >= 0) close(pipeFds[1]);
  if (pid_ < 0) {
    if (pipeFds[0] >= 0) close(pipeFds[0]);
    pid_ = -1;
    result_.status = ProcessStatus::StartFailed;
    return false;
  }
  outputFd_ = pipeFds[0];
  if (outputFd_ >= 0) fcntl(outputFd_, F_SETFL, fcntl(outputFd_, F_GETFL) | O_NONBLOCK);
  // Readable once the child has ended, so a wait wakes then instead of at its next poll (-1 on
  // kernels without it: the wait polls as before).
  endFd_ = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
  result_.status = ProcessStatus::Running;
  return true;
}

void ChildProcess::DrainOutput(int timeoutMs) {
  pollfd fds[2];
  nfds_t count = 0;
  if (outputFd_ >= 0) fds[count++] = {outputFd_, POLLIN, 0};
  if (endFd_ >= 0) fds[count++] = {endFd_, POLLIN, 0};
  if (poll(fds, count, std::max(timeoutMs, 0)) <= 0 || outputFd_ < 0 || fds[0].revents == 0) return;
  char buffer[65536];
  for (;;) {
    ssize_t got = read(outputFd_, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    // A terminal whose other side was closed by everyone answers EIO.
    if (got < 0 && terminal_ && errno == EIO) got = 0;
    if (got == 0) {
      close(outputFd_);
      outputFd_ = -1;
      return;
    }
    if (got < 0) return;  // nothing more for now
    if (keepLatest_) {
      result_.output.append(buffer, static_cast<size_t>(got));
      if (result_.output.size() > maxCaptured_) result_.output.erase(0, result_.output.size() - maxCaptured_);
    } else {
      size_t room = maxCaptured_ > result_.output.size() ? maxCaptured_ - result_.output.size() : 0;
      result_.output.append(buffer, std::min(room, static_cast<size_t>(got)));
    }
    AnswerPrompt();
  }
}

void ChildProcess::AnswerPrompt() {
  while (!prompt_.empty() && answersLeft_ > 0) {
    const size_t at = result_.output.find(prompt_, promptSearchFrom_);
    if (at == std::string::npos) return;
    promptSearchFrom_ = at + prompt_.size();
    std::string line = answer_ + "\n";
    if (--answersLeft_ == 0) {
      prompt_.clear();
      answer_.assign(answer_.size(), '\0');
    }
    size_t sent = 0;
    while (sent < line.size()) {
      const ssize_t put = write(outputFd_, line.data() + sent, line.size() - sent);
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) break;
      sent += static_cast<size_t>(put);
    }
    line.assign(line.size(), '\0');
  }
}

void ChildProcess::ReapIfEnded(bool block) {
  if (pid_ <= 0 || result_.status != ProcessStatus::Running) return;
  int status = 0;
  pid_t got;
  do {
    got = waitpid(pid_, &status, block ? 0 : WNOHANG);
  } while (got < 0 && errno == EINTR);
  if (got != pid_) return;
  if (endFd_ >= 0) close(endFd_);
  endFd_ = -1;
  if (WIFEXITED(status)) {
    result_.status = ProcessStatus::Exited;
    result_.exitCode = WEXITSTATUS(status);
  } else {
    result_.status = ProcessStatus::Signalled;
  }
}

// The budget and the work are looked at only a few times a second: a walk of the folder and the
// kernel's accounts cost.
ProcessStatus ChildProcess::LimitMetNow() {
  const int64_t now = SteadyMilliseconds();
  if (now - budgetCheckedAtMs_ < kBudgetCheckIntervalMs) return ProcessStatus::Running;
  budgetCheckedAtMs_ = now;
  if (limits_.writeBudgetBytes > 0 && !outputFolder_.empty()) {
    const uint64_t bytes = FolderBytes({outputFolder_});
    if (bytes > folderBytesAtStart_ && bytes - folderBytesAtStart_ > limits_.writeBudgetBytes)
      return ProcessStatus::OverBudget;
  }
  if (!work_.Watching()) return ProcessStatus::Running;
  switch (work_.Check(WorkOfTree(pid_), CurrentClock().Milliseconds())) {
    case WorkLimit::Spinning:
      return ProcessStatus::Spinning;
    case WorkLimit::OverCpuTime:
      return ProcessStatus::OverCpuTime;
    case WorkLimit::Stuck:
      return ProcessStatus::Stuck;
    case WorkLimit::None:
      break;
  }
  return ProcessStatus::Running;
}

bool ChildProcess::StopPastLimits() {
  if (pid_ <= 0 || result_.status != ProcessStatus::Running) return false;
  const bool pastTime = limits_.timeoutMs >= 0 && CurrentClock().Milliseconds() - startMs_ >= limits_.timeoutMs;
  const ProcessStatus reason = pastTime ? ProcessStatus::TimedOut : LimitMetNow();
  if (reason == ProcessStatus::Running) return false;
  Kill();
  result_.status = reason;
  return true;
}

bool ChildProcess::StopForTheEnd() {
  if (pid_ <= 0 || result_.status != ProcessStatus::Running || !EndRequested()) return false;
  Kill();
  result_.status = ProcessStatus::Cancelled;
  return true;
}

bool ChildProcess::IsRunning() {
  if (outputFd_ >= 0) DrainOutput(0);
  ReapIfEnded(false);
  if (!StopPastLimits()) StopForTheEnd();
  // What it wrote just before it ended.
  if (result_.status != ProcessStatus::Running && outputFd_ >= 0) DrainOutput(0);
  return result_.status == ProcessStatus::Running;
}

int ChildProcess::DuplicateEndDescriptor() const {
  if (endFd_ < 0 || result_.status != ProcessStatus::Running) return -1;
  return fcntl(endFd_, F_DUPFD_CLOEXEC, 0);
}

void ChildProcess::Kill() {
  if (pid_ <= 0 || result_.status != ProcessStatus::Running) return;
  kill(-pid_, SIGKILL);
  kill(pid_, SIGKILL);
  ReapIfEnded(true);
}

ProcessResult ChildProcess::Wait(const WaitOptions& options) {
  if (result_.status != ProcessStatus::Running) return result_;
  Clock& clock = CurrentClock();
  const int64_t start = clock.Milliseconds();
  for (;;) {
    int slice = std::max(options.pollIntervalMs, 1);
    if (options.timeoutMs >= 0) {
      int64_t left = options.timeoutMs - (clock.Milliseconds() - start);
      slice = static_cast<int>(std::clamp<int64_t>(left, 0, slice));
    }
    DrainOutput(slice);
    ReapIfEnded(false);
    if (result_.status != ProcessStatus::Running || StopPastLimits()) break;
    if (options.until && options.until()) break;
    if (options.pump) options.pump();
    if (StopForTheEnd()) break;
    if (options.pump && GivenUp()) {
      // The windows' work that waits here was given up: a run that goes on past this wait goes on,
      // a child that only served it is ended.
      if (!options.until) {
        Kill();
        result_.status = ProcessStatus::Cancelled;
      }
      break;
    }
    if (options.cancelRequested && options.cancelRequested()) {
      Kill();
      result_.status = ProcessStatus::Cancelled;
      break;
    }
    if (options.timeoutMs >= 0 && clock.Milliseconds() - start >= options.timeoutMs) {
      Kill();
      result_.status = ProcessStatus::TimedOut;
      break;
    }
  }
  // What the child wrote before it ended is still in the pipe; a grandchild that keeps the
  // pipe open must not hold us here, so read only what is there now.
  while (outputFd_ >= 0) {
    size_t before = result_.output.size();
    DrainOutput(0);
    if (outputFd_ >= 0 && result_.output.size() == before) break;
  }
  return result_;
}

std::string LimitMetText(ProcessStatus status, const ProgramLimits& limits) {
  const auto seconds = [](int64_t ms) {
    return std::to_string(ms / 1000) + (ms % 1000 >= 100 ? "." + std::to_string(ms % 1000 / 100) : "") + " s";
  };
  switch (status) {
    case ProcessStatus::TimedOut:
      return "it ran past its time of " + seconds(limits.timeoutMs);
    case ProcessStatus::Spinning:
      return "it spent " + seconds(limits.stallCpuMs) + " of processor time without reading or writing anything";
    case ProcessStatus::OverCpuTime:
      return "it used up its " + seconds(limits.cpuMs) + " of processor time";
    case ProcessStatus::Stuck:
      return "it neither worked nor read nor wrote anything for " + seconds(limits.stillMs);
    case ProcessStatus::OverBudget:
      return "it wrote more than the " + std::to_string((limits.writeBudgetBytes + (1 << 20) - 1) >> 20) +
             " MB it may write";
    default:
      return "";
  }
}

ProcessResult RunProcess(const ProcessRequest& request, const WaitOptions& options) {
  ChildProcess child;
  if (!child.Start(request)) {
    ProcessResult failed;
    failed.status = child.Status();
    return failed;
  }
  return child.Wait(options);
}

bool StartDetached(const ProcessRequest& request, pid_t* pid) {
  if (EndRequested()) return false;
  const std::string path =
      request.program.find('/') == std::string::npos ? FindProgramInPath(request.program) : request.program;
  if (path.empty()) return false;
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(request.program.c_str()));
  for (const std::string& argument : request.arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  const char* folder = request.workingFolder.empty() ? nullptr : request.workingFolder.c_str();
  // Where close_range is missing, descriptors are closed one by one up to the limit.
  const long maxFd = std::clamp<long>(sysconf(_SC_OPEN_MAX), 256, 1 << 20);

  int pidPipe[2], statusPipe[2];
  if (pipe2(pidPipe, O_CLOEXEC) != 0) return false;
  if (pipe2(statusPipe, O_CLOEXEC) != 0) {
    close(pidPipe[0]);
    close(pidPipe[1]);
    return false;
  }
  // A go-between forks the program and ends at once, so the program is adopted away from us.
  const pid_t middle = fork();
  if (middle == 0) {
    close(pidPipe[0]);
    close(statusPipe[0]);
    const pid_t program = fork();
    if (program == 0) ExecDetached(path.c_str(), argv.data(), folder, statusPipe[1], maxFd);
    [[maybe_unused]] const ssize_t told = write(pidPipe[1], &program, sizeof program);
    _exit(0);
  }
  close(pidPipe[1]);
  close(statusPipe[1]);
  pid_t program = -1;
  int error = 0;
  bool started = false;
  if (middle > 0) {
    while (waitpid(middle, nullptr, 0) < 0 && errno == EINTR) {
    }
    // The status pipe ends without a word once the program's exec succeeded.
    started = ReadWhole(pidPipe[0], &program, sizeof program) && program > 0 &&
              !ReadWhole(statusPipe[0], &error, sizeof error);
  }
  close(pidPipe[0]);
  close(statusPipe[0]);
  if (started && pid != nullptr) *pid = program;
  return started;
}

}  // namespace platform
