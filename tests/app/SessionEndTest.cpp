// The end of the session for the real program: a termination signal unloads its windows, and the
// program ends normally, leaving nothing of its own behind.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>

#include "RarFixture.h"
#include "app/ProgramRuns.h"
#include "platform/Process.h"
#include "platform/WindowHandles.h"
#include "platform/instance/InstanceFolder.h"
#include "platform/instance/UnixSocket.h"
#include "support/TestFolders.h"
#include "support/Waits.h"

namespace {

// A launcher (a service manager, a script) may start the program with the end's signals blocked,
// and a blocked signal stays blocked through exec: the program takes them all the same.
TEST(SessionEnd, ATerminationSignalEndsTheProgramThroughItsUnload) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  unsetenv("PELMORAD_QUIT_AFTER_START");
  const platform::ProcessRequest plain{PELMORAD_BINARY, {}, "", platform::OutputMode::Capture};
  const platform::ProcessRequest blocking{
      "/usr/bin/perl",
      {"-MPOSIX", "-e", "sigprocmask(SIG_BLOCK, POSIX::SigSet->new(SIGTERM, SIGINT, SIGHUP)) and exec @ARGV",
       PELMORAD_BINARY},
      "",
      platform::OutputMode::Capture};
  struct Case {
    const char* name;
    int signal;
    const platform::ProcessRequest& start;
  };
  const Case cases[] = {
      {"SIGTERM", SIGTERM, plain},
      {"SIGINT", SIGINT, plain},
      {"SIGHUP", SIGHUP, plain},
      {"SIGTERM, started with the end's signals blocked", SIGTERM, blocking},
      {"SIGINT, started with the end's signals blocked", SIGINT, blocking},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::ChildProcess program;
    ASSERT_TRUE(program.Start(c.start));
    const std::string socket = platform::InstanceFolder() + "/" + std::to_string(program.Pid()) + ".sock";
    // Once its main window is up, it stores that window as the receiver, which its unload gives up.
    ASSERT_TRUE(pmtest::WaitUntil([&] { return pmtest::ReceiverProcess() == program.Pid(); }));
    ASSERT_TRUE(std::filesystem::exists(socket));

    ASSERT_EQ(kill(program.Pid(), c.signal), 0);
    platform::WaitOptions options;
    options.timeoutMs = pmtest::WaitDeadline().count();
    const platform::ProcessResult result = program.Wait(options);
    EXPECT_EQ(result.status, platform::ProcessStatus::Exited) << result.output;
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_FALSE(std::filesystem::exists(socket));
    EXPECT_EQ(platform::ReadReceiverFile(), "");
  }
}

// Perl that gives the signal `disposition`, holds it back, sends it to itself and runs the program:
// the signal waits for the program to let it through.
std::string SentAtExec(const std::string& signal, const std::string& disposition) {
  return "$SIG{" + signal + "} = '" + disposition + "'; sigprocmask(SIG_BLOCK, POSIX::SigSet->new(SIG" + signal +
         ")); kill '" + signal + "', $$; exec @ARGV";
}

// A launcher (a tracer, a shell's background job) may leave the end's signals ignored, and an
// ignored signal stays ignored through exec. One that comes at the start of main, before the
// handlers were put in place, must still end the program: here it is sent while the launcher
// holds it back, and reaches the program as main lets it through. The viewer ends at once, having
// started nothing; the extraction worker dies of it, as of the signal's default.
TEST(SessionEnd, ASignalAsMainBeginsEndsTheProgramThoughTheLauncherIgnoredIt) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  unsetenv("PELMORAD_QUIT_AFTER_START");
  const pmtest::IsolatedEnvironment environment;
  const std::string folder = pmtest::FreshFolder("worker");
  const std::vector<std::string> viewer = {}, worker = {"-ext", folder + "/a.cbz", "-fol", folder, "-pag", "1"};
  struct Case {
    const char* name;
    const char* signal;
    const char* disposition;  // the launcher's, for the signal
    const std::vector<std::string>& arguments;
    platform::ProcessStatus status;
  };
  const Case cases[] = {
      {"SIGTERM ignored, the viewer", "TERM", "IGNORE", viewer, platform::ProcessStatus::Exited},
      {"SIGINT ignored, the viewer", "INT", "IGNORE", viewer, platform::ProcessStatus::Exited},
      {"SIGHUP ignored, the viewer", "HUP", "IGNORE", viewer, platform::ProcessStatus::Exited},
      {"SIGTERM ignored, the worker", "TERM", "IGNORE", worker, platform::ProcessStatus::Signalled},
      {"SIGTERM, the worker", "TERM", "DEFAULT", worker, platform::ProcessStatus::Signalled},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> launch = {"-MPOSIX", "-e", SentAtExec(c.signal, c.disposition), PELMORAD_BINARY};
    launch.insert(launch.end(), c.arguments.begin(), c.arguments.end());
    platform::ChildProcess program;
    ASSERT_TRUE(program.Start({"/usr/bin/perl", launch, "", platform::OutputMode::Capture}));
    platform::WaitOptions options;
    options.timeoutMs = pmtest::WaitDeadline().count();
    const platform::ProcessResult result = program.Wait(options);
    EXPECT_EQ(result.status, c.status) << result.output;
    if (c.status == platform::ProcessStatus::Exited) {
      EXPECT_EQ(result.exitCode, 0) << result.output;
    }
    EXPECT_EQ(pmtest::WorkFolders(), std::vector<std::string>{});
  }
}

