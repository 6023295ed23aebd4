/*
 * Checks what CurrentProcessRunner() hands out: first the real runner against small system
 * programs, then the fakes that take its place. The tests ask for the runner again at each call,
 * so a FakeProcessRunner coming or going changes who answers the next one. Run gives a finished
 * result, Start a process to poll, and StartDetached only whether it started. The fake keeps a
 * list of starts that is compared after the calls, so the order of calls matters.
 */
#include "platform/ProcessRunner.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "support/FakeProcessRunner.h"

namespace {

using platform::CurrentProcessRunner;
using platform::OutputMode;
using platform::ProcessRequest;
using platform::ProcessStatus;

TEST(ProcessRunner, TheRealRunnerStartsThePrograms) {
  const platform::ProcessResult yes = CurrentProcessRunner().Run({"true"}, {});
  // A program that ran and ended with a failing code still counts as Exited; StartFailed is for
  // one that never ran.
  const platform::ProcessResult no = CurrentProcessRunner().Run({"false"}, {});
  EXPECT_EQ(yes.status, ProcessStatus::Exited);
  EXPECT_EQ(yes.exitCode, 0);
  EXPECT_EQ(no.status, ProcessStatus::Exited);
  EXPECT_EQ(no.exitCode, 1);
  EXPECT_TRUE(CurrentProcessRunner().StartDetached({"true"}));
  EXPECT_FALSE(CurrentProcessRunner().StartDetached({"/nonexistent/program"}));
  EXPECT_EQ(CurrentProcessRunner().Start({"/nonexistent/program"}), nullptr);
  // Started without a wait, what it wrote is there once it has ended.
  const std::unique_ptr<platform::RunningProcess> echo =
      CurrentProcessRunner().Start({"echo", {"said"}, "", OutputMode::Capture});
  ASSERT_NE(echo, nullptr);
  // Output is checked only after this loop, since echo may not have written yet while it runs.
  while (echo->IsRunning()) {
  }
  EXPECT_EQ(echo->Output(), "said\n");
  EXPECT_FALSE(echo->PastLimits());
  EXPECT_TRUE(echo->Succeeded());
  const std::unique_ptr<platform::RunningProcess> failing = CurrentProcessRunner().Start({"false"});
  ASSERT_NE(failing, nullptr);
  while (failing->IsRunning()) {
  }
  EXPECT_FALSE(failing->Succeeded());
}

// A program started without a wait runs until it is killed, and tells the event loop when it ends.
TEST(ProcessRunner, TheRealRunnerKeepsAStartedProgramRunning) {
  const std::unique_ptr<platform::RunningProcess> running = CurrentProcessRunner().Start({"sleep", {"30"}});
  ASSERT_NE(running, nullptr);
  EXPECT_TRUE(running->IsRunning());
  EXPECT_GT(running->Pid(), 0);
  const int ended = running->DuplicateEndDescriptor();
  EXPECT_GE(ended, 0);
  // The duplicate is the caller's to close. EXPECT_GE lets the test go on after a failure, hence
  // the check before closing.
  if (ended >= 0) close(ended);
  running->Kill();
  // No polling here: the process must count as ended as soon as Kill returns.
  EXPECT_FALSE(running->IsRunning());
  EXPECT_FALSE(running->Succeeded());
}

// While a fake lives nothing starts: the programs stood in for answer by their file name, any other
// fails the test, and the runner in force before comes back afterwards.
TEST(ProcessRunner, AFakeStandsInForTheProgramsWhileItLives) {
  // Both lists are declared outside the block because the fake's callbacks hold references to them
  // and must not outlive them.
  std::vector<std::string> failures, effects;
  {
    // Messages are collected instead of failing the test, so the unexpected starts below can be
    // compared.
    pmtest::FakeProcessRunner fake([&](const std::string& message) { failures.push_back(message); });
    fake.StandIn("false", {.exitCode = 0, .output = "said", .effect = [&](const ProcessRequest& request) {
                             // Reads the first argument unchecked, so each request for "false"
                             // made under this fake has to carry one.
                             effects.push_back(request.arguments[0]);
                           }});
    struct Case {
      const char* name;
      ProcessRequest request;
      ProcessStatus status;
      int exitCode;
      std::string output;
    } cases[] = {
        {"stood in for, by its file name",
         {"/bin/false", {"a b"}, "", OutputMode::Capture},
         ProcessStatus::Exited,
         0,
         "said"},
        {"its output not captured", {"false", {"c"}}, ProcessStatus::Exited, 0, ""},
        {"nobody stood in for it", {"true", {"d"}}, ProcessStatus::StartFailed, -1, ""},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      const platform::ProcessResult result = CurrentProcessRunner().Run(c.request, {});
      EXPECT_EQ(result.status, c.status);
      EXPECT_EQ(result.exitCode, c.exitCode);
      EXPECT_EQ(result.output, c.output);
    }
    EXPECT_TRUE(CurrentProcessRunner().StartDetached({"false", {"e"}}));
    EXPECT_FALSE(CurrentProcessRunner().StartDetached({"true"}));
    // Started without a wait, it has ended already.
    const std::unique_ptr<platform::RunningProcess> started = CurrentProcessRunner().Start({"false", {"f"}});
    ASSERT_NE(started, nullptr);
    EXPECT_FALSE(started->IsRunning());
    EXPECT_EQ(started->Output(), "");
    EXPECT_TRUE(started->Succeeded());
    EXPECT_EQ(CurrentProcessRunner().Start({"false", {"h"}, "", OutputMode::Capture})->Output(), "said");
    EXPECT_EQ(CurrentProcessRunner().Start({"true", {"g"}}), nullptr);
    fake.StandIn("sh", {.exitCode = 2});
    EXPECT_FALSE(CurrentProcessRunner().Start({"sh", {"i"}})->Succeeded());
    // Starts are listed in call order, refused ones included, with the program as the request
    // wrote it. Arguments follow in brackets, and a request without any has no brackets, as the
    // lone "true" shows.
    EXPECT_EQ(fake.Starts(), (std::vector<std::string>{"/bin/false [a b]", "false [c]", "true [d]", "false [e]", "true",
                                                       "false [f]", "false [h]", "true [g]", "sh [i]"}));
    // Only "false" was given an effect, so the "true" and "sh" starts leave no entry, while Run,
    // Start and StartDetached each do.
    EXPECT_EQ(effects, (std::vector<std::string>{"a b", "c", "e", "f", "h"}));
    EXPECT_EQ(failures, (std::vector<std::string>{"a program nobody stood in for was started: true [d]",
                                                  "a program nobody stood in for was started: true",
                                                  "a program nobody stood in for was started: true [g]"}));
  }
  // The fake answered "false" with 0, so a 1 here can only come from another runner.
  EXPECT_EQ(CurrentProcessRunner().Run({"false"}, {}).exitCode, 1);
}

TEST(ProcessRunner, AFakeInstalledInsideAnotherGivesItBackWhenItGoes) {
  const auto fail = [](const std::string& message) { ADD_FAILURE() << message; };
  pmtest::FakeProcessRunner outer(fail);
  outer.StandIn("true");
  {
    pmtest::FakeProcessRunner inner(fail);
    inner.StandIn("true");
    CurrentProcessRunner().Run({"true", {"inner"}}, {});
    EXPECT_EQ(inner.Starts(), std::vector<std::string>{"true [inner]"});
  }
  CurrentProcessRunner().Run({"true", {"outer"}}, {});
  // A single entry shows that the run made under the inner fake was not recorded by the outer one
  // too.
  EXPECT_EQ(outer.Starts(), std::vector<std::string>{"true [outer]"});
}

}  // namespace
