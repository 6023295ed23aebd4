#include "platform/Process.h"

#include <signal.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/Clock.h"
#include "support/TestFolders.h"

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
      {"error output is captured", {"sh", {"-c", "echo oops >&2"}, "", OutputMode::Capture}, ProcessStatus::Exited, 0,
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

}  // namespace
