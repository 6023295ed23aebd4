// The hand-off between two real processes: this test process sends (or plays a raw client), the
// peer program listens as a viewer does and records what it is handed.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/ProgramRuns.h"
#include "instance/BtrfsFolder.h"
#include "instance/PeerProcess.h"
#include "platform/Process.h"
#include "platform/instance/InstanceFolder.h"
#include "platform/instance/InstanceSockets.h"
#include "platform/instance/StartClaim.h"
#include "platform/instance/StartIdentity.h"
#include "platform/instance/UnixSocket.h"
#include "support/TestFolders.h"
#include "support/Waits.h"
#include "ui/modEnqueueFromExplorer.h"

namespace {

namespace fs = std::filesystem;
using modEnqueueFromExplorer::SendPathToInstance;
using platform::HandOffResult;

std::string SocketOf(platform::InstanceId id) {
  return platform::InstanceFolder() + "/" + std::to_string(id) + ".sock";
}

std::string LongPath(size_t bytes) {
  std::string path = "/comics/";
  while (path.size() < bytes) path += "chapter-" + std::to_string(path.size()) + "/";
  path.resize(bytes - 4);
  return path + ".cbz";
}

std::string Message(const std::string& magic, uint32_t length, const std::string& path) {
  std::string message = magic;
  for (int shift = 0; shift < 32; shift += 8) message += static_cast<char>((length >> shift) & 0xFF);
  return message + path;
}

// A client that speaks the protocol badly. Returns every byte the peer sent back before it
// closed the connection ("" when it closed without a word).
std::string RawExchange(platform::InstanceId id, const std::string& bytes) {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const sockaddr_un address = pmtest::SocketAddressOf(SocketOf(id));
  if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return "no connection";
  }
  // The peer may close before it has read everything; what counts is what it answers.
  send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
  const timeval bound{30, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &bound, sizeof bound);
  std::string answer;
  char byte;
  ssize_t got;
  while ((got = recv(fd, &byte, 1, 0)) == 1) answer += byte;
  const bool closed = got == 0 || (got < 0 && errno == ECONNRESET);  // reset: it left bytes unread
  close(fd);
  return closed ? answer : "no end";
}

// A connection that never speaks; -1 when none could be made.
int SilentConnection(platform::InstanceId id) {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const sockaddr_un address = pmtest::SocketAddressOf(SocketOf(id));
  if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return fd;
  close(fd);
  return -1;
}

// Whether the other end has closed the connection (at once: nothing is waited for).
bool ClosedByPeer(int fd) {
  char byte;
  return recv(fd, &byte, 1, MSG_DONTWAIT) == 0;
}

size_t OpenDescriptors(platform::InstanceId id) {
  const fs::path folder = "/proc/" + std::to_string(id) + "/fd";
  return static_cast<size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

class HandOffTest : public testing::Test {
 protected:
  pmtest::IsolatedEnvironment environment;
  pmtest::PeerProcess peer;
};

// A socket's name tells a copy's id only as a copy writes it, its process id: any other name in the
// folder names no copy to probe.
TEST(InstanceSockets, OnlyAProcessIdAsWrittenNamesACopy) {
  struct Case {
    const char* name;
    platform::InstanceId id;
  };
  const Case cases[] = {
      {"4711.sock", 4711},    {"4194304.sock", 4194304}, {"4194305.sock", 0}, {"9999999.sock", 0},
      {"2147483647.sock", 0}, {"04711.sock", 0},         {"0.sock", 0},       {".sock", 0},
      {"4711.sock.old", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::detail::InstanceIdOfName(c.name), c.id) << c.name;
}

TEST_F(HandOffTest, PathsArriveByteForByteAndOnlyThoseThatFit) {
  struct Case {
    const char* name;
    std::string path;
    bool sent;
  };
  const Case cases[] = {
      {"blanks", "/home/reader/My Comics/issue 01 (2001).cbz", true},
      {"quotes", "/home/reader/\"quoted\" and 'single'.jpg", true},
      {"accents", "/home/reader/Ñandú/café – été, Ärger ß.png", true},
      {"a line end", "/home/reader/two\nlines.png", true},
      {"4000 bytes", LongPath(4000), true},
      {"4096 bytes", LongPath(4096), true},
      {"4097 bytes", LongPath(4097), false},
      {"5000 bytes", LongPath(5000), false},
      {"empty", "", false},
      {"a NUL inside", std::string("/home/reader/a\0b.png", 20), false},
  };
  ASSERT_TRUE(peer.Start(0));
  ASSERT_TRUE(peer.Listening());
  std::vector<std::string> expected;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SendPathToInstance(peer.Window(), c.path) == HandOffResult::Taken, c.sent);
    if (c.sent) expected.push_back(c.path);
  }
  // Each is opened after its sender was answered.
  EXPECT_TRUE(pmtest::WaitUntil([&] { return peer.Texts("open").size() >= expected.size(); }));
  EXPECT_EQ(peer.Texts("open"), expected);
}

