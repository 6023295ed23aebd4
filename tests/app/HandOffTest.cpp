// A second start with paths while a viewer runs: the paths go to the running copy and the new
// process ends; when no copy takes them, the new process opens them itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/ProgramRuns.h"
#include "core/ConfigSlotNames.h"
#include "instance/PeerProcess.h"
#include "platform/Process.h"
#include "support/TestFolders.h"
#include "support/Waits.h"

namespace {

namespace fs = std::filesystem;

using pmtest::ReceiverProcess;

class HandOffStartTest : public testing::Test {
 protected:
  HandOffStartTest() {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    unsetenv("PELMORAD_QUIT_AFTER_START");
    images = pmtest::FreshFolder("images");
    pmtest::WriteFile(images + "/page.png", "not read by the sender");
  }

  // A viewer that has come as far as storing its main window as the receiver. It starts on a folder
  // of its own: a first start without a path shows the first-run settings, and hand-offs wait for
  // that dialog to close.
  void StartViewer(platform::ChildProcess& viewer) {
    const std::string start = pmtest::FreshFolder("start");
    pmtest::WriteFile(start + "/start.png", "a page of the viewer's own");
    ASSERT_TRUE(pmtest::StartProgram(viewer, {start}));
    ASSERT_TRUE(pmtest::WaitUntil([&] { return ReceiverProcess() == viewer.Pid() || !viewer.IsRunning(); }));
    ASSERT_TRUE(viewer.IsRunning());
  }

  // A later start; true when it ended with 0 (it does not end while it is a viewer itself).
  static bool EndsWithZero(platform::ChildProcess& later) {
    platform::WaitOptions bound;
    bound.timeoutMs = 30000;
    const platform::ProcessResult result = later.Wait(bound);
    return result.status == platform::ProcessStatus::Exited && result.exitCode == 0;
  }

  pmtest::IsolatedEnvironment environment;
  std::string images;
};

TEST_F(HandOffStartTest, LaterStartsHandTheirPathsToTheRunningViewerAndEnd) {
  platform::ChildProcess first;
  StartViewer(first);
  const std::string others = pmtest::FreshFolder("others");
  pmtest::WriteFile(others + "/other.png", "not read by the sender either");
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    std::string workingFolder;
    std::string openedFolder;
  };
  const Case cases[] = {
      {"an absolute path", {images + "/page.png"}, "", images + "/"},
      // The viewer works in another folder: only the absolute path leads it to the picture.
      {"a path relative to the later start's folder", {"other.png"}, others, others + "/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::ChildProcess later;
    ASSERT_TRUE(pmtest::StartProgram(later, c.arguments, c.workingFolder));
    EXPECT_TRUE(EndsWithZero(later));
    EXPECT_FALSE(fs::exists(pmtest::WorkFolderOf(later.Pid())));
    // The viewer opened the picture's folder; its settings writer records it.
    EXPECT_TRUE(pmtest::WaitUntil([&] { return pmtest::ConfigSlot(cfg::kLastFolderSlot) == c.openedFolder; }))
        << pmtest::ConfigSlot(cfg::kLastFolderSlot);
    EXPECT_TRUE(first.IsRunning());
    EXPECT_EQ(ReceiverProcess(), first.Pid());
  }
}

// The running copy tells its user about each of these paths in a message that waits for an
// answer; the later start has handed its path over and ends all the same.
TEST_F(HandOffStartTest, ALaterStartEndsWhileTheRunningViewerStillShowsItsMessage) {
  platform::ChildProcess first;
  StartViewer(first);
  const std::string empty = pmtest::FreshFolder("empty");
  // A ZIP archive with no entry at all: its end record alone.
  const std::string noPictures = pmtest::FreshFolder("archives") + "/no pictures.cbz";
  ASSERT_TRUE(pmtest::WriteFile(noPictures, std::string("PK\x05\x06", 4) + std::string(18, '\0')));
  struct Case {
    const char* name;
    std::string path;
  };
  const Case cases[] = {
      {"a path that does not exist", images + "/missing.cbz"},
      {"an empty folder", empty},
      {"an archive without pictures", noPictures},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::ChildProcess later;
    ASSERT_TRUE(pmtest::StartProgram(later, {c.path}));
    EXPECT_TRUE(EndsWithZero(later));
    EXPECT_TRUE(first.IsRunning());
  }
}

TEST_F(HandOffStartTest, TheRunningCopyGetsAbsolutePathsInOrder) {
  pmtest::PeerProcess receiver;
  ASSERT_TRUE(receiver.Start(0));
  ASSERT_TRUE(receiver.StoreOwnHandle());
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    std::vector<std::string> handed;
  };
  const std::string elsewhere = pmtest::FreshFolder("elsewhere");
  const Case cases[] = {
      {"a relative path from another folder", {"../images/page.png"}, {elsewhere + "/../images/page.png"}},
      {"a path that looks like an option", {"--", "-x.jpg"}, {elsewhere + "/-x.jpg"}},
      {"several paths, an archive among them",
       {images + "/page.png", "b.cbz", images},
       {images + "/page.png", elsewhere + "/b.cbz", images}},
  };
  size_t before = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::ChildProcess later;
    ASSERT_TRUE(pmtest::StartProgram(later, c.arguments, elsewhere));
    EXPECT_TRUE(EndsWithZero(later));
    // The running copy opens each path after it has answered.
    EXPECT_TRUE(pmtest::WaitUntil([&] { return receiver.Texts("open").size() >= before + c.handed.size(); }));
    const std::vector<std::string> opened = receiver.Texts("open");
    EXPECT_EQ(std::vector<std::string>(opened.begin() + static_cast<std::ptrdiff_t>(before), opened.end()), c.handed);
    before = opened.size();
    EXPECT_EQ(pmtest::WorkFolders(), std::vector<std::string>{});
  }
}

