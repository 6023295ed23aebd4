// Keys the reader presses while a comic's first page is on its way, opened by the program's own
// opener: kept behind the first show, they end on the page the same keys reach once the page is on
// screen, turns back past pages never shown included; Home, a jump to that very page, lets it come,
// and shows page 1 when the comic opened at a later page.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/modMainStartState.h"
#include "core/modShortcutKeys.h"
#include "mainwindow/MainWindowEngineFixture.h"
#include "platform/toolkit/Buttons.h"
#include "platform/toolkit/Input.h"
#include "platform/toolkit/KeyCodes.h"
#include "viewer/modViewerState.h"

namespace {

class TurnsBehindFirstPageTest : public pagetest::RealOpenersTest {
 protected:
  TurnsBehindFirstPageTest() { modShortcutKeys::BuildShortcutTables(); }

  // A comic of ten pages.
  std::string Comic() {
    std::vector<std::pair<std::string, std::string>> entries;
    for (int i = 1; i <= 10; ++i) {
      entries.emplace_back("p" + std::to_string(i) + ".jpg", "stored");
      extractors.heights[entries.back().first] = 10 + i;
    }
    return ZipArchive(folder + "/t.cbz", entries);
  }
  void Open(const std::string& comic, int16_t startPage) {
    app::OpenPath(comic, true, false, modMainStart::kLastPath, startPage, false);
    RunOut();
  }
  // One input of the reader, played as the display delivers it.
  using Input = std::function<void(frmMain&)>;
  static Input Key(int key) {
    return [key](frmMain& form) { tk::input::KeyDown(form, key, 0); };
  }
  // A click on a toolbar button: the press, the release, then the command.
  static Input Click(tk::CommandButton frmMain::*button) {
    return [button](frmMain& form) {
      tk::input::Reset();
      tk::input::MousePress(form.*button, tk::vbLeftButton, 0, 2, 2);
      tk::input::MouseRelease(form.*button, tk::vbLeftButton, 0, 2, 2);
      tk::input::Command(form.*button);
    };
  }

  pagetest::FakeExtractors extractors;
};

TEST_F(TurnsBehindFirstPageTest, KeysKeptBehindTheFirstPageEndWhereTheSameKeysEndOnScreen) {
  const Input down = Key(tk::vk::kPageDown), up = Key(tk::vk::kPageUp);
  const Input home = Key(tk::vk::kHome), end = Key(tk::vk::kEnd);
  const Input next = Click(&frmMain::cmdSig), back = Click(&frmMain::cmdAnt);
  struct Case {
    const char* name;
    std::vector<Input> inputs;
    int16_t page;
    int16_t startPage = 1;  // the page the comic opens at (a saved reading position)
  };
  const Case cases[] = {
      {"Page Down x3, Page Up", {down, down, down, up}, 3},
      {"Page Down x5, Page Up x2", {down, down, down, down, down, up, up}, 4},
      {"Page Down, Page Up, Page Down", {down, up, down}, 2},
      {"Page Down, Page Up x2, Page Down", {down, up, up, down}, 2},
      {"Page Up, Page Down x2", {up, down, down}, 3},
      {"Page Down x2, Page Up x3, Page Down x3", {down, down, up, up, up, down, down, down}, 4},
      {"Page Down x3", {down, down, down}, 4},
      {"the toolbar's next x3, back", {next, next, next, back}, 3},
      {"Home", {home}, 1},
      {"Home, Page Down", {home, down}, 2},
      {"Page Down x2, Home, Page Down", {down, down, home, down}, 2},
      {"End, Home", {end, home}, 1},
      {"End, Page Up", {end, up}, 9},
      {"opened at page 5: Home", {home}, 1, 5},
      {"opened at page 5: Home, Page Down", {home, down}, 2, 5},
      {"opened at page 5: Page Up", {up}, 4, 5},
  };
  const std::string comic = Comic();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // On screen: each input once the page before it is shown.
    Open(comic, c.startPage);
    for (const Input& input : c.inputs) {
      input(main);
      RunOut();
    }
    const int16_t onScreen = modMainStart::CurrentPage[0];
    const std::string caption = main.Caption();
    // Kept: every input while page 1's file is extracted.
    bool keptDuringShow = false;
    extractors.during = [&] {
      extractors.during = nullptr;
      tk::DoEvents();
      keptDuringShow = viewer::ShowingPage;
      for (const Input& input : c.inputs) input(main);
    };
    Open(comic, c.startPage);
    EXPECT_TRUE(keptDuringShow);
    EXPECT_EQ(modMainStart::CurrentPage[0], onScreen);
    EXPECT_EQ(main.Caption(), caption);
    EXPECT_EQ(onScreen, c.page);
  }
}

}  // namespace