// The copy knows a sender by when its process began as well as by its id, read while it waits for
// its answers: a later start given the id of an earlier one is another start.
TEST_F(HandOffTest, TheCopyKnowsASenderByItsStartTimeAndItsId) {
  ASSERT_TRUE(peer.Start(0));
  const std::string path = "/home/reader/a.cbz";
  ASSERT_EQ(SendPathToInstance(peer.Window(), path), HandOffResult::Taken);
  ASSERT_TRUE(pmtest::WaitUntil([&] { return !peer.Texts("open").empty(); }));
  const platform::StartIdentity own = platform::OwnStart();
  ASSERT_GT(own.began, 0u);
  EXPECT_EQ(peer.Texts("sender"), std::vector<std::string>{std::to_string(own.began) + " " + std::to_string(own.pid)});
}

TEST_F(HandOffTest, BadClientsAreDroppedUnheardAndTheNextSenderIsServed) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  const std::string path = "/home/reader/page.png";
  const Case cases[] = {
      {"a length of 1 MiB", Message("PMH1", 1u << 20, path)},
      {"a length past the cap", Message("PMH1", 4097, LongPath(4097))},
      {"a bad magic", Message("PMH2", path.size(), path)},
      {"a NUL inside", Message("PMH1", 6, std::string("ab\0cd", 5) + "e")},
      {"an empty path", Message("PMH1", 0, "")},
      {"half a message, then nothing", Message("PMH1", path.size(), path).substr(0, 12)},
      {"nothing at all", ""},
  };
  ASSERT_TRUE(peer.Start(0));
  std::vector<std::string> expected;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RawExchange(peer.Id(), c.bytes), "");
    const std::string next = std::string("/home/reader/after ") + c.name + ".png";
    EXPECT_EQ(SendPathToInstance(peer.Window(), next), HandOffResult::Taken);
    expected.push_back(next);
  }
  EXPECT_TRUE(pmtest::WaitUntil([&] { return peer.Texts("open").size() >= expected.size(); }));
  EXPECT_EQ(peer.Texts("open"), expected);
}

// A flood of connections that never speak holds a few of the copy's descriptors, the oldest going
// first, and a sender that speaks during the flood is answered.
TEST_F(HandOffTest, AFloodOfSilentConnectionsIsBoundedAndASenderIsStillAnswered) {
  ASSERT_TRUE(peer.Start(0));
  // What a copy holds once it has handled a path.
  const std::string first = "/home/reader/before the flood.png";
  ASSERT_EQ(SendPathToInstance(peer.Window(), first), HandOffResult::Taken);
  ASSERT_TRUE(pmtest::WaitUntil([&] { return !peer.Texts("done").empty(); }));
  const size_t before = OpenDescriptors(peer.Id());
  std::vector<int> silent;
  for (int i = 0; i < 300; ++i) {
    silent.push_back(SilentConnection(peer.Id()));
    ASSERT_GE(silent.back(), 0);
  }
  const std::string path = "/home/reader/during the flood.png";
  EXPECT_EQ(SendPathToInstance(peer.Window(), path), HandOffResult::Taken);
  // The peer took every connection before the sender's, in order; the sender's own may still be
  // closing.
  EXPECT_LE(OpenDescriptors(peer.Id()), before + 16 + 1);
  EXPECT_TRUE(ClosedByPeer(silent.front()));
  EXPECT_FALSE(ClosedByPeer(silent.back()));
  for (const int fd : silent) close(fd);
  EXPECT_TRUE(pmtest::WaitUntil([&] { return peer.Texts("open").size() >= 2; }));
  EXPECT_EQ(peer.Texts("open"), (std::vector<std::string>{first, path}));
}

