// A folder another start hands over while a folder of pictures or a comic is open replaces the page
// list: once the image queue shows it, its own first picture is on screen (or the picture handed over,
// for a picture), and the page list holds its rows, whatever page the open document was on, however
// the reader got there, and whatever the length of either list.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/modEnqueueFromExplorerReceiver.h"
#include "app/modMainStartOpen.h"
#include "core/modMainStartState.h"
#include "core/modShortcutKeys.h"
#include "mainwindow/MainWindowEngineFixture.h"
#include "platform/instance/StartIdentity.h"
#include "platform/toolkit/Input.h"
#include "platform/toolkit/KeyCodes.h"
#include "support/KeptAsks.h"
#include "support/TestFolders.h"
#include "ui/modEnqueueFromExplorer.h"
#include "viewer/PageFileWatch.h"

namespace {

namespace fs = std::filesystem;

class FolderHandedOverTest : public pagetest::RealOpenersTest {
 protected:
  FolderHandedOverTest() {
    modShortcutKeys::BuildShortcutTables();
    window.refillForReal = true;
    main.List_FP.SetHeight(30000);
  }

  // A folder of `count` pictures "<tag>1.png" ..., picture i `height` + i pixels tall: a picture on
  // screen tells which folder it came from.
  std::string Pictures(const std::string& tag, int count, int height) const {
    const std::string path = folder + "/" + tag + std::to_string(count);
    fs::create_directories(path);
    for (int i = 1; i <= count; ++i)
      EXPECT_TRUE(
          pmtest::WriteFile(path + "/" + tag + std::to_string(i) + ".png", pagetest::PageBytes(10, height + i, tag)));
    return path;
  }
  // A comic of five pages "c1.jpg" ..., page i 30 + i pixels tall.
  std::string Comic() {
    std::vector<std::pair<std::string, std::string>> entries;
    for (int i = 1; i <= 5; ++i) {
      entries.emplace_back("c" + std::to_string(i) + ".jpg", "stored");
      extractors.heights[entries.back().first] = 30 + i;
    }
    return ZipArchive(folder + "/c.cbz", entries);
  }
  // Another copy, begun after this one and the copies before it, hands `path` over, as the listener
  // passes it to the window.
  void HandOver(const std::string& path) {
    ++copies;
    modEnqueueFromExplorer::PassToWindow(path, {platform::OwnStart().began + copies, copies},
                                         app::ReceivePathFromInstance);
  }
  int RowY(int row) const { return (row - 1) * main.List_FP.ItemHeightPixels() + 1; }
  // The page-list panel's rows.
  std::vector<std::string> PanelRows() const {
    std::vector<std::string> rows;
    for (int i = 0; i < main.List_FP.ListCount(); ++i) rows.push_back(main.List_FP.List(i));
    return rows;
  }

