/*
 * Checks how a ConfigStore shares one settings file with other instances. A store is bound to a
 * file, takes changes in memory through ChangeSetting, which marks the slot, and brings only
 * marked slots into the file with MergeChanges, while WriteAll writes the whole store. The tests
 * use two stores, or a lock held by hand, to play the other instance. A write that fails must keep
 * the marks, since they are what the next merge works from.
 */
#include "core/ConfigStore.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "config/ConfigFiles.h"
#include "language/CLanguage.h"
#include "language/LanguageMenu.h"
#include "platform/FileLock.h"
#include "platform/Files.h"
#include "support/TestFolders.h"

namespace {

using configtest::Bind;
using configtest::ConfigText;
using configtest::FileSlots;
using configtest::LineCount;

// Each call uses a new folder, so tests share neither the file nor the lock file that lies beside
// it.
std::string NewConfigFile(const configtest::Slots& slots, int lineCount = kConfigSlots) {
  const std::string path = pmtest::FreshFolder() + "/pelmorad.cfg";
  pmtest::WriteFile(path, ConfigText(slots, lineCount));
  return path;
}

bool AnyMarked(const ConfigStore& store) {
  return std::find(store.ConfigDirty.begin(), store.ConfigDirty.end(), true) != store.ConfigDirty.end();
}

// Makes atomic writes fail at their rename for one test.
struct RenameFails {
  // The switch outlives the test that sets it. Turning it off in the destructor also covers a test
  // that leaves its scope early through a failed ASSERT.
  RenameFails() { platform::SetAtomicRenameFailsForTests(true); }
  ~RenameFails() { platform::SetAtomicRenameFailsForTests(false); }
};

// Both stores read the file before either writes, so `second` still holds "old five" when it
// merges. Slot 5 must come out as "first" all the same, which shows that a merge does not write
// back unmarked slots from memory.
TEST(ConfigStore, TwoInstancesKeepEachOthersChanges) {
  const std::string path = NewConfigFile({{5, "old five"}, {6, "old six"}, {7, "seven"}});
  ConfigStore first, second;
  Bind(first, path);
  Bind(second, path);

  first.ChangeSetting(5, "first");
  second.ChangeSetting(6, "second");
  EXPECT_TRUE(first.MergeChanges());
  EXPECT_TRUE(second.MergeChanges());

  const std::vector<std::string> file = FileSlots(path);
  EXPECT_EQ(file[5], "first");
  EXPECT_EQ(file[6], "second");
  EXPECT_EQ(file[7], "seven");
  EXPECT_FALSE(first.ConfigChanged || second.ConfigChanged);
  EXPECT_FALSE(AnyMarked(first) || AnyMarked(second));
}

// With 200 lines, slot 199 is the last one filled and the rest read as empty; with 400, slot 360
// is the last one kept and 39 lines are dropped. Writing brings either file to 361 lines.
TEST(ConfigStore, FilesOfOtherLengthsComeBackWith361Lines) {
  for (int lineCount : {0, 200, 400}) {
    SCOPED_TRACE(lineCount);
    configtest::Slots slots;
    for (int i = 0; i < lineCount; ++i) slots[i] = "v" + std::to_string(i);
    const std::string path = NewConfigFile(slots, lineCount);
    ConfigStore store;
    Bind(store, path);
    EXPECT_EQ(store.Config.size(), static_cast<size_t>(kConfigSlots));
    EXPECT_EQ(store.Config[360], lineCount > 360 ? "v360" : "");
    EXPECT_EQ(store.Config[199], lineCount > 199 ? "v199" : "");
    EXPECT_TRUE(store.WriteAll());
    EXPECT_EQ(LineCount(path), kConfigSlots);
    EXPECT_EQ(FileSlots(path), store.Config);
  }
}

// A slot is one line of the file, so a raw break in slot 12 would push "thirteen" down to slot 14
// or beyond. Each break character becomes one space.
TEST(ConfigStore, LineBreakInASlotShiftsNoOtherSlot) {
  const std::string path = NewConfigFile({{13, "thirteen"}});
  ConfigStore store;
  Bind(store, path);
  store.ChangeSetting(12, "/comics/a\nb\r.cbz");
  ASSERT_TRUE(store.MergeChanges());
  EXPECT_EQ(LineCount(path), kConfigSlots);
  const std::vector<std::string> file = FileSlots(path);
  EXPECT_EQ(file[12], "/comics/a b .cbz");
  EXPECT_EQ(file[13], "thirteen");
  // The store takes over the cleaned text too, so memory and file agree after the merge.
  EXPECT_EQ(store.Config[12], file[12]);
}

// Replacing a file by rename needs write permission on the folder, not on the file, so mode 0444
// alone would not stop such a write; the store itself has to refuse.
TEST(ConfigStore, ReadOnlyFileTakesNoWrite) {
  const std::string path = NewConfigFile({{5, "kept"}});
  chmod(path.c_str(), 0444);
  const std::string before = pmtest::ReadFile(path);
  ConfigStore store;
  Bind(store, path);
  EXPECT_EQ(store.Config[5], "kept");
  store.ChangeSetting(5, "changed");

  EXPECT_FALSE(store.MergeChanges());
  EXPECT_FALSE(store.WriteAll());
  EXPECT_EQ(pmtest::ReadFile(path), before);
  EXPECT_TRUE(store.ConfigChanged);
  EXPECT_TRUE(store.ConfigDirty[5]);
}

TEST(ConfigStore, FailedRenameLeavesThePreviousFileAndTheMarks) {
  const std::string path = NewConfigFile({{5, "before"}});
  const std::string before = pmtest::ReadFile(path);
  ConfigStore store;
  Bind(store, path);
  store.ChangeSetting(5, "after");
  {
    // The inner block ends the failure before the last merge, which has to succeed with the marks
    // that the failed writes left.
    RenameFails crash;
    EXPECT_FALSE(store.MergeChanges());
    EXPECT_FALSE(store.WriteAll());
  }
  EXPECT_EQ(pmtest::ReadFile(path), before);
  EXPECT_TRUE(store.ConfigChanged);
  EXPECT_TRUE(store.ConfigDirty[5]);

  // The left-over temporary file does not stand in the way of the next merge.
  EXPECT_TRUE(store.MergeChanges());
  EXPECT_EQ(FileSlots(path)[5], "after");
  EXPECT_FALSE(store.ConfigChanged);
}

TEST(ConfigStore, MergeWaitsForAnotherInstancesLock) {
  const std::string path = NewConfigFile({});
  ConfigStore store;
  Bind(store, path);
  // No waiting: a lock held elsewhere makes the merge give up at once, so the test does not stall.
  store.LockWaitMs = 0;
  store.ChangeSetting(9, "nine");

  platform::FileLock other;
  ASSERT_EQ(other.Acquire(path + ".lock", 0), platform::FileLock::Result::Locked);
  EXPECT_FALSE(store.MergeChanges());
  EXPECT_EQ(FileSlots(path)[9], "");
  EXPECT_TRUE(store.ConfigDirty[9]);

  other.Release();
  EXPECT_TRUE(store.MergeChanges());
  EXPECT_EQ(FileSlots(path)[9], "nine");
}

// Both ends of a range belong to it, so slot 22 lies just outside 12 to 21 and keeps "outside"
// although the file has newer text. Slot 14 lies inside but is marked, so the file does not
// overwrite it.
TEST(ConfigStore, RefreshTakesTheGroupsFromTheFileButKeepsUnwrittenChanges) {
  const std::string path = NewConfigFile({{12, "a"}, {13, "b"}, {14, "c"}, {22, "outside"}, {345, "k"}});
  ConfigStore mine, other;
  Bind(mine, path);
  Bind(other, path);
  other.ChangeSetting(12, "other's newest");
  other.ChangeSetting(22, "other's outside");
  other.ChangeSetting(345, "other's eleventh");
  ASSERT_TRUE(other.MergeChanges());
  mine.ChangeSetting(14, "mine, unwritten");

  EXPECT_TRUE(mine.RefreshSlots({{12, 21}, {345, 354}}));
  EXPECT_EQ(mine.Config[12], "other's newest");
  EXPECT_EQ(mine.Config[13], "b");
  EXPECT_EQ(mine.Config[14], "mine, unwritten");
  EXPECT_EQ(mine.Config[22], "outside");
  EXPECT_EQ(mine.Config[345], "other's eleventh");

  // A reversed range is refused, and so is one that ends at 361, one past the last slot.
  EXPECT_FALSE(mine.RefreshSlots(20, 12));
  EXPECT_FALSE(mine.RefreshSlots(0, kConfigSlots));
}

// The read waits for another instance's merge; one that keeps the lock leaves the store as it was.
TEST(ConfigStore, RefreshReadsUnderTheLock) {
  const std::string path = NewConfigFile({{44, "/file.cbz"}});
  ConfigStore store;
  Bind(store, path);
  // Assigned directly and not through ChangeSetting, so the slot stays unmarked and the refresh
  // may replace it.
  store.Config[44] = "";  // as this copy read it before another copy's change
  store.LockWaitMs = 0;
  platform::FileLock other;
  ASSERT_EQ(other.Acquire(path + ".lock", 0), platform::FileLock::Result::Locked);
  EXPECT_FALSE(store.RefreshSlots(44, 61));
  EXPECT_EQ(store.Config[44], "");
  other.Release();
  EXPECT_TRUE(store.RefreshSlots(44, 61));
  EXPECT_EQ(store.Config[44], "/file.cbz");
}

TEST(ConfigStore, ChangeProtocolAndOutOfRangeSlots) {
  ConfigStore store;
  store.ChangeSetting(-1, "x");
  store.ChangeSetting(kConfigSlots, "x");
  EXPECT_FALSE(store.ConfigChanged);
  store.ChangeSetting(360, "last");
  EXPECT_EQ(store.Config[360], "last");
  EXPECT_TRUE(store.ConfigDirty[360]);
  EXPECT_TRUE(store.ConfigChanged);
}

// ChangeLanguage has to go through the marking of slot 1, otherwise the merge would have nothing
// to write and the file would keep "5".
TEST(ConfigStore, LanguageChangeReachesSlot1) {
  const std::string path = NewConfigFile({{1, "5"}});
  ConfigStore store;
  Bind(store, path);
  CLanguage catalogue;
  catalogue.Init();

  language::ChangeLanguage(catalogue, 0, store);
  ASSERT_TRUE(store.MergeChanges());
  EXPECT_EQ(FileSlots(path)[1], "0");
}

}  // namespace