TEST_F(HandOffTest, TenSendersAtOnceDeliverTenPathsEachOnce) {
  // Each handling lets events run for a second, so the paths arrive while others are handled.
  ASSERT_TRUE(peer.Start(1000));
  std::array<platform::ChildProcess, 10> senders;
  std::vector<std::string> paths;
  for (size_t i = 0; i < senders.size(); ++i) {
    paths.push_back("/home/reader/pictures/image " + std::to_string(i) + ".jpg");
    ASSERT_TRUE(pmtest::StartSender(senders[i], peer.Window(), paths.back()));
  }
  for (size_t i = 0; i < senders.size(); ++i) {
    SCOPED_TRACE(paths[i]);
    EXPECT_TRUE(senders[i].Wait().Succeeded());
  }
  EXPECT_TRUE(pmtest::WaitUntil([&] { return peer.Texts("open").size() >= paths.size(); }));
  std::vector<std::string> opened = peer.Texts("open");
  std::sort(opened.begin(), opened.end());
  EXPECT_EQ(opened, paths);
}

// Copies started at one moment take turns: the first becomes the one copy that listens, and each
// of the others hands its path to it and ends.
TEST_F(HandOffTest, CopiesStartedTogetherSettleOnOneListener) {
  const std::string go = pmtest::FreshFolder("together") + "/go";
  std::array<pmtest::PeerProcess, 8> copies;
  std::vector<std::string> paths;
  for (size_t i = 0; i < copies.size(); ++i) {
    paths.push_back("/home/reader/pictures/copy " + std::to_string(i) + ".png");
    ASSERT_TRUE(copies[i].StartCopy(go, paths.back()));
  }
  ASSERT_TRUE(pmtest::WriteFile(go, ""));
  ASSERT_TRUE(pmtest::WaitUntil([&] {
    return std::all_of(copies.begin(), copies.end(),
                       [](pmtest::PeerProcess& copy) { return copy.Listening() || !copy.Running(); });
  }));
  std::vector<size_t> listening;
  for (size_t i = 0; i < copies.size(); ++i) {
    if (copies[i].Listening()) listening.push_back(i);
  }
  ASSERT_EQ(listening.size(), 1u);
  pmtest::PeerProcess& first = copies[listening.front()];
  std::vector<std::string> handed;
  for (size_t i = 0; i < copies.size(); ++i) {
    if (&copies[i] == &first) continue;
    SCOPED_TRACE(paths[i]);
    EXPECT_TRUE(copies[i].Wait().Succeeded());
    EXPECT_EQ(copies[i].Texts("handed"), std::vector<std::string>{paths[i]});
    handed.push_back(paths[i]);
  }
  EXPECT_TRUE(pmtest::WaitUntil([&] { return first.Texts("open").size() >= handed.size(); }));
  std::vector<std::string> opened = first.Texts("open");
  std::sort(opened.begin(), opened.end());
  EXPECT_EQ(opened, handed);
}

// Opening the path may wait for the user (a message about it, the PDF dialog): the later start
// does not wait with it.
TEST_F(HandOffTest, TheSenderEndsOnceThePathIsTakenNotWhenItsOpeningEnds) {
  // The opening lets events run for 20 s.
  ASSERT_TRUE(peer.Start(20000));
  const std::string path = "/home/reader/missing.cbz";
  EXPECT_EQ(SendPathToInstance(peer.Window(), path), HandOffResult::Taken);
  EXPECT_TRUE(peer.Texts("done").empty());
  EXPECT_TRUE(pmtest::WaitUntil([&] { return peer.Texts("open") == std::vector<std::string>{path}; }));
}

TEST_F(HandOffTest, AnUnhookedMainWindowTakesNothing) {
  ASSERT_TRUE(peer.Start(0, {"unhooked"}));
  EXPECT_TRUE(platform::IsWindow(peer.Window()));
  EXPECT_EQ(SendPathToInstance(peer.Window(), "/home/reader/page.png"), HandOffResult::NotTaken);
  EXPECT_TRUE(peer.Texts("open").empty());
}

