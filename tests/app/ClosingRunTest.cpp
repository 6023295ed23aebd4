// The real program's end on a termination signal: what it writes to its settings file and what it
// leaves in the temporary folder. Another copy's writes are played by the test between the start
// and the signal, under the settings file's lock, so only the closing can have put the values back.
#include <signal.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "RarFixture.h"
#include "app/ProgramRuns.h"
#include "instance/PeerProcess.h"
#include "platform/FileLock.h"
#include "platform/Process.h"
#include "support/TestFolders.h"
#include "support/Waits.h"

namespace {

namespace fs = std::filesystem;

using Slots = std::map<int, std::string>;

// The settings file a new user would have, with these lines.
void WriteSettings(const std::string& path, const Slots& slots) {
  std::vector<std::string> lines(361);
  for (const auto& [slot, text] : slots) lines[static_cast<size_t>(slot)] = text;
  ASSERT_TRUE(pmtest::WriteFile(path, pmtest::Joined(lines)));
}

// Changes lines of the file as another copy would, holding the writers' lock.
void ChangeAsAnotherCopy(const std::string& path, const Slots& slots) {
  platform::FileLock lock;
  ASSERT_EQ(lock.Acquire(path + ".lock", 5000), platform::FileLock::Result::Locked);
  std::vector<std::string> lines = pmtest::Lines(pmtest::ReadFile(path));
  ASSERT_EQ(lines.size(), 361u);
  for (const auto& [slot, text] : slots) lines[static_cast<size_t>(slot)] = text;
  ASSERT_TRUE(pmtest::WriteFile(path, pmtest::Joined(lines)));
}

// Ends the program with SIGTERM and waits for its end.
platform::ProcessResult Terminate(platform::ChildProcess& program) {
  EXPECT_EQ(kill(program.Pid(), SIGTERM), 0);
  platform::WaitOptions options;
  options.timeoutMs = 30000;
  return program.Wait(options);
}

bool IsWholeNumber(const std::string& text) {
  return !text.empty() && text.find_first_not_of("-0123456789") == std::string::npos;
}

// Whether the extraction worker of the run of `pid` has placed a page of its comic.
bool ComicPagesPlaced(int pid) {
  const std::string mark = "_" + std::to_string(pid);
  for (const std::string& name : pmtest::WorkFolders()) {
    if (!name.starts_with("PMTEMPCACHE_") || name.find(mark) == std::string::npos) continue;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(std::getenv("TMPDIR") + ("/" + name), error)) {
      if (entry.path().filename().string().starts_with("page")) return true;
    }
  }
  return false;
}

class ClosingRunTest : public testing::Test {
 protected:
  ClosingRunTest() {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    unsetenv("PELMORAD_QUIT_AFTER_START");
  }
  pmtest::IsolatedEnvironment environment;
  // Where a new user's settings start; the program moves them to its settings folder.
  std::string settings = environment.program + "/pelmorad.cfg";
};

TEST_F(ClosingRunTest, ATerminatedViewerStoresItsComicPageWindowAndCountsAndLeavesNoWorkFolder) {
  // The last document reopens at its page: the sample comic at page 3.
  WriteSettings(settings, {{95, "1"}, {96, PELMORAD_SAMPLE}, {97, "3"}, {110, "0"}});
  platform::ChildProcess program;
  ASSERT_TRUE(pmtest::StartProgram(program, {PELMORAD_SAMPLE}));
  // The window may be stored for later copies before its first document has opened (an open kept
  // behind what the start was doing): the comic is open once its pages are being placed.
  ASSERT_TRUE(pmtest::WaitUntil([&] {
    return (pmtest::ReceiverProcess() == program.Pid() && ComicPagesPlaced(program.Pid())) || !program.IsRunning();
  }));
  ASSERT_TRUE(program.IsRunning());
  ASSERT_TRUE(fs::is_directory(pmtest::WorkFolderOf(program.Pid())));
  const std::string file = pmtest::ConfigFile();
  ChangeAsAnotherCopy(file,
                      {{11, "7"}, {63, "5"}, {96, "x"}, {97, "x"}, {111, "x"}, {112, "x"}, {113, "x"}, {114, "x"}});

  const platform::ProcessResult result = Terminate(program);
  EXPECT_EQ(result.status, platform::ProcessStatus::Exited);
  EXPECT_EQ(result.exitCode, 0);
  const std::vector<std::string> lines = pmtest::Lines(pmtest::ReadFile(file));
  ASSERT_EQ(lines.size(), 361u);
  EXPECT_EQ(lines[96], PELMORAD_SAMPLE);
  EXPECT_EQ(lines[97], "3");
  EXPECT_EQ(lines[110], "0");
  for (int slot = 111; slot <= 114; ++slot) EXPECT_TRUE(IsWholeNumber(lines[static_cast<size_t>(slot)])) << slot;
  EXPECT_GT(std::stoi(lines[113]), 0);
  EXPECT_EQ(lines[63], "6");  // the comic opened in this run
  EXPECT_TRUE(lines[11] == "7" || lines[11] == "8") << lines[11];
  EXPECT_EQ(pmtest::WorkFolders(), std::vector<std::string>{});
}

