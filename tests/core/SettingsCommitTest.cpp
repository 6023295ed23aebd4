// Several settings files replaced as one: a refused target changes nothing, and a process killed
// anywhere in the commit leaves, after the next start's recovery, all files old or all new.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include "support/Placements.h"
#include "support/TestFolders.h"

#include <filesystem>

#include "core/SettingsCommit.h"

namespace {

namespace fs = std::filesystem;

class SettingsCommitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("pm-commit-" + std::to_string(getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    for (const char* name : kNames) pmtest::WriteFile(folder_ / name, Old(name));
  }
  void TearDown() override {
    core::SetCommitStepObserverForTests(nullptr);
    fs::permissions(folder_ / "managcbstate.pmr", fs::perms::owner_all);
    fs::remove_all(folder_);
  }
  static std::string Old(const std::string& name) { return "old " + name + "\r\n"; }
  // Large enough that a timed kill often lands inside a write.
  static std::string New(const std::string& name) { return std::string(300000, 'n') + name + "\r\n"; }
  std::vector<core::CommitTarget> Targets() const {
    std::vector<core::CommitTarget> targets;
    for (const char* name : kNames) targets.push_back({(folder_ / name).string(), New(name)});
    return targets;
  }
  // "old", "new" or "mixed".
  std::string State() const {
    int old = 0, fresh = 0;
    for (const char* name : kNames) {
      const std::string text = pmtest::ReadFile(folder_ / name);
      old += text == Old(name);
      fresh += text == New(name);
    }
    return old == 3 ? "old" : fresh == 3 ? "new" : "mixed";
  }

  static constexpr const char* kNames[3] = {"cbpos.pmp", "managcbstate.pmr", "pelmorad.cfg"};
  fs::path folder_;
};

TEST_F(SettingsCommitTest, WritesAllAndLeavesNothingBehind) {
  EXPECT_EQ(core::CommitSettingsFiles(folder_.string(), Targets()), -1);
  EXPECT_EQ(State(), "new");
  for (const auto& entry : fs::directory_iterator(folder_)) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(name.ends_with(".pmp") || name.ends_with(".pmr") || name.ends_with(".cfg") || name.ends_with(".lock"))
        << name;
  }
}

TEST_F(SettingsCommitTest, UnwritableTargetChangesNoFile) {
  fs::permissions(folder_ / "managcbstate.pmr", fs::perms::owner_read);
  EXPECT_EQ(core::CommitSettingsFiles(folder_.string(), Targets()), 1);
  EXPECT_EQ(State(), "old");
  EXPECT_FALSE(fs::exists(folder_ / "cbpos.pmp.pmimport"));
  EXPECT_FALSE(fs::exists(folder_ / core::kImportJournalName));
}

// Each file is on the disk before it takes its name, and the folder after the renames.
TEST_F(SettingsCommitTest, EachFileIsOnTheDiskBeforeItTakesItsName) {
  const platform::ScopedPlacementRecord record;
  ASSERT_EQ(core::CommitSettingsFiles(folder_.string(), Targets()), -1);
  const std::vector<platform::PlacementStep> steps = record.Steps();
  for (const char* name : kNames)
    EXPECT_EQ(pmtest::PlacementOf(steps, (folder_ / name).string()), pmtest::kOnDisk) << name;
}

int g_killAt = -1;
void KillAtStep(int step) {
  if (step == g_killAt) raise(SIGKILL);
}

// The child commits; the parent kills it at a step or after a delay, then starts as the program does.
void CommitKilled(const fs::path& folder, const std::vector<core::CommitTarget>& targets, int step, int delayUs) {
  const pid_t child = fork();
  if (child == 0) {
    g_killAt = step;
    core::SetCommitStepObserverForTests(step >= 0 ? KillAtStep : nullptr);
    core::CommitSettingsFiles(folder.string(), targets);
    _exit(0);
  }
  if (delayUs >= 0) {
    usleep(delayUs);
    kill(child, SIGKILL);
  }
  int status = 0;
  waitpid(child, &status, 0);
  core::RecoverSettingsCommit(folder.string());
}

TEST_F(SettingsCommitTest, KilledAnywhereIsAllOldOrAllNewAfterRecovery) {
  const auto targets = Targets();
  // Every step of the commit: the prepared files, the journal, each rename.
  for (int step : {0, 1, 2, 3, 100, 101, 102}) {
    SCOPED_TRACE("step " + std::to_string(step));
    SetUp();
    CommitKilled(folder_, targets, step, -1);
    EXPECT_EQ(State(), step < 3 ? "old" : "new");
    EXPECT_FALSE(fs::exists(folder_ / core::kImportJournalName));
  }
  // And at moments in between, inside the writes.
  for (int delay = 0; delay <= 6000; delay += 150) {
    SCOPED_TRACE("after " + std::to_string(delay) + " us");
    SetUp();
    CommitKilled(folder_, targets, -1, delay);
    EXPECT_NE(State(), "mixed");
  }
}

}  // namespace