// The program itself ends without ever showing a window: a start that hands its path to the running
// copy, and one without a display. It says only what it must on its error output: the windows'
// objects made before either end are destroyed at the exit, and their timers must find the timer
// list still there (a sanitizer build reports it otherwise).
TEST_F(HandOffTest, StartsThatEndWithoutAWindowEndCleanly) {
  ASSERT_TRUE(peer.Start(0));
  ASSERT_TRUE(peer.StoreOwnHandle());
  const std::string page = pmtest::FreshFolder("images") + "/page.png";
  ASSERT_TRUE(pmtest::WriteFile(page, "not read by the sender"));
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    const char* platform;
    int exitCode;
    std::string err;
  };
  const Case cases[] = {
      {"its path handed over", {page}, "offscreen", 0, ""},
      {"no display", {}, "xcb", 1, "no display: run under a desktop session, or `xvfb-run make run`\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const pmtest::ScopedVariable platform("QT_QPA_PLATFORM", c.platform), display("DISPLAY", std::nullopt),
        wayland("WAYLAND_DISPLAY", std::nullopt);
    const pmtest::ProgramRun run = pmtest::RunProgram(c.arguments);
    EXPECT_EQ(run.result.status, platform::ProcessStatus::Exited);
    EXPECT_EQ(run.result.exitCode, c.exitCode);
    EXPECT_EQ(run.err, c.err);
  }
  EXPECT_TRUE(pmtest::WaitUntil([&] { return !peer.Texts("open").empty(); }));
  EXPECT_EQ(peer.Texts("open"), std::vector<std::string>{page});
}

// A stopped copy answers nothing until it is continued: a sender gives up on it as soon as it is
// seen stopped, before it has read the path or between its two answers, and the copy, continued,
// takes nothing (the sender's start opens the path itself).
TEST_F(HandOffTest, AStoppedReceiverIsGivenUpOnAndTakesNothingOnceContinued) {
  struct Case {
    const char* name;
    bool betweenAnswers;  // else stopped before it reads the path
  };
  for (const Case& c : {Case{"stopped before it reads the path", false}, Case{"stopped between its answers", true}}) {
    SCOPED_TRACE(c.name);
    pmtest::PeerProcess receiver;
    if (c.betweenAnswers) {
      ASSERT_TRUE(receiver.StartStoppingReceiver());
    } else {
      ASSERT_TRUE(receiver.Start(0) && receiver.Pause());
    }
    const std::string path = "/home/reader/page.png";
    platform::ChildProcess sender;
    ASSERT_TRUE(pmtest::StartSender(sender, receiver.Window(), path));
    ASSERT_TRUE(pmtest::WaitUntil([&] { return !sender.IsRunning(); }));
    EXPECT_EQ(sender.Wait().exitCode, 4);  // stopped
    ASSERT_TRUE(receiver.Resume());
    if (c.betweenAnswers) {
      EXPECT_TRUE(pmtest::WaitUntil([&] { return !receiver.Texts("sender-gone").empty(); }));
      EXPECT_EQ(receiver.Texts("sender-gone"), std::vector<std::string>{path});
    } else {
      // Connections are served in order: the path sent before has been dealt with.
      const std::string later = "/home/reader/later.png";
      EXPECT_EQ(SendPathToInstance(receiver.Window(), later), HandOffResult::Taken);
      EXPECT_TRUE(pmtest::WaitUntil([&] { return !receiver.Texts("open").empty(); }));
      EXPECT_EQ(receiver.Texts("open"), std::vector<std::string>{later});
    }
  }
}

