// The plain rules of the main window's unload: the window state, the document and page, the
// minutes of the run and the statistics, and the statistics added under the settings writer's lock.
#include "mainwindow/shell/ClosingRules.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "config/ConfigFiles.h"
#include "core/ConfigStore.h"
#include "core/modConfigWriter.h"
#include "core/modMainStart.h"
#include "support/TestFolders.h"

namespace {

using mainwindow::SettingTexts;
using namespace std::chrono;

TEST(ClosingRules, WindowStateIsStoredOnlyForAShownWindowInItsOwnState) {
  // The window below has 1499.5, -60.5, 9000.4 and 6999.6. Halves go to the even number, so -60.5
  // becomes -60, where rounding away from zero would give -61.
  const SettingTexts rectangle = {{111, "1500"}, {112, "-60"}, {113, "9000"}, {114, "7000"}};
  // Puts slot 110 ahead of the rectangle; the comparison is by order, so the rule must return them
  // in this order.
  auto with = [&](SettingTexts first) {
    first.insert(first.end(), rectangle.begin(), rectangle.end());
    return first;
  };
  struct Case {
    const char* name;
    bool visible, minimised, maximised, fullScreen, switching;
    const char* slot110;
    SettingTexts stored;
  };
  // Slot 110 is stored only when its value changes: a normal window stores "0" over "1" but not
  // over "0". The rectangle has no such test and is stored for each normal window. Full screen
  // wins over maximised, so that row stores nothing.
  const Case cases[] = {
      {"normal, was maximised", true, false, false, false, false, "1", with({{110, "0"}})},
      {"normal again: the rectangle is stored even when unchanged", true, false, false, false, false, "0", rectangle},
      {"maximised: the normal rectangle is kept", true, false, true, false, false, "0", {{110, "1"}}},
      {"maximised again", true, false, true, false, false, "1", {}},
      {"hidden", false, false, false, false, false, "1", {}},
      {"minimised", true, true, false, false, false, "1", {}},
      {"full screen", true, false, false, true, false, "1", {}},
      {"maximised in full screen", true, false, true, true, false, "0", {}},
      {"switching to or from full screen", true, false, false, false, true, "1", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mainwindow::ClosingWindow window{c.visible, c.minimised, c.maximised, c.fullScreen, c.switching,
                                     1499.5,    -60.5,       9000.4,      6999.6};
    EXPECT_EQ(mainwindow::WindowStateToStore(window, c.slot110), c.stored);
  }
}

TEST(ClosingRules, TheDocumentIsKeptUnlessItsLastPageShows) {
  const std::string archive = "/books/Story.cbz", pdf = "/books/Manual.pdf";
  // Forgetting means storing empty texts, which replace an older document. An empty list is
  // different: it leaves both slots as they are.
  const SettingTexts forgotten = {{96, ""}, {97, ""}};
  struct Case {
    const char* name;
    modMainStart::OpenModes openMode;
    // The page numbers on show, in display order; -1 means there is no second page.
    std::array<int16_t, 2> shown;
    SettingTexts stored;
  };
  // The last page is looked for in both places, so 19 with 20 and 20 with 19 both forget the
  // document. It counts in every mode, even with nothing open; otherwise that mode stores nothing.
  const Case cases[] = {
      {"archive, page 5", modMainStart::OpenModes::Archive, {5, -1}, {{96, archive}, {97, "5"}}},
      {"archive, pair 5 and 6", modMainStart::OpenModes::Archive, {5, 6}, {{96, archive}, {97, "5"}}},
      {"archive, the page before the last", modMainStart::OpenModes::Archive, {19, -1}, {{96, archive}, {97, "19"}}},
      {"archive, the last page", modMainStart::OpenModes::Archive, {20, -1}, forgotten},
      {"archive, the last page second in a pair", modMainStart::OpenModes::Archive, {19, 20}, forgotten},
      {"archive, the last page first in a right-to-left pair", modMainStart::OpenModes::Archive, {20, 19}, forgotten},
      {"PDF, page 5", modMainStart::OpenModes::Pdf, {5, -1}, {{96, pdf}, {97, "5"}}},
      {"PDF, the last page", modMainStart::OpenModes::Pdf, {20, -1}, forgotten},
      {"image list", modMainStart::OpenModes::Images, {5, -1}, forgotten},
      {"image list, the last page", modMainStart::OpenModes::Images, {20, -1}, forgotten},
      {"video frames", modMainStart::OpenModes::Video, {5, -1}, forgotten},
      {"nothing open", modMainStart::OpenModes::Nothing, {5, -1}, {}},
      {"nothing open, with the last page", modMainStart::OpenModes::Nothing, {20, -1}, forgotten},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The document has 20 pages. For a pair the first number shown is stored: 5 and 6 give "5".
    EXPECT_EQ(mainwindow::DocumentToStore(c.openMode, 20, c.shown, archive, pdf), c.stored);
  }
}

TEST(ClosingRules, MinutesAreTheBoundariesCrossed) {
  // Whole minutes of the clock are counted, not time elapsed: 10:00:59 to 10:01:01 is 1, and
  // 10:00:30 to 12:30:29 is 150 although a second is missing. A negative difference gives 0.
  // Before 1970 the minute must be rounded down: cutting towards zero would put both ends of the
  // last case in minute 0.
  const system_clock::time_point ten = sys_days{2024y / March / 31} + 10h;
  struct Case {
    const char* name;
    system_clock::time_point start, now;
    int64_t minutes;
  } cases[] = {
      {"across one boundary in two seconds", ten + 59s, ten + 1min + 1s, 1},
      {"59 seconds within one minute", ten, ten + 59s, 0},
      {"exactly a minute", ten, ten + 1min, 1},
      {"two and a half hours", ten + 30s, ten + 150min + 29s, 150},
      {"a clock put back", ten + 5min, ten, 0},
      {"before 1970", sys_days{1969y / December / 31} + 23h + 59min + 59s, sys_days{1970y / January / 1} + 1s, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(modMainStart::MinutesOfRun(c.start, c.now), c.minutes);
  }
}

TEST(ClosingRules, StatisticsAddTheRunToWhatTheFileHolds) {
  mainwindow::SessionCounts counts;
  counts.minutes = 4;
  counts.comicsOpened = 3;
  counts.foldersOpened = 2;
  counts.pdfsOpened = 1000;
  counts.comicsCreated = 1;
  counts.imagesExtracted = 7;
  counts.imagesPrinted = 5;
  struct Case {
    const char* name;
    std::map<int, std::string> file;
    // Slots at or past this number have no line and count as zero: with 84 lines the last is slot
    // 83, so 85, 288 and 289 hold just the run's own counts.
    size_t lineCount;
    SettingTexts stored;
  };
  // Slot 11 starts from one when it holds no positive count, so "abc" and "0" both give 1 + 4 = 5.
  // The other slots start from zero, even for "-4". "1.6" is rounded to 2 before 2 is added.
  // 2147483000 + 1000 would pass the 32-bit limit and stops at 2147483647.
  const Case cases[] = {
      {"values that are no count, and lines past the end",
       {{11, "abc"}, {63, ""}, {66, "0"}, {83, "2147483000"}},
       84,
       {{11, "5"}, {63, "3"}, {66, "2"}, {83, "2147483647"}, {288, "1"}, {289, "7"}, {85, "5"}}},
      {"counts held",
       {{11, "600"}, {63, "12"}, {66, "1"}, {83, "8"}, {288, "2"}, {289, "40"}, {85, "9"}},
       361,
       {{11, "604"}, {63, "15"}, {66, "3"}, {83, "1008"}, {288, "3"}, {289, "47"}, {85, "14"}}},
      {"no minutes held counts one",
       {{11, "0"}, {63, "-4"}, {66, "1.6"}},
       361,
       {{11, "5"}, {63, "3"}, {66, "4"}, {83, "1000"}, {288, "1"}, {289, "7"}, {85, "5"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> lines(c.lineCount);
    // The slot number is the index itself, so a case's slots must lie below its line count.
    for (const auto& [slot, text] : c.file) lines[static_cast<size_t>(slot)] = text;
    EXPECT_EQ(mainwindow::SessionStatistics(lines, counts), c.stored);
  }
}

mainwindow::SessionCounts Opened(int64_t comics, int64_t minutes) {
  mainwindow::SessionCounts counts;
  counts.comicsOpened = comics;
  counts.minutes = minutes;
  return counts;
}

// The store bound to a settings file that another copy changed after this one read it.
struct ClosingStore {
  std::string path = pmtest::FreshFolder("closing") + "/pelmorad.cfg";
  ConfigStore store;
  explicit ClosingStore(const configtest::Slots& onDisk) {
    // The store reads ones here, and the file is then replaced behind its back. The sums therefore
    // show which side was added to: 40 + 2 is 42 from the file, but 1 + 2 would be 3 from memory.
    pmtest::WriteFile(path, configtest::ConfigText({{11, "1"}, {63, "1"}}));
    configtest::Bind(store, path);
    pmtest::WriteFile(path, configtest::ConfigText(onDisk));
  }
};

TEST(ClosingStatistics, AreAddedToTheFileUnderTheWritersLockWithTheOtherChanges) {
  ClosingStore closing({{11, "90"}, {63, "40"}, {96, "/other/copy.cbz"}});
  closing.store.ChangeSetting(97, "3");
  int32_t interval = modConfigWriter::kWriterIntervalMs;
  modConfigWriter::WriterTick(closing.store, interval, {}, mainwindow::StatisticsStep(Opened(2, 5)));

  const std::vector<std::string> file = configtest::FileSlots(closing.path);
  // 90 + 5 minutes and 40 + 2 comics, from the file's values. Slot 96 was not changed in this
  // store, so the other copy's text survives, while slot 97 carries this store's own change.
  EXPECT_EQ(file[11], "95");
  EXPECT_EQ(file[63], "42");
  EXPECT_EQ(file[96], "/other/copy.cbz");
  EXPECT_EQ(file[97], "3");
  // The store takes over the merged sum, and with everything written nothing is left marked as
  // changed.
  EXPECT_EQ(closing.store.Slot(63), "42");
  EXPECT_FALSE(closing.store.ConfigChanged);
}

TEST(ClosingStatistics, AFileThatCannotBeReadKeepsThemAsTheyAre) {
  ClosingStore closing({{63, "40"}});
  // With the file gone there is nothing to add to, so the merge has to fail as a whole.
  ASSERT_EQ(unlink(closing.path.c_str()), 0);
  closing.store.ChangeSetting(97, "3");
  EXPECT_FALSE(closing.store.MergeChanges(mainwindow::StatisticsStep(Opened(2, 5))));
  // The statistics must leave no trace in memory, neither a new value nor a mark, while the
  // earlier change of slot 97 stays marked for a later write.
  EXPECT_EQ(closing.store.Slot(63), "1");
  EXPECT_FALSE(closing.store.ConfigDirty[63]);
  EXPECT_TRUE(closing.store.ConfigDirty[97]);
}

// Two copies built from this code close at the same moment, many times over: every run counts.
TEST(ClosingStatistics, TwoCopiesClosingTogetherBothCount) {
  ClosingStore closing({{11, "1"}, {63, "0"}});
  constexpr int kRounds = 40;
  for (int round = 1; round <= kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    // The pipe is the starting signal: both copies block on reading it until the parent writes.
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    pid_t copies[2];
    for (int k = 0; k < 2; ++k) {
      copies[k] = fork();
      ASSERT_GE(copies[k], 0);
      // Only the parent goes on with the loop. A copy runs the rest of the body and leaves through
      // _exit, so it never forks again.
      if (copies[k] > 0) continue;
      // Without this a copy would hold the writing end open itself, and its read could wait for
      // ever if the parent ended early.
      close(go[1]);
      ConfigStore store;
      // Binding comes before the wait, so only the change and the merge remain to be done after
      // the signal.
      configtest::Bind(store, closing.path);
      char word = 0;
      // Both start together once the word comes.
      if (read(go[0], &word, 1) != 1) _exit(2);
      // Each copy changes a slot of its own, which shows that ordinary changes survive the other's
      // write as well.
      store.ChangeSetting(300 + k, std::to_string(round));
      int32_t interval = modConfigWriter::kWriterIntervalMs;
      modConfigWriter::WriterTick(store, interval, {}, mainwindow::StatisticsStep(Opened(k + 1, 10 * (k + 1))));
      // _exit keeps the copy from returning into the test runner. Status 1 reports changes that
      // were not written, and 2 above a signal that never came.
      _exit(store.ConfigChanged ? 1 : 0);
    }
    close(go[0]);
    // One byte for each copy, as each reads exactly one.
    ASSERT_EQ(write(go[1], "gg", 2), 2);
    close(go[1]);
    for (pid_t copy : copies) {
      int status = 0;
      ASSERT_EQ(waitpid(copy, &status, 0), copy);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const std::vector<std::string> file = configtest::FileSlots(closing.path);
    // The copies add 1 and 2 comics, 10 and 20 minutes, so a round adds 3 and 30: after round 2
    // the slots hold 6 and 61. A lost update would shift all later totals, so these two checks end
    // the test at once.
    ASSERT_EQ(file[63], std::to_string(3 * round));
    ASSERT_EQ(file[11], std::to_string(1 + 30 * round));
    EXPECT_EQ(file[300], std::to_string(round));
    EXPECT_EQ(file[301], std::to_string(round));
  }
}

}  // namespace