TEST_F(ClosingRunTest, AViewerEndedAtOnceStillWritesItsWindowState) {
  WriteSettings(settings, {{110, "0"}});
  platform::ChildProcess program;
  ASSERT_TRUE(pmtest::StartProgram(program, {}));
  // The window is up once it is stored as the receiver; the writer's first tick comes 400 ms
  // after its load.
  ASSERT_TRUE(pmtest::WaitUntil([&] { return pmtest::ReceiverProcess() == program.Pid() || !program.IsRunning(); }));
  const auto shown = std::chrono::steady_clock::now();
  const std::string file = pmtest::ConfigFile();
  ChangeAsAnotherCopy(file, {{111, "x"}, {112, "x"}, {113, "x"}, {114, "x"}});
  const auto signalled =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - shown);
  const platform::ProcessResult result = Terminate(program);
  EXPECT_EQ(result.exitCode, 0);
  const std::vector<std::string> lines = pmtest::Lines(pmtest::ReadFile(file));
  ASSERT_EQ(lines.size(), 361u);
  for (int slot = 111; slot <= 114; ++slot) {
    EXPECT_TRUE(IsWholeNumber(lines[static_cast<size_t>(slot)]))
        << slot << ", ended " << signalled.count() << " ms after the window came up";
  }
}

// The stage a run of `pid` unpacks a 7z or tar comic into, as it stands while 7zz runs: the stage
// beside the run's folder, a page half written in it, and the list of names beside it. Their names.
std::vector<std::string> StageOf(int pid, const std::string& random) {
  const std::string stage = "PMTEMP7Z" + std::to_string(pid) + random + ".stage-" + random;
  const std::string temp = std::string(std::getenv("TMPDIR")) + "/";
  fs::create_directory(temp + stage);
  EXPECT_TRUE(pmtest::WriteFile(temp + stage + "/page.bmp", "BM"));
  EXPECT_TRUE(pmtest::WriteFile(temp + stage + ".list", "page.bmp\n"));
  return {stage, stage + ".list"};
}

bool NoneLeft(const std::vector<std::string>& names) {
  const std::string temp = std::string(std::getenv("TMPDIR")) + "/";
  return std::none_of(names.begin(), names.end(),
                      [&](const std::string& name) { return fs::exists(fs::symlink_status(temp + name)); });
}

// A viewer killed outright (SIGKILL, the out-of-memory killer) cleans nothing; the next start
// removes its work folders at once, and the stage it was unpacking into with its list, while those
// of a copy still running stay.
TEST_F(ClosingRunTest, AKilledViewersWorkFoldersGoAtTheNextStartWhileARunningCopysStay) {
  platform::ChildProcess killed, running, next;
  ASSERT_TRUE(pmtest::StartProgram(killed, {PELMORAD_SAMPLE}));
  ASSERT_TRUE(pmtest::WaitUntil([&] { return pmtest::ReceiverProcess() == killed.Pid() || !killed.IsRunning(); }));
  ASSERT_TRUE(killed.IsRunning());
  std::vector<std::string> left = pmtest::WorkFolders();
  ASSERT_FALSE(left.empty());
  for (const std::string& name : StageOf(killed.Pid(), "aB3dE9")) left.push_back(name);
  // Without a path it hands nothing over: a viewer of its own, and the receiver from now on.
  ASSERT_TRUE(pmtest::StartProgram(running, {}));
  ASSERT_TRUE(pmtest::WaitUntil([&] { return pmtest::ReceiverProcess() == running.Pid() || !running.IsRunning(); }));
  const std::string kept = pmtest::WorkFolderOf(running.Pid());
  ASSERT_TRUE(fs::is_directory(kept));
  const std::vector<std::string> keptStage = StageOf(running.Pid(), "qwErty");
  killed.Kill();

  ASSERT_TRUE(pmtest::StartProgram(next, {}));
  EXPECT_TRUE(pmtest::WaitUntil([&] { return NoneLeft(left); })) << left.front();
  EXPECT_TRUE(fs::is_directory(kept));
  const std::string temp = std::string(std::getenv("TMPDIR")) + "/";
  for (const std::string& name : keptStage) EXPECT_TRUE(fs::exists(temp + name)) << name;
  EXPECT_EQ(Terminate(next).exitCode, 0);
  EXPECT_EQ(Terminate(running).exitCode, 0);
}

// The clean-up does not wait for the first document: while the start still opens it (a damaged
// comic, whose message about its page nobody answers), what a killed run left is gone already.
TEST_F(ClosingRunTest, AKilledRunsStageGoesWhileTheFirstDocumentIsStillOpening) {
  platform::ChildProcess ended, program;
  ASSERT_TRUE(ended.Start({"/bin/true", {}}));
  ASSERT_TRUE(ended.Wait({}).Succeeded());
  const std::vector<std::string> left = StageOf(ended.Pid(), "x1Y2z3");
  rartest::RarBuilt built = rartest::BuildRar(rartest::RarFormat::Rar4, rartest::Pages(3, 64));
  for (size_t offset : built.dataOffsets) built.bytes[offset] ^= 0x5A;
  const std::string comic = pmtest::FreshFolder("damaged") + "/damaged.cbr";
  ASSERT_TRUE(pmtest::WriteFile(comic, built.bytes));

  ASSERT_TRUE(pmtest::StartProgram(program, {comic}));
  EXPECT_TRUE(pmtest::WaitUntil([&] { return NoneLeft(left) || !program.IsRunning(); })) << left.front();
  EXPECT_TRUE(NoneLeft(left));
  EXPECT_TRUE(program.IsRunning());
  // The start has not come to store its window for later copies.
  EXPECT_NE(pmtest::ReceiverProcess(), program.Pid());
  program.Kill();
}

}  // namespace