// A copy stopped while it starts holds the claim until it is continued: a later start does not
// wait for it, and learns which copy it is.
void ExpectAStoppedClaimHolderGivenUpOnAndNamed() {
  pmtest::PeerProcess holder;
  ASSERT_TRUE(holder.StartStoppedClaimHolder());
  const platform::StartClaim claim = platform::TakeStartClaim(pmtest::WaitDeadline());
  EXPECT_FALSE(claim.taken);
  EXPECT_EQ(claim.wait, platform::CopyWait::Stopped);
  EXPECT_EQ(claim.holder, holder.Id());
  // Continued, it gives the claim up and ends.
  ASSERT_TRUE(holder.Resume());
  EXPECT_TRUE(holder.Wait().Succeeded());
  EXPECT_TRUE(platform::TakeStartClaim(std::chrono::milliseconds(0)).taken);
  platform::ReleaseStartClaim();
}

TEST_F(HandOffTest, AStoppedClaimHolderIsGivenUpOnAndNamed) {
  ExpectAStoppedClaimHolderGivenUpOnAndNamed();
}

// The instance folder may lie on any file system (without XDG_RUNTIME_DIR, in the home folder).
// btrfs reports a file on its subvolume's device, not on the one the kernel names the file system
// by, and the holder is found there too. Where a file reports its file system's device (the
// sandbox's), a holder looked up by that device is found as well: only such a mount tells them apart.
TEST_F(HandOffTest, AStoppedClaimHolderIsNamedOnAFileSystemThatReportsADeviceOfItsOwn) {
  const pmtest::BtrfsFolder btrfs;
  if (btrfs.Path().empty())
    GTEST_SKIP() << "no btrfs folder (" << btrfs.Missing()
                 << "): only a file system whose files report a device of their own shows whether the holder is "
                    "found by the lock or by the device";
  const pmtest::ScopedVariable runtime("XDG_RUNTIME_DIR", btrfs.Path());
  ExpectAStoppedClaimHolderGivenUpOnAndNamed();
}

TEST_F(HandOffTest, AKilledReceiverLeavesASocketTheNextStartFindsDead) {
  ASSERT_TRUE(peer.Start(0));
  ASSERT_TRUE(platform::IsWindow(peer.Window()));
  ASSERT_TRUE(platform::AnotherInstanceRunning());
  peer.Kill();
  ASSERT_TRUE(fs::is_socket(SocketOf(peer.Id())));

  EXPECT_FALSE(platform::IsWindow(peer.Window()));
  EXPECT_EQ(SendPathToInstance(peer.Window(), "/home/reader/page.png"), HandOffResult::NotTaken);
  EXPECT_FALSE(platform::AnotherInstanceRunning());
  EXPECT_FALSE(fs::exists(fs::symlink_status(SocketOf(peer.Id()))));
}

TEST_F(HandOffTest, ADeadSocketUnderACopysOwnNameIsReplacedWhenItListens) {
  ASSERT_TRUE(peer.Start(0, {"dead-socket-first"}));
  EXPECT_TRUE(peer.Listening());
  EXPECT_TRUE(platform::IsWindow(peer.Window()));
  EXPECT_EQ(SendPathToInstance(peer.Window(), "/home/reader/page.png"), HandOffResult::Taken);
}

TEST_F(HandOffTest, AnUnsafeRuntimeFolderGetsNoSocketAndTheProgramStillRuns) {
  struct Case {
    const char* name;
    void (*prepare)(const std::string& folder, const std::string& elsewhere);
  };
  const Case cases[] = {
      {"a link to a private folder",
       [](const std::string& folder, const std::string& elsewhere) {
         fs::create_directory_symlink(elsewhere, folder);
       }},
      {"mode 0755",
       [](const std::string& folder, const std::string&) {
         fs::create_directory(folder);
         chmod(folder.c_str(), 0755);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pmtest::IsolatedEnvironment isolated;
    const std::string folder = isolated.runtime + "/pelmorad";
    const std::string elsewhere = pmtest::FreshFolder("elsewhere");
    c.prepare(folder, elsewhere);
    pmtest::PeerProcess unsafe;
    ASSERT_TRUE(unsafe.Start(0));
    EXPECT_FALSE(unsafe.Listening());
    EXPECT_TRUE(unsafe.Running());
    EXPECT_TRUE(fs::is_empty(folder));
    EXPECT_TRUE(fs::is_empty(elsewhere));
    EXPECT_EQ(SendPathToInstance(unsafe.Window(), "/home/reader/page.png"), HandOffResult::NotTaken);
  }
}

}  // namespace