  pagetest::FakeExtractors extractors;
  platform::InstanceId copies = 0;
};

TEST_F(FolderHandedOverTest, AFolderHandedOverShowsItsOwnFirstPictureAndRows) {
  const std::string fA = Pictures("a", 5, 10), fB = Pictures("b", 5, 20), fBShort = Pictures("b", 2, 20);
  const std::string comic = Comic();
  // The open document brought to page 4 by the reader.
  const auto pageDownThrice = [this] {
    for (int i = 0; i < 3; ++i) tk::input::KeyDown(main, tk::vk::kPageDown, 0);
  };
  const auto rowFourClicked = [this] {
    tk::input::Reset();  // never a double click
    tk::input::MousePress(main.List_FP, tk::vbLeftButton, 0, 5, RowY(4));
    tk::input::MouseRelease(main.List_FP, tk::vbLeftButton, 0, 5, RowY(4));
  };
  struct Case {
    const char* name;
    const std::string& open;
    std::function<void()> toPageFour;
    bool whileMenuOpen;  // handed over while the page list's pop-up is open on row 4
    std::string handed;
    const std::string& listed;  // the folder that becomes the page list
    int16_t page;               // the page of it shown
  };
  const Case cases[] = {
      {"fB of five, fA at page 4 by Page Down", fA, pageDownThrice, false, fB, fB, 1},
      {"fB of two, fA at page 4 by Page Down", fA, pageDownThrice, false, fBShort, fBShort, 1},
      {"fB of five, fA at page 4 by a click on its row", fA, rowFourClicked, false, fB, fB, 1},
      {"fB of two, fA at page 4 by a click on its row", fA, rowFourClicked, false, fBShort, fBShort, 1},
      {"fB of five, while the menu is open", fA, pageDownThrice, true, fB, fB, 1},
      {"fB of two, while the menu is open", fA, pageDownThrice, true, fBShort, fBShort, 1},
      {"a picture of fB, fA at page 4", fA, pageDownThrice, false, fB + "/b2.png", fB, 2},
      {"fB of five, a comic at page 4", comic, pageDownThrice, false, fB, fB, 1},
      {"fB of two, a comic at page 4", comic, pageDownThrice, false, fBShort, fBShort, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    app::OpenPath(c.open, false, false, modMainStart::kLastPath, 1, false);
    RunOut();
    c.toPageFour();
    RunOut();
    ASSERT_EQ(modMainStart::CurrentPage, (std::array<int16_t, 2>{4, -1}));
    bool menuOpened = false;
    if (c.whileMenuOpen) {
      host.OnPopup([&](tk::Menu&) {
        menuOpened = true;
        HandOver(c.handed);
        return nullptr;
      });
      tk::input::Reset();
      tk::input::MousePress(main.List_FP, tk::vbRightButton, 0, 5, RowY(4));
    } else {
      HandOver(c.handed);
    }
    // The folder waits for the image queue's tick.
    pmtest::DoKeptAsks();
    app::timerVerImagEncoladas_Timer();
    RunOut();
    EXPECT_EQ(menuOpened, c.whileMenuOpen);
    const int count = c.listed == fBShort ? 2 : 5;
    std::vector<std::string> rows;
    for (int i = 1; i <= count; ++i) rows.push_back(std::to_string(i) + ": b" + std::to_string(i));
    ASSERT_EQ(modMainStart::FileList().ListCount(), count);
    EXPECT_EQ(modMainStart::FileList().List(0), c.listed + "/b1.png");
    EXPECT_EQ(modMainStart::CurrentPage, (std::array<int16_t, 2>{c.page, -1}));
    EXPECT_EQ(ShownHeight(), 20 + c.page);
    const std::string caption =
        "b" + std::to_string(c.page) + ".png  " + std::to_string(c.page) + "/" + std::to_string(count) + " (";
    EXPECT_NE(main.Caption().find(caption), std::string::npos) << main.Caption();
    EXPECT_EQ(PanelRows(), rows);
    EXPECT_TRUE(host.MsgBoxes().empty());
  }
}

// Until the image queue shows the folder handed over, the cache still holds the pages of the list it
// replaced: the watch over rewritten pages must not take the new list's files for theirs.
TEST_F(FolderHandedOverTest, TheWatchOverRewrittenPagesLeavesAFolderWaitingForTheQueue) {
  const std::string fA = Pictures("a", 5, 10), fB = Pictures("b", 5, 20);
  for (int i = 1; i <= 5; ++i) {
    const std::string picture = fB + "/b" + std::to_string(i) + ".png";
    fs::last_write_time(picture, fs::last_write_time(picture) + std::chrono::hours(1));
  }
  app::OpenPath(fA, false, false, modMainStart::kLastPath, 1, false);
  RunOut();
  for (int i = 0; i < 3; ++i) tk::input::KeyDown(main, tk::vk::kPageDown, 0);
  RunOut();
  ASSERT_EQ(modMainStart::CurrentPage, (std::array<int16_t, 2>{4, -1}));
  HandOver(fB);
  pmtest::DoKeptAsks();
  viewer::ReloadRewrittenPages();
  RunOut();
  EXPECT_EQ(ShownHeight(), 10 + 4);
  EXPECT_EQ(main.Caption().find("b4.png"), std::string::npos) << main.Caption();
  app::timerVerImagEncoladas_Timer();
  RunOut();
  EXPECT_EQ(modMainStart::CurrentPage, (std::array<int16_t, 2>{1, -1}));
  EXPECT_EQ(ShownHeight(), 20 + 1);
}

// A folder opened at once over the open document (dropped, or from the recent list) waits for no
// image queue: a file of no kind dropped or handed over later brings its box, and the reader stays on
// the page he turned to.
TEST_F(FolderHandedOverTest, AFolderShownAtOnceIsNotStartedOverByALaterFileOfNoKind) {
  const std::string fA = Pictures("a", 5, 10), fB = Pictures("b", 5, 20), comic = Comic();
  const std::string notes = folder + "/notes.txt";
  ASSERT_TRUE(pmtest::WriteFile(notes, "no pages"));
  struct Case {
    const char* name;
    const std::string& open;
    std::function<void()> noKind;
  };
  const Case cases[] = {
      {"over a folder, a text dropped", fA, [&] { tk::input::Drop(main, {notes}, tk::vbLeftButton, 0, 5, 5); }},
      {"over a folder, a text handed over", fA, [&] { HandOver(notes); }},
      {"over a comic, a text dropped", comic, [&] { tk::input::Drop(main, {notes}, tk::vbLeftButton, 0, 5, 5); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    app::OpenPath(c.open, false, false, modMainStart::kLastPath, 1, false);
    RunOut();
    tk::input::Drop(main, {fB}, tk::vbLeftButton, 0, 5, 5);
    RunOut();
    ASSERT_EQ(modMainStart::FileList().List(0), fB + "/b1.png");
    for (int i = 0; i < 2; ++i) tk::input::KeyDown(main, tk::vk::kPageDown, 0);
    RunOut();
    ASSERT_EQ(modMainStart::CurrentPage, (std::array<int16_t, 2>{3, -1}));
    host.AnswerMsgBox(tk::vbOK);
    const size_t boxes = host.MsgBoxes().size();
    c.noKind();
    pmtest::DoKeptAsks();
    app::timerVerImagEncoladas_Timer();
    RunOut();
    EXPECT_EQ(host.MsgBoxes().size(), boxes + 1);
    EXPECT_EQ(modMainStart::CurrentPage, (std::array<int16_t, 2>{3, -1}));
    EXPECT_EQ(ShownHeight(), 23);
  }
}

}  // namespace
