// The end of the session for the real program: a termination signal unloads its windows, and the
// program ends normally, leaving nothing of its own behind.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "app/ProgramRuns.h"
#include "platform/Process.h"
#include "platform/instance/InstanceFolder.h"
#include "support/Waits.h"

namespace {

TEST(SessionEnd, ATerminationSignalEndsTheProgramThroughItsUnload) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  unsetenv("PELMORAD_QUIT_AFTER_START");
  struct Case {
    const char* name;
    int signal;
  };
  const Case cases[] = {{"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}, {"SIGHUP", SIGHUP}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::ChildProcess program;
    ASSERT_TRUE(program.Start({PELMORAD_BINARY, {}, "", platform::OutputMode::Capture}));
    const std::string socket = platform::InstanceFolder() + "/" + std::to_string(program.Pid()) + ".sock";
    // Once its main window is up, it stores that window as the receiver, which its unload gives up.
    ASSERT_TRUE(pmtest::WaitUntil([&] { return pmtest::ReceiverProcess() == program.Pid(); }));
    ASSERT_TRUE(std::filesystem::exists(socket));

    ASSERT_EQ(kill(program.Pid(), c.signal), 0);
    platform::WaitOptions options;
    options.timeoutMs = 30000;
    const platform::ProcessResult result = program.Wait(options);
    EXPECT_EQ(result.status, platform::ProcessStatus::Exited) << result.output;
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_FALSE(std::filesystem::exists(socket));
    EXPECT_EQ(platform::ReadReceiverFile(), "");
  }
}

}  // namespace
