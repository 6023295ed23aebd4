/*
 * Checks the rules that turn stored settings into the main window's start: its box and state,
 * whether it opens in full screen, and how the music strip behaves. The functions take their
 * surroundings as arguments, namely the screen size, a desktop check and a file-exists check, so
 * the tests pass lambdas and need no window or disk. Two of the tests walk a table of named cases,
 * and SCOPED_TRACE puts the case's name into a failure.
 */
#include "mainwindow/shell/StartPlacement.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>

namespace {

using mainwindow::StartPlacement;

// A 1920 x 1080 screen at 15 twips per pixel.
constexpr double kScreenWidth = 28800;
// 15 % of this height is 2430 and of the width above 4320, the smallest size the cases expect.
constexpr int32_t kScreenHeight = 16200;

// What the start hands the desktop check, and that check pulling into the screen's box.
struct KeepInsideCall {
  int32_t left = -1, top = -1, width = -1, height = -1;
  bool called = false;
};

TEST(StartPlacement, SizePositionAndStateFromTheSettings) {
  struct Case {
    const char* name;
    bool maximised;
    std::array<std::string, 4> slots;  // 111 .. 114
    // The slots hold left, top, width, height, but this struct's initialisers run width, height,
    // left, top, maximized.
    StartPlacement expected;
  };
  // A stored size of "0" selects the design size, whereas text that is no number counts as 0 and
  // is raised to the 15 % minimum, so "abc" gives 4320.
  const Case cases[] = {
      {"design size", false, {"300", "200", "0", "0"}, {12720, 8925, 300, 200, false}},
      {"wider and taller than the screen", false, {"0", "0", "40000", "20000"}, {28800, 16200, 0, 0, false}},
      {"10 % becomes 15 %", false, {"0", "0", "2880", "1620"}, {4320, 2430, 0, 0, false}},
      {"exactly 15 % is kept", false, {"0", "0", "4320", "2430"}, {4320, 2430, 0, 0, false}},
      {"no number counts as 0", false, {"0", "0", "abc", ""}, {4320, 2430, 0, 0, false}},
      {"a position that is no number stays at 0, 0", true, {"x", "500", "6000", "5000"}, {6000, 5000, 0, 0, true}},
      {"a position on no monitor is pulled inside",
       true,
       {"-90000", "70000", "6000", "5000"},
       {6000, 5000, 0, 11200, true}},
      {"a normal window is pulled inside too",
       false,
       {"-90000", "70000", "6000", "5000"},
       {6000, 5000, 0, 11200, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KeepInsideCall call;
    // The desktop's box is the screen: a window is pulled in from the left and the bottom.
    auto keepInside = [&call](int32_t left, int32_t top, int32_t width, int32_t height, int32_t& outLeft,
                              int32_t& outTop) {
      call = {left, top, width, height, true};
      outLeft = std::max(left, 0);
      outTop = std::max(top, 0);
      if (outLeft + width > kScreenWidth) outLeft = static_cast<int32_t>(kScreenWidth) - width;
      // A top of 70000 with a height of 5000 ends at 75000, past 16200, so it moves up to 16200 -
      // 5000 = 11200.
      if (outTop + height > kScreenHeight) outTop = kScreenHeight - height;
    };
    const StartPlacement got =
        mainwindow::StartWindowPlacement(c.maximised, c.slots, kScreenWidth, kScreenHeight, keepInside);
    EXPECT_EQ(got.width, c.expected.width);
    EXPECT_EQ(got.height, c.expected.height);
    EXPECT_EQ(got.left, c.expected.left);
    EXPECT_EQ(got.top, c.expected.top);
    EXPECT_EQ(got.maximized, c.expected.maximized);
    // The check gets the stored position and the size just worked out, not the stored size.
    if (call.called) {
      EXPECT_EQ(call.width, static_cast<int32_t>(got.width));
      EXPECT_EQ(call.height, static_cast<int32_t>(got.height));
    }
  }
}

TEST(StartPlacement, FullScreenAtStart) {
  const std::set<std::string> existing = {"/books/a.cbz", "/books/last.cbz"};
  auto exists = [&existing](const std::string& path) { return existing.count(path) != 0; };
  struct Case {
    const char* name;
    bool asked;
    const char* commandLine;
    bool resumeLast;
    const char* lastDocument;
    bool fullScreen;
  };
  // A path on the command line decides alone: when it does not exist the answer is no, even with a
  // last document that could be reopened. The last document counts only if the path is empty and
  // resuming is on.
  const Case cases[] = {
      {"asked, with a path that exists", true, "/books/a.cbz", false, "", true},
      {"asked, without a path", true, "", false, "/books/last.cbz", false},
      {"asked, with a path that is missing", true, "/books/gone.cbz", true, "/books/last.cbz", false},
      {"asked, reopening the last document", true, "", true, "/books/last.cbz", true},
      {"not asked", false, "/books/a.cbz", false, "", false},
      {"not asked, reopening the last document", false, "", true, "/books/last.cbz", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(mainwindow::StartsInFullScreen(c.asked, c.commandLine, c.resumeLast, c.lastDocument, exists),
              c.fullScreen);
  }
}

TEST(StartPlacement, MusicStripModes) {
  using mainwindow::MusicStripMode;
  // "1" and "2" share a mode; the texts outside 1 to 3, the empty one included, mean no strip.
  EXPECT_EQ(mainwindow::MusicStripModeOf("1"), MusicStripMode::AutoHide);
  EXPECT_EQ(mainwindow::MusicStripModeOf("2"), MusicStripMode::AutoHide);
  EXPECT_EQ(mainwindow::MusicStripModeOf("3"), MusicStripMode::Visible);
  EXPECT_EQ(mainwindow::MusicStripModeOf("0"), MusicStripMode::None);
  EXPECT_EQ(mainwindow::MusicStripModeOf(""), MusicStripMode::None);
  EXPECT_EQ(mainwindow::MusicStripModeOf("4"), MusicStripMode::None);
}

}  // namespace