// Whether a child of the process runs with `part` in its command line.
bool HasChildRunning(int pid, const std::string& part) {
  const std::string self = std::to_string(pid);
  std::ifstream children("/proc/" + self + "/task/" + self + "/children");
  int child = 0;
  while (children >> child) {
    std::ifstream file("/proc/" + std::to_string(child) + "/cmdline");
    std::string commandLine((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::replace(commandLine.begin(), commandLine.end(), '\0', ' ');
    if (commandLine.find(part) != std::string::npos) return true;
  }
  return false;
}

// The signal comes while the start opens a comic whose pages fail their check: the start waits in
// its outside reader and in the message about each page. The windows it goes on with once the
// wait returns must still be there; then the program ends as above.
TEST(SessionEnd, ATerminationSignalWhileADamagedComicOpensEndsTheProgramNormally) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  unsetenv("PELMORAD_QUIT_AFTER_START");
  rartest::RarBuilt built = rartest::BuildRar(rartest::RarFormat::Rar4, rartest::Pages(3, 64));
  for (size_t offset : built.dataOffsets) built.bytes[offset] ^= 0x5A;
  const std::string comic = pmtest::FreshFolder("damaged") + "/damaged.cbr";
  ASSERT_TRUE(pmtest::WriteFile(comic, built.bytes));
  struct Case {
    const char* name;
    std::function<bool(int pid)> ready;
  };
  const Case cases[] = {
      {"while it starts",
       [](int pid) {
         return std::filesystem::exists(platform::InstanceFolder() + "/" + std::to_string(pid) + ".sock");
       }},
      // The worker is started at the first turn of events after the list: inside the first page's
      // wait, which its message about the page then prolongs.
      {"while its first page fails", [](int pid) { return HasChildRunning(pid, " -ext "); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::ChildProcess program;
    ASSERT_TRUE(pmtest::StartProgram(program, {comic}));
    ASSERT_TRUE(pmtest::WaitUntil([&] { return c.ready(program.Pid()) || !program.IsRunning(); }));
    ASSERT_EQ(kill(program.Pid(), SIGTERM), 0);
    platform::WaitOptions options;
    options.timeoutMs = 30000;
    const platform::ProcessResult result = program.Wait(options);
    EXPECT_EQ(result.status, platform::ProcessStatus::Exited) << result.output;
    EXPECT_EQ(result.exitCode, 0) << result.output;
  }
}

// A first start shows its first-run settings, a modal window; a later start hands over a path whose
// opening runs inside that window's loop (and may show its own message there). The signal then
// ends the program through its unload all the same.
TEST(SessionEnd, ATerminationSignalWithTheFirstRunSettingsOpenAndAPathHandedOverEndsNormally) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  unsetenv("PELMORAD_QUIT_AFTER_START");
  const std::string folder = pmtest::FreshFolder("handed");
  rartest::RarBuilt built = rartest::BuildRar(rartest::RarFormat::Rar4, rartest::Pages(2, 64));
  for (size_t offset : built.dataOffsets) built.bytes[offset] ^= 0x5A;
  ASSERT_TRUE(pmtest::WriteFile(folder + "/damaged.cbr", built.bytes));
  struct Case {
    const char* name;
    std::string path;
  };
  const Case cases[] = {
      {"a comic", PELMORAD_SAMPLE},
      {"a damaged comic", folder + "/damaged.cbr"},
      {"a missing file", folder + "/missing.cbz"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh settings folder each time: the first-run settings show only at the first start.
    const pmtest::IsolatedEnvironment environment;
    platform::ChildProcess program;
    ASSERT_TRUE(program.Start({PELMORAD_BINARY, {}, "", platform::OutputMode::Capture}));
    ASSERT_TRUE(pmtest::WaitUntil([&] { return pmtest::ReceiverProcess() == program.Pid() || !program.IsRunning(); }));
    platform::ChildProcess later;
    ASSERT_TRUE(pmtest::StartProgram(later, {c.path}));
    platform::WaitOptions bound;
    bound.timeoutMs = 30000;
    EXPECT_TRUE(later.Wait(bound).Succeeded());

    ASSERT_EQ(kill(program.Pid(), SIGTERM), 0);
    const platform::ProcessResult result = program.Wait(bound);
    EXPECT_EQ(result.status, platform::ProcessStatus::Exited) << result.output;
    EXPECT_EQ(result.exitCode, 0) << result.output;
  }
}

// Plays a running copy that names itself as the receiver of paths: later starts hand it theirs.
class StandInReceiver {
 public:
  StandInReceiver() : path_(platform::detail::SocketPathOf(platform::InstanceFolder(), getpid())) {
    platform::detail::SocketAddress address;
    fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    listening_ = fd_ >= 0 && address.Set(path_) && bind(fd_, address.Get(), address.Size()) == 0 &&
                 listen(fd_, 8) == 0 &&
                 platform::WriteReceiverFile(std::to_string(platform::MakeWindowHandle(getpid(), 1)));
  }
  ~StandInReceiver() {
    if (fd_ >= 0) close(fd_);
    unlink(path_.c_str());
    platform::RemoveReceiverFile();
  }
  StandInReceiver(const StandInReceiver&) = delete;
  StandInReceiver& operator=(const StandInReceiver&) = delete;

  bool Listening() const { return listening_; }

  // The connection of a hand-off, once its message has come: the sender waits for the answer.
  // Looks of copies that only see whether it runs are let go. -1 when none came in half a minute.
  int TakeHandOff() const {
    for (;;) {
      pollfd waiting{fd_, POLLIN, 0};
      if (poll(&waiting, 1, 30000) <= 0) return -1;
      const int connection = accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (connection < 0) return -1;
      pollfd message{connection, POLLIN, 0};
      char byte = 0;
      if (poll(&message, 1, 30000) > 0 && recv(connection, &byte, 1, MSG_PEEK) == 1) return connection;
      close(connection);
    }
  }

 private:
  std::string path_;
  int fd_ = -1;
  bool listening_ = false;
};

// A signal that comes while a later start hands its comic over, before it has any window: the
// copy does not take it, and the start ends at once, having started nothing: no window, no comic,
// no settings written and, though a first start, the desktop as it was (no entry, no default, no
// icon, no tool run: the tools are stand-ins that note each run). A shell starts a program in the
// background with SIGINT ignored; the program counts it all the same.
TEST(SessionEnd, ASignalBeforeTheWindowsExistEndsTheProgramAtOnceHavingStartedNothing) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  unsetenv("PELMORAD_QUIT_AFTER_START");
  const std::string tools = pmtest::FreshFolder("tools");
  for (const char* tool : {"update-desktop-database", "update-mime-database"}) {
    ASSERT_TRUE(pmtest::WriteFile(tools + "/" + tool, "#!/bin/sh\necho $0 >> \"$TMPDIR/tool runs\"\n"));
    std::filesystem::permissions(tools + "/" + tool, std::filesystem::perms::owner_all);
  }
  const pmtest::ScopedVariable path("PATH", tools + ":" + std::getenv("PATH"));
  struct Case {
    const char* name;
    int signal;
    std::vector<std::string> command;
  };
  const Case cases[] = {
      {"SIGTERM", SIGTERM, {PELMORAD_BINARY, PELMORAD_SAMPLE}},
      {"SIGHUP", SIGHUP, {PELMORAD_BINARY, PELMORAD_SAMPLE}},
      {"SIGINT to a job a shell started in the background",
       SIGINT,
       {"/bin/sh", "-c", "trap '' INT; exec \"$0\" \"$@\"", PELMORAD_BINARY, PELMORAD_SAMPLE}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const pmtest::IsolatedEnvironment environment;
    const StandInReceiver receiver;
    ASSERT_TRUE(receiver.Listening());
    platform::ChildProcess program;
    ASSERT_TRUE(program.Start(
        {c.command.front(), {c.command.begin() + 1, c.command.end()}, "", platform::OutputMode::Capture}));
    const int handOff = receiver.TakeHandOff();
    ASSERT_GE(handOff, 0);
    ASSERT_EQ(kill(program.Pid(), c.signal), 0);
    close(handOff);  // not taken
    platform::WaitOptions options;
    options.timeoutMs = 30000;
    const platform::ProcessResult result = program.Wait(options);
    EXPECT_EQ(result.status, platform::ProcessStatus::Exited) << result.output;
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(pmtest::WorkFolders(), std::vector<std::string>{});
    EXPECT_EQ(pmtest::ConfigFile(), "");
    const std::string data = std::getenv("XDG_DATA_HOME"), config = std::getenv("XDG_CONFIG_HOME");
    for (const std::string& made : {data + "/applications", data + "/icons", data + "/mime", config + "/mimeapps.list"})
      EXPECT_FALSE(std::filesystem::exists(made)) << made;
    EXPECT_EQ(pmtest::ReadFile(std::string(std::getenv("TMPDIR")) + "/tool runs"), "");
  }
}

}  // namespace