// A copy that cannot answer: a later start says so in words and opens its comic itself. A stopped
// copy answers nothing until it is continued, and is not waited for, whether it stopped while it
// started (holding the claim), as a viewer, or between its two answers to this start; one that runs
// but does not answer is waited for to the bound.
TEST_F(HandOffStartTest, BesideACopyThatCannotAnswerAStartSaysSoAndOpensItsComicItself) {
  struct Case {
    const char* name;
    std::function<bool(pmtest::PeerProcess&)> make;
    const char* told;  // after "The Pelmorad window of process <its id>"
  };
  const char* const stopped = " is stopped and does not answer: what you asked to open opens in this new window.";
  const Case cases[] = {
      {"a copy stopped while it starts", [](pmtest::PeerProcess& copy) { return copy.StartStoppedClaimHolder(); },
       stopped},
      {"a viewer stopped",
       [](pmtest::PeerProcess& copy) { return copy.Start(0) && copy.StoreOwnHandle() && copy.Pause(); }, stopped},
      {"a receiver stopped between its answers", [](pmtest::PeerProcess& copy) { return copy.StartStoppingReceiver(); },
       stopped},
      {"a receiver that runs and never answers", [](pmtest::PeerProcess& copy) { return copy.StartSilentReceiver(); },
       " does not answer: what you asked to open opens in this new window."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pmtest::IsolatedEnvironment isolated;
    pmtest::PeerProcess copy;
    ASSERT_TRUE(c.make(copy));
    const pmtest::ScopedVariable quit("PELMORAD_QUIT_AFTER_START", "1"), english("LC_ALL", "C.UTF-8");
    const pmtest::ProgramRun run = pmtest::RunProgram({PELMORAD_SAMPLE});
    EXPECT_EQ(run.result.status, platform::ProcessStatus::Exited) << run.err;
    EXPECT_EQ(run.result.exitCode, 0);
    const std::string told = "The Pelmorad window of process " + std::to_string(copy.Id()) + c.told;
    EXPECT_NE(run.err.find(told), std::string::npos) << run.err;
    // The comic it read at its end.
    EXPECT_EQ(pmtest::ConfigSlot(cfg::kLastDocumentSlot), PELMORAD_SAMPLE);
  }
}

TEST_F(HandOffStartTest, WhenNoCopyTakesThePathTheNewStartOpensItItself) {
  struct Case {
    const char* name;
    bool killedFirst;  // else the receiver refuses what it is sent
  };
  const Case cases[] = {{"the receiver was killed", true}, {"the receiver takes nothing", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pmtest::IsolatedEnvironment isolated;
    platform::ChildProcess first;
    pmtest::PeerProcess refusing;
    if (c.killedFirst) {
      StartViewer(first);
      first.Kill();
    } else {
      ASSERT_TRUE(refusing.Start(0, {"unhooked"}));
      ASSERT_TRUE(refusing.StoreOwnHandle());
    }
    platform::ChildProcess second;
    ASSERT_TRUE(pmtest::StartProgram(second, {images + "/page.png"}));
    // It goes on as a viewer: its work folder, then its own main window as the receiver.
    EXPECT_TRUE(pmtest::WaitUntil([&] { return ReceiverProcess() == second.Pid() || !second.IsRunning(); }));
    EXPECT_TRUE(second.IsRunning());
    EXPECT_TRUE(fs::is_directory(pmtest::WorkFolderOf(second.Pid())));
    EXPECT_TRUE(pmtest::WaitUntil([&] { return pmtest::ConfigSlot(cfg::kLastFolderSlot) == images + "/"; }))
        << pmtest::ConfigSlot(cfg::kLastFolderSlot);
    EXPECT_EQ(refusing.Texts("open"), std::vector<std::string>{});
    second.Kill();
  }
}

}  // namespace
