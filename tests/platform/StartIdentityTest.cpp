// What a start of the program is known by: when its process began, then its id.
#include "platform/instance/StartIdentity.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "platform/Process.h"
#include "support/TestFolders.h"
#include "support/Waits.h"

namespace platform {

void PrintTo(const StartIdentity& start, std::ostream* out) {
  *out << "began " << start.began << ", id " << start.pid;
}

}  // namespace platform

namespace {

namespace fs = std::filesystem;

std::string CommandNameOf(pid_t pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/comm");
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

uint64_t TicksSinceBoot() {
  std::ifstream file("/proc/uptime");
  double seconds = 0;
  file >> seconds;
  return static_cast<uint64_t>(seconds * static_cast<double>(sysconf(_SC_CLK_TCK))) + 1;
}

// The start time is read past the command name, which may hold blanks, parentheses and a line break:
// a process started after this one began no earlier, and no later than now.
TEST(StartIdentityTest, AProcessStartedLaterIsALaterStartWhateverItsNameHolds) {
  const platform::StartIdentity own = platform::OwnStart();
  ASSERT_GT(own.began, 0u);
  ASSERT_EQ(own.pid, getpid());
  const std::string folder = pmtest::FreshFolder("starts");
  for (const std::string name : {"sleeper", "a) 1 2 3 (b", "x)\n) y z"}) {
    SCOPED_TRACE(name);
    const std::string link = folder + "/" + name;
    fs::create_symlink("/bin/sleep", link);
    platform::ChildProcess child;
    ASSERT_TRUE(child.Start({link, {"60"}}));
    ASSERT_TRUE(pmtest::WaitUntil([&] { return CommandNameOf(child.Pid()) == name + "\n"; }));
    const platform::StartIdentity started = platform::StartOfProcess(child.Pid());
    EXPECT_EQ(started.pid, child.Pid());
    EXPECT_GE(started.began, own.began);
    EXPECT_LE(started.began, TicksSinceBoot());
    EXPECT_GT(started, own);
    child.Kill();
  }
}

}  // namespace
