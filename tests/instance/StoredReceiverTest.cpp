// Which copy receives hand-offs: the stored receiver in the copies' private folder, with this test
// process as one copy and the peer program as another one that lives, or a dead one.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "core/modMainStartState.h"
#include "instance/PeerProcess.h"
#include "platform/WindowHandles.h"
#include "platform/instance/InstanceFolder.h"
#include "platform/toolkit/Form.h"
#include "support/TestFolders.h"
#include "ui/modEnqueueFromExplorer.h"

namespace {

namespace fs = std::filesystem;
using namespace modEnqueueFromExplorer;

// Each test plays one copy of the program: `ownWindow` supplies its handle, and the stored
// receiver is a small text file that tests write, inspect and compare. Peer processes play the
// other copies.
class StoredReceiverTest : public testing::Test {
 protected:
  StoredReceiverTest() { modMainStart::ResetCoreState(); }
  ~StoredReceiverTest() override { modMainStart::ResetCoreState(); }

  std::string File() const { return platform::InstanceFolder() + "/ActiveWindow"; }
  // No value means no file at all, which differs from an empty text. The old file is removed
  // first, so each setup starts without one.
  void SetStored(std::optional<std::string> text) {
    fs::remove(File());
    if (text) {
      ASSERT_TRUE(pmtest::WriteFile(File(), *text));
    }
  }
  ino_t StoredInode() const {
    struct stat st {};
    // 0 stands for a missing file. lstat looks at the entry itself and would not follow a link.
    return lstat(File().c_str(), &st) == 0 ? st.st_ino : 0;
  }
  // A window of a copy that has ended and left its socket behind.
  core::WindowHandle DeadCopy() {
    platform::ChildProcess ended;
    EXPECT_TRUE(ended.Start({"true", {}}));
    // Once it has been waited for, the process is fully gone and its pid no longer names a running
    // copy. Only then does the socket made below count as left behind.
    ended.Wait();
    EXPECT_TRUE(pmtest::LeaveDeadSocket(platform::InstanceFolder() + "/" + std::to_string(ended.Pid()) + ".sock"));
    // The handle is built from the same pid that names the socket file, which ties the two
    // together.
    return platform::MakeWindowHandle(ended.Pid(), 0x1000);
  }

