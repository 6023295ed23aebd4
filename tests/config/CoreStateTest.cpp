/*
 * Checks the global state kept in modMainStart: what a reset puts back, how long a page is shown,
 * and how the in-memory file list handles positions. The tests write to shared globals directly,
 * so they end with a reset to keep values out of later tests.
 */
#include "core/modMainStartState.h"

#include <vector>

#include <gtest/gtest.h>

#include "core/modMainStart.h"

namespace {

using namespace modMainStart;

TEST(CoreState, ResetRestoresTheStartValues) {
  ResetCoreState();
  EXPECT_EQ(OpenMode, modMainStart::OpenModes::Nothing);
  EXPECT_DOUBLE_EQ(SmoothScrollDivisor, 2.9);
  EXPECT_EQ(PageShowTimes.size(), 1u);

  // Each value set here differs from its start value, so a field the reset forgot shows up below.
  OpenMode = modMainStart::OpenModes::Archive;
  WorkerMode = true;
  PresentationFlags = {true, true};
  PresentationRunning[1] = true;
  TempFolder = "/tmp/PMTEMP1/";
  AppConfig.ChangeSetting(3, "x");
  FileList().AddItem("page.jpg", -1);
  FileList().SetTag("/comics/a.cbz");

  ResetCoreState();
  EXPECT_EQ(OpenMode, modMainStart::OpenModes::Nothing);
  EXPECT_FALSE(WorkerMode);
  EXPECT_EQ(PresentationFlags, (std::array<bool, 2>{false, false}));
  EXPECT_EQ(PresentationRunning, (std::array<bool, 2>{false, false}));
  EXPECT_EQ(TempFolder, "");
  EXPECT_EQ(AppConfig.Config[3], "");
  EXPECT_FALSE(AppConfig.ConfigChanged);
  EXPECT_EQ(FileList().ListCount(), 0);
  EXPECT_EQ(FileList().Tag(), "");
}

TEST(CoreState, APageStaysForItsOwnTimeElsePage1sElseTwoSeconds) {
  struct Case {
    const char* name;
    std::vector<double> times;
    int32_t page;
    double expected;
  } cases[] = {
      {"its own time", {0, 3, 4, 5}, 2, 4},
      {"the last page", {0, 3, 4, 5}, 3, 5},
      {"past the table (a queued image): page 1's", {0, 3, 4}, 5, 3},
      {"no page: page 1's", {0, 3, 4}, 0, 3},
      {"only index 0: the default", {0}, 1, 2},
      {"an empty table: the default", {}, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PageShowTimes = c.times;
    EXPECT_DOUBLE_EQ(PageShowTime(c.page), c.expected);
  }
  // Puts back the one-entry table that the last case left empty.
  ResetCoreState();
}

TEST(CoreState, FileListInMemoryInsertsAndRemoves) {
  ResetCoreState();
  IFileList& list = FileList();
  list.AddItem("b", -1);
  list.AddItem("c", -1);
  list.AddItem("a", 0);
  // Index 7 is past the three items, so the removal must change nothing.
  list.RemoveItem(7);
  ASSERT_EQ(list.ListCount(), 3);
  EXPECT_EQ(list.List(0), "a");
  EXPECT_EQ(list.List(2), "c");
  // Reading one past the end gives an empty string.
  EXPECT_EQ(list.List(3), "");
  list.RemoveItem(1);
  // With "b" gone from the middle, "c" moves from index 2 to 1.
  EXPECT_EQ(list.List(1), "c");
  ResetCoreState();
}

}  // namespace
