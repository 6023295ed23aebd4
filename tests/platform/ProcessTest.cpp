#include "platform/Process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

#include "platform/Clock.h"
#include "platform/ProcessRunner.h"
#include "support/EndRequest.h"
#include "support/TestFolders.h"
#include "support/Waits.h"

namespace {

using platform::OutputMode;
using platform::ProcessRequest;
using platform::ProcessStatus;
using platform::RunProcess;
using platform::WaitOptions;

TEST(Process, ArgumentsArriveLiterally) {
  std::string folder = pmtest::FreshFolder();
  ProcessRequest request{"printf", {"[%s]\\n", "a b", "$HOME", ";rm x", "`id`", "*", ""}, folder, OutputMode::Capture};
  platform::ProcessResult result = RunProcess(request);
  ASSERT_TRUE(result.Succeeded());
  EXPECT_EQ(result.output, "[a b]\n[$HOME]\n[;rm x]\n[`id`]\n[*]\n[]\n");
  EXPECT_FALSE(std::filesystem::exists(folder + "/x"));
}

TEST(Process, ExitCodesWorkingFolderAndStartFailure) {
  std::string folder = pmtest::FreshFolder("work");
  struct Case {
    const char* name;
    ProcessRequest request;
    ProcessStatus status;
    int exitCode;
    std::string output;
  } cases[] = {
      {"exit code", {"sh", {"-c", "exit 3"}}, ProcessStatus::Exited, 3, ""},
      {"working folder", {"pwd", {}, folder, OutputMode::Capture}, ProcessStatus::Exited, 0, folder + "\n"},
      {"error output is captured",
       {"sh", {"-c", "echo oops >&2"}, "", OutputMode::Capture},
       ProcessStatus::Exited,
       0,
       "oops\n"},
      {"missing program", {"/nonexistent/program", {}}, ProcessStatus::StartFailed, -1, ""},
      {"missing working folder", {"pwd", {}, folder + "/gone"}, ProcessStatus::StartFailed, -1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::ProcessResult result = RunProcess(c.request);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.exitCode, c.exitCode);
    EXPECT_EQ(result.output, c.output);
  }
}

TEST(Process, CapturedOutputIsCapped) {
  ProcessRequest request{"head", {"-c", "100000", "/dev/zero"}, "", OutputMode::Capture, 1000};
  platform::ProcessResult result = RunProcess(request);
  EXPECT_TRUE(result.Succeeded());
  EXPECT_EQ(result.output.size(), 1000u);
}

// A child polled only through IsRunning is read as it writes, so it never blocks on a full pipe,
// and the output kept is its latest.
TEST(Process, PollingKeepsTheLatestOutputWithoutBlockingTheChild) {
  ProcessRequest request{"sh", {"-c", "seq 1 100000; echo last words >&2"}, "", OutputMode::Capture, 1000};
  request.keepLatestOutput = true;
  platform::ChildProcess child;
  ASSERT_TRUE(child.Start(request));
  pmtest::WaitUntil([&] { return !child.IsRunning(); });
  EXPECT_FALSE(child.IsRunning());
  ASSERT_EQ(child.Output().size(), 1000u);
  EXPECT_EQ(child.Output().substr(child.Output().size() - 24), "99999\n100000\nlast words\n");
}

TEST(Process, BoundedWaitKillsTheChildAndItsChildren) {
  // The shell's own child keeps the output pipe open; the wait must still end.
  ProcessRequest request{"sh", {"-c", "sleep 30 & sleep 30"}, "", OutputMode::Capture};
  WaitOptions options;
  options.timeoutMs = 100;
  platform::ProcessResult result = RunProcess(request, options);
  EXPECT_EQ(result.status, ProcessStatus::TimedOut);
}

TEST(Process, WaitPumpsEventsAndCanBeCancelled) {
  int pumps = 0;
  WaitOptions options;
  options.pump = [&] { ++pumps; };
  options.cancelRequested = [&] { return pumps >= 3; };
  platform::ProcessResult result = RunProcess({"sleep", {"30"}}, options);
  EXPECT_EQ(result.status, ProcessStatus::Cancelled);
  EXPECT_EQ(pumps, 3);
}

TEST(Process, TimeoutFollowsTheInstalledClock) {
  platform::FakeClock clock;
  platform::ScopedClock scope(clock);
  WaitOptions options;
  options.timeoutMs = 5000;
  int pumps = 0;
  options.pump = [&] {
    ++pumps;
    clock.Advance(1000);
  };
  platform::ProcessResult result = RunProcess({"sleep", {"30"}}, options);
  EXPECT_EQ(result.status, ProcessStatus::TimedOut);
  EXPECT_EQ(pumps, 5);
}

TEST(Process, ChildReportsRunningUntilItEnds) {
  platform::ChildProcess child;
  ASSERT_TRUE(child.Start({"sleep", {"30"}}));
  EXPECT_TRUE(child.IsRunning());
  child.Kill();
  EXPECT_FALSE(child.IsRunning());
  EXPECT_EQ(child.Wait().status, ProcessStatus::Signalled);
}

size_t OpenDescriptors() {
  std::error_code ec;
  return static_cast<size_t>(
      std::distance(std::filesystem::directory_iterator("/proc/self/fd", ec), std::filesystem::directory_iterator()));
}

// Starting again while the first child still runs ends that child and closes its pipe.
// A child that closed its output is waited for by its end, not by the poll interval: a wait with
// an interval of an hour still returns (before, it slept through the interval).
TEST(Process, AWaitWakesWhenTheChildEnds) {
  WaitOptions wait;
  wait.pollIntervalMs = 3600 * 1000;
  const platform::ProcessResult result =
      RunProcess({"sh", {"-c", "echo early; exec >&- 2>&-; sleep 0.2; exit 4"}, "", OutputMode::Capture}, wait);
  EXPECT_EQ(result.status, ProcessStatus::Exited);
  EXPECT_EQ(result.exitCode, 4);
  EXPECT_EQ(result.output, "early\n");
}

TEST(Process, StartingAgainEndsTheRunningChild) {
  const size_t before = OpenDescriptors();
  platform::ChildProcess child;
  ASSERT_TRUE(child.Start({"sleep", {"30"}, "", OutputMode::Capture}));
  const pid_t first = child.Pid();
  ASSERT_TRUE(child.Start({"echo", {"second"}, "", OutputMode::Capture}));
  EXPECT_EQ(kill(first, 0), -1);  // killed and reaped: no such process any more
  platform::ProcessResult result = child.Wait();
  EXPECT_TRUE(result.Succeeded());
  EXPECT_EQ(result.output, "second\n");
  EXPECT_EQ(OpenDescriptors(), before);
}

// The starter: a child of this test that starts the request detached, tells the program's id on
// `report` and ends at once, with 0 only when it is left with no child at all, running or a zombie.
[[noreturn]] void StartAndLeave(const ProcessRequest& request, int report) {
  pid_t program = -1;
  const bool started = platform::StartDetached(request, &program);
  [[maybe_unused]] const ssize_t told = write(report, &program, sizeof program);
  errno = 0;
  const bool childless = waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD;
  _exit(started && childless ? 0 : 1);
}

TEST(Process, ADetachedProgramOutlivesItsStarterInASessionOfItsOwn) {
  const std::string seen = pmtest::FreshFolder("detached") + "/seen";
  // A descriptor the starter holds without close-on-exec: the program must not get it.
  const int inherited = open("/dev/null", O_RDONLY);
  ASSERT_GE(inherited, 0);
  // It waits for the test's word, given once the starter has ended, then tells its process
  // status line, its three streams and whether it holds that descriptor.
  const std::string script =
      "while [ ! -e \"$1.go\" ]; do sleep 0.02; done; read -r stat < /proc/$$/stat; "
      "streams=$(readlink /proc/$$/fd/0 /proc/$$/fd/1 /proc/$$/fd/2 | tr '\\n' ' '); "
      "[ -e /proc/$$/fd/$2 ] && streams=\"$streams leaked\"; "
      "printf '%s\\n%s\\n' \"$stat\" \"$streams\" > \"$1.tmp\" && mv \"$1.tmp\" \"$1\"";
  int report[2];
  ASSERT_EQ(pipe(report), 0);
  const pid_t starter = fork();
  ASSERT_GE(starter, 0);
  if (starter == 0) StartAndLeave({"/bin/sh", {"-c", script, "sh", seen, std::to_string(inherited)}}, report[1]);
  close(report[1]);
  close(inherited);
  pid_t program = -1;
  ASSERT_EQ(read(report[0], &program, sizeof program), static_cast<ssize_t>(sizeof program));
  close(report[0]);
  int status = 0;
  ASSERT_EQ(waitpid(starter, &status, 0), starter);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the starter kept a child or a zombie";
  ASSERT_GT(program, 0);
  EXPECT_EQ(kill(program, 0), 0) << "the program ended with its starter";

  ASSERT_TRUE(pmtest::WriteFile(seen + ".go", ""));
  pmtest::WaitUntil([&] { return std::filesystem::exists(seen); });
  std::istringstream lines(pmtest::ReadFile(seen));
  std::string stat, streams;
  ASSERT_TRUE(std::getline(lines, stat)) << "the program wrote nothing after its starter ended";
  std::getline(lines, streams);
  std::istringstream fields(stat);
  std::vector<std::string> field;
  for (std::string word; fields >> word;) field.push_back(word);
  ASSERT_GT(field.size(), 5u) << stat;
  EXPECT_EQ(field[0], std::to_string(program));
  EXPECT_EQ(field[5], field[0]) << "not the leader of a session of its own: " << stat;
  EXPECT_NE(field[3], std::to_string(starter));
  EXPECT_EQ(streams, "/dev/null /dev/null /dev/null ");
}

// Whether a process has ended (a zombie nobody reaped yet counts).
bool Ended(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return true;
  const size_t close = line.rfind(')');
  return close != std::string::npos && line.size() > close + 2 && line[close + 2] == 'Z';
}

// A program we keep as a child ends with us, however we end: killed, we could no longer stop it.
TEST(Process, AChildEndsWhenItsStarterIsKilled) {
  struct Case {
    const char* name;
    OutputMode output;
  } cases[] = {
      {"output dropped", OutputMode::Discard},
      {"output captured", OutputMode::Capture},
      {"on a terminal of its own", OutputMode::Terminal},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    const pid_t starter = fork();
    ASSERT_GE(starter, 0);
    if (starter == 0) {
      platform::ChildProcess child;
      pid_t program = child.Start({"sleep", {"300"}, "", c.output}) ? child.Pid() : -1;
      [[maybe_unused]] const ssize_t told = write(report[1], &program, sizeof program);
      for (;;) pause();
    }
    close(report[1]);
    pid_t program = -1;
    ASSERT_EQ(read(report[0], &program, sizeof program), static_cast<ssize_t>(sizeof program));
    close(report[0]);
    ASSERT_GT(program, 0);
    kill(starter, SIGKILL);
    waitpid(starter, nullptr, 0);
    pmtest::WaitUntil([&] { return Ended(program); });
    EXPECT_TRUE(Ended(program)) << "the program outlived its starter";
    kill(program, SIGKILL);
  }
}

TEST(Process, ADetachedStartThatCannotRunSaysSo) {
  const std::string folder = pmtest::FreshFolder("detached");
  ASSERT_TRUE(pmtest::WriteFile(folder + "/not-executable", "#!/bin/sh\n"));
  struct Case {
    const char* name;
    ProcessRequest request;
  } cases[] = {
      {"missing program", {"/nonexistent/program", {}}},
      {"a name found nowhere on the path", {"no-such-program-here", {}}},
      {"a file that may not run", {folder + "/not-executable", {}}},
      {"missing working folder", {"/bin/true", {}, folder + "/gone"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pid_t pid = -1;
    EXPECT_FALSE(platform::StartDetached(c.request, &pid));
    EXPECT_EQ(pid, -1);
  }
}

}  // namespace

// A program that asks for a new password twice gets it twice, on its terminal only.
TEST(Process, TerminalPromptIsAnsweredEachTimeItIsAsked) {
  ProcessRequest request{"sh",
                         {"-c", "for q in 1 2; do printf 'Enter password: '; read -r a; echo \"[$a]\"; done"},
                         "",
                         OutputMode::Terminal};
  request.terminalPrompt = "password";
  request.terminalAnswer = "s3cret";
  request.terminalAnswers = 2;
  platform::ProcessResult result = RunProcess(request, {.timeoutMs = 10000});
  ASSERT_TRUE(result.Succeeded()) << result.output;
  size_t answers = 0;
  for (size_t at = 0; (at = result.output.find("[s3cret]", at)) != std::string::npos; ++at) ++answers;
  EXPECT_EQ(answers, 2u);
}

namespace {

// The program's own limits from its start: the address space it may take and the largest file
// it may write, whatever it tries.
TEST(ProcessLimits, AddressSpaceAndFileSizeAreTheProgramsOwn) {
  const std::string folder = pmtest::FreshFolder("limits");
  ProcessRequest request{
      "sh", {"-c", "ulimit -v; ulimit -f; ulimit -c; head -c 1048576 /dev/zero > big"}, folder, OutputMode::Capture};
  request.limits.addressSpaceBytes = 256u << 20;
  request.limits.fileBytes = 64u << 10;
  const platform::ProcessResult result = RunProcess(request, {.timeoutMs = 60000});
  // ulimit counts kilobytes and, for files, blocks of 512 bytes in some shells and 1024 in others.
  EXPECT_EQ(result.output.substr(0, result.output.find('\n')), "262144");
  EXPECT_NE(result.output.find("\n0\n"), std::string::npos) << result.output;
  EXPECT_FALSE(result.Succeeded());
  EXPECT_EQ(std::filesystem::file_size(folder + "/big"), 64u << 10);
}

TEST(ProcessLimits, AMissingProgramIsAStartFailureWithLimitsToo) {
  ProcessRequest request{"no-such-program-here", {}};
  request.limits.addressSpaceBytes = 256u << 20;
  EXPECT_EQ(RunProcess(request).status, ProcessStatus::StartFailed);
  request.program = "/nonexistent/program";
  EXPECT_EQ(RunProcess(request).status, ProcessStatus::StartFailed);
}

// A program that lets the termination signals pass and keeps running is ended, with what it
// started, once the program's end is asked for, whether its caller waits (with nothing of its own
// to cancel) or polls. A wait that went on would meet its bound at the next turn of events.
TEST(Process, TheEndRequestedEndsAWaitAndAPollWithWhatTheChildStarted) {
  platform::FakeClock clock;
  platform::ScopedClock scope(clock);
  const pmtest::EndRequestCleared cleared;
  const std::string folder = pmtest::FreshFolder("end");
  const ProcessRequest request{
      "sh", {"-c", "trap '' TERM INT HUP; sleep 300 & echo $! > pid.part; mv pid.part pid; wait"}, folder};
  const auto grandchild = [&folder] {
    std::ifstream text(folder + "/pid");
    pid_t pid = 0;
    return text >> pid ? pid : 0;
  };
  WaitOptions options;
  options.timeoutMs = 5000;
  options.pump = [&] {
    if (platform::EndRequested())
      clock.Advance(60000);
    else if (grandchild() != 0)
      platform::RequestEnd();
  };
  EXPECT_EQ(RunProcess(request, options).status, ProcessStatus::Cancelled);
  ASSERT_NE(grandchild(), 0);
  EXPECT_TRUE(pmtest::WaitUntil([&] { return Ended(grandchild()); }));

  platform::ClearEndRequest();
  std::filesystem::remove(folder + "/pid");
  platform::ChildProcess child;
  ASSERT_TRUE(child.Start(request));
  ASSERT_TRUE(pmtest::WaitUntil([&] { return grandchild() != 0; }));
  EXPECT_TRUE(child.IsRunning());
  platform::RequestEnd();
  EXPECT_FALSE(child.IsRunning());
  EXPECT_EQ(child.Status(), ProcessStatus::Cancelled);
  EXPECT_TRUE(pmtest::WaitUntil([&] { return Ended(grandchild()); }));
}

// Once the program's end is asked for, no program starts by any road, the runner's included. A run
// that was refused says it was cancelled, not that it could not start.
TEST(Process, NoProgramStartsOnceTheEndIsAskedFor) {
  const std::string folder = pmtest::FreshFolder("refused");
  const ProcessRequest request{"sh", {"-c", ": > started"}, folder};
  struct Case {
    const char* name;
    std::function<bool()> start;  // whether it started
  };
  platform::ChildProcess child;
  const Case cases[] = {
      {"a child", [&] { return child.Start(request) || child.Status() != ProcessStatus::Cancelled; }},
      {"a run", [&] { return RunProcess(request).status != ProcessStatus::Cancelled; }},
      {"the runner's run",
       [&] { return platform::CurrentProcessRunner().Run(request, {}).status != ProcessStatus::Cancelled; }},
      {"the runner's start", [&] { return platform::CurrentProcessRunner().Start(request) != nullptr; }},
      {"a detached program", [&] { return platform::StartDetached(request); }},
      {"the runner's detached program", [&] { return platform::CurrentProcessRunner().StartDetached(request); }},
  };
  {
    const pmtest::ScopedEndRequest ending;
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      EXPECT_FALSE(c.start());
    }
    // The runs would have been waited for: had one started, its file would be there.
    EXPECT_FALSE(std::filesystem::exists(folder + "/started"));
  }
  // The same request, once the end is no longer asked for, does write it.
  EXPECT_EQ(RunProcess(request).status, ProcessStatus::Exited);
  EXPECT_TRUE(std::filesystem::exists(folder + "/started"));
}

// The time counts from the start on the installed clock, whether the caller waits or polls, and
// the kill reaches what the program started.
TEST(ProcessLimits, TheTimeLimitStopsAWaitAndAPoll) {
  platform::FakeClock clock;
  platform::ScopedClock scope(clock);
  const std::string folder = pmtest::FreshFolder("time");
  ProcessRequest request{"sh", {"-c", "sleep 30 & echo $! > pid; wait"}, folder, OutputMode::Capture};
  request.limits.timeoutMs = 5000;
  WaitOptions options;
  options.pump = [&] { clock.Advance(1000); };
  EXPECT_EQ(RunProcess(request, options).status, ProcessStatus::TimedOut);

  platform::ChildProcess child;
  ASSERT_TRUE(child.Start(request));
  EXPECT_TRUE(child.IsRunning());
  clock.Advance(5000);
  EXPECT_FALSE(child.IsRunning());
  EXPECT_EQ(child.Status(), ProcessStatus::TimedOut);
}

// The work bounds a program, never the clock: one that spins (processor time without a byte read or
// written), one that works past its processor time and one that stands still are stopped, while one
// that reads or writes as it goes runs on however long the installed clock says it took.
TEST(ProcessLimits, TheWorkStopsASpinningEndlessOrStuckProgramNeverASteadyOne) {
  platform::FakeClock clock;
  platform::ScopedClock scope(clock);
  struct Case {
    const char* name;
    const char* script;
    platform::ProgramLimits limits;
    int64_t turnMs;    // the clock at each turn of the wait
    int64_t outputMs;  // and whenever the program wrote more
    ProcessStatus status;
  };
  const Case cases[] = {
      {"spinning", "while :; do :; done", {.stallCpuMs = 200}, 0, 0, ProcessStatus::Spinning},
      {"writing for ever",
       "while :; do echo; done",
       {.cpuMs = 500, .stallCpuMs = 200},
       0,
       0,
       ProcessStatus::OverCpuTime},
      {"standing still", "sleep 30", {.stallCpuMs = 200, .stillMs = 5000}, 1000, 0, ProcessStatus::Stuck},
      {"writing slowly but steadily",
       "for i in $(seq 20); do echo; sleep 0.05; done",
       {.cpuMs = 60000, .stallCpuMs = 2000, .stillMs = 20000},
       0,
       2000,
       ProcessStatus::Exited},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProcessRequest request{"sh", {"-c", c.script}, "", OutputMode::Capture};
    request.limits = c.limits;
    platform::ChildProcess child;
    ASSERT_TRUE(child.Start(request));
    size_t seen = 0;
    WaitOptions options;
    options.pump = [&] {
      clock.Advance(child.Output().size() > seen ? c.outputMs : c.turnMs);
      seen = child.Output().size();
    };
    // Only a program the limits miss meets the tests' deadline.
    const auto deadline = std::chrono::steady_clock::now() + pmtest::WaitDeadline();
    options.cancelRequested = [&] { return std::chrono::steady_clock::now() > deadline; };
    EXPECT_EQ(child.Wait(options).status, c.status);
  }
}

// What the program adds under its output folder, in all files and sub-folders, is bounded;
// what was there before is not counted.
TEST(ProcessLimits, TheWriteBudgetCountsWhatTheProgramAdds) {
  struct Case {
    const char* name;
    const char* script;
    ProcessStatus status;
  };
  const Case cases[] = {
      {"within the budget", "head -c 300000 /dev/zero > a", ProcessStatus::Exited},
      {"past it over several files",
       "mkdir -p sub; for i in 1 2 3 4 5 6; do head -c 100000 /dev/zero > sub/$i; done; sleep 30",
       ProcessStatus::OverBudget},
  };
  // Each way of waiting: RunProcess's wait, and a caller's own polling.
  for (const bool polled : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (polled ? ", polled" : ", waited for"));
      const std::string folder = pmtest::FreshFolder("budget");
      ASSERT_TRUE(pmtest::WriteFile(folder + "/before", std::string(1 << 20, 'x')));
      ProcessRequest request{"sh", {"-c", c.script}, folder};
      request.outputFolder = folder;
      request.limits.writeBudgetBytes = 400000;
      if (!polled) {
        EXPECT_EQ(RunProcess(request, {.timeoutMs = 60000}).status, c.status);
        continue;
      }
      platform::ChildProcess child;
      ASSERT_TRUE(child.Start(request));
      for (int i = 0; i < 6000 && child.IsRunning(); ++i) usleep(10000);
      EXPECT_EQ(child.Status(), c.status);
    }
  }
}

}  // namespace