  // Declared before the window, so the isolated environment is in place when the form is made and
  // outlasts it.
  pmtest::IsolatedEnvironment environment;
  // This copy's main window, for its handle.
  tk::Form ownWindow{"frmMain"};
};

TEST_F(StoredReceiverTest, TheStoredHandleIsTheLeadingNumberOfTheFile) {
  struct Case {
    const char* name;
    std::optional<std::string> text;
    core::WindowHandle handle;
  };
  // Leading blanks are skipped and reading stops at the first character that is no digit. A number
  // too large gives 0 and is not cut to the limit: 9223372036854775807 is read as it is, one more
  // reads as 0.
  const Case cases[] = {
      {"missing", std::nullopt, 0},
      {"zero", "0", 0},
      {"empty", "", 0},
      {"a number and garbage", "12abc", 12},
      {"garbage", "abc", 0},
      {"beyond 32 bits", "99999999999", 99999999999},
      {"the largest 64-bit number", "9223372036854775807", INT64_MAX},
      {"one past it", "9223372036854775808", 0},
      {"blanks and a line end", " 4321\r\n", 4321},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetStored(c.text);
    EXPECT_EQ(ReadActiveWindowHandle(), c.handle);
  }
  EXPECT_TRUE(modMainStart::HandleInFile);
  EXPECT_EQ(modMainStart::ActiveWindowFile.GetPath(), File());
}

// Runs three operations against four stored states, twelve cases in all, with one live peer for
// the whole table. Only a plain store displaces a live copy, and a clear removes nothing but our
// own handle.
TEST_F(StoredReceiverTest, StoresAndClearsAgainstEachStoredReceiver) {
  pmtest::PeerProcess live;
  ASSERT_TRUE(live.Start(0));
  enum Who { kNone, kOurs, kLive, kDead };
  enum class Operation { Store, StoreIfNone, Clear };
  struct Case {
    const char* name;
    Operation operation;
    Who before, after;
    // The expected HandleRegistered flag. It is true after either store, even when a live copy
    // keeps the role, and false after every clear.
    bool registered;
  };
  const Case cases[] = {
      {"store over none", Operation::Store, kNone, kOurs, true},
      {"store over ours", Operation::Store, kOurs, kOurs, true},
      {"store over a live copy", Operation::Store, kLive, kOurs, true},
      {"store over a dead copy", Operation::Store, kDead, kOurs, true},
      {"store-if-none over none", Operation::StoreIfNone, kNone, kOurs, true},
      {"store-if-none over ours", Operation::StoreIfNone, kOurs, kOurs, true},
      {"store-if-none over a live copy", Operation::StoreIfNone, kLive, kLive, true},
      {"store-if-none over a dead copy", Operation::StoreIfNone, kDead, kOurs, true},
      {"clear of none", Operation::Clear, kNone, kNone, false},
      {"clear of ours", Operation::Clear, kOurs, kNone, false},
      {"clear of a live copy", Operation::Clear, kLive, kLive, false},
      {"clear of a dead copy", Operation::Clear, kDead, kDead, false},
  };
  const core::WindowHandle ours = ownWindow.hWnd();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const core::WindowHandle dead = c.before == kDead ? DeadCopy() : 0;
    // Indexed by Who, so the order must follow the enum: none, ours, live, dead. The dead entry
    // stays 0 in cases that do not start from a dead copy.
    const core::WindowHandle ids[] = {0, ours, live.Window(), dead};
    SetStored(c.before == kNone ? std::nullopt : std::optional<std::string>(std::to_string(ids[c.before])));
    // Taken after the setup and before the operation; a new file put in its place would show as
    // another inode number.
    const ino_t inode = StoredInode();
    // Starts as the opposite of what is expected, so the check passes only if the operation itself
    // sets the flag.
    modMainStart::HandleRegistered = !c.registered;

    switch (c.operation) {
      case Operation::Store:
        StoreActiveWindowHandle(ours);
        break;
      case Operation::StoreIfNone:
        StoreActiveWindowHandleIfNone(ours);
        break;
      case Operation::Clear:
        ClearActiveWindowHandle(ours);
        break;
    }
    EXPECT_EQ(ReadActiveWindowHandle(), ids[c.after]);
    EXPECT_EQ(modMainStart::HandleRegistered, c.registered);
    // A handle of 0 would also be read from a file holding "0", so the file's absence is checked
    // separately.
    if (c.after == kNone) {
      EXPECT_FALSE(fs::exists(File()));
    }
    // An operation that keeps the stored receiver does not write the file again.
    if (c.before == c.after && c.before != kNone) {
      EXPECT_EQ(StoredInode(), inode);
    }
  }
}

TEST_F(StoredReceiverTest, TheKeeperTakesTheRoleBackOnceALaterReceiverCloses) {
  pmtest::PeerProcess later;
  ASSERT_TRUE(later.Start(0));
  const core::WindowHandle ours = ownWindow.hWnd();

  StoreActiveWindowHandle(ours);
  struct stat st {};
  ASSERT_EQ(lstat(File().c_str(), &st), 0);
  // The mask drops the file type and keeps the permission and special bits: only the owner may
  // read and write.
  EXPECT_EQ(st.st_mode & 07777, 0600u);

  // Returns after the peer has recorded "stored", so the file already holds the peer's handle when
  // the next call looks at it.
  ASSERT_TRUE(later.StoreOwnHandle());
  StoreActiveWindowHandleIfNone(ours);
  EXPECT_EQ(ReadActiveWindowHandle(), later.Window());

  ASSERT_TRUE(later.ClearOwnHandle());
  EXPECT_EQ(ReadActiveWindowHandle(), 0);
  StoreActiveWindowHandleIfNone(ours);
  EXPECT_EQ(ReadActiveWindowHandle(), ours);

  // The later copy's clear, when it is not the receiver, leaves ours.
  ASSERT_TRUE(later.ClearOwnHandle());
  EXPECT_EQ(ReadActiveWindowHandle(), ours);
}

// The stored number alone is not enough: with no other copy running the answer is 0, though the
// file holds 4321. Once a peer runs, the same number is returned as it stands, even though it is
// not that peer's window.
TEST_F(StoredReceiverTest, TheRunningInstanceWindowIsReadOnlyWhileAnotherCopyRuns) {
  SetStored("4321");
  EXPECT_EQ(GetRunningInstanceWindow(), 0);
  pmtest::PeerProcess other;
  ASSERT_TRUE(other.Start(0));
  EXPECT_EQ(GetRunningInstanceWindow(), 4321);
  ASSERT_TRUE(other.StoreOwnHandle());
  EXPECT_EQ(GetRunningInstanceWindow(), other.Window());
}

}  // namespace
