// What the reader asks while a page is being shown: keys, presses in the page list and wheel notches
// that come while a show waits (here for its page's file, as an outside program's wait lets events
// run) meet the window's input gate, and are done once the show ends, in the order asked, none lost
// and none done twice; a jump makes the show give up its page, and turns kept one behind the other
// show only the page the last one reaches.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/ConfigSlotNames.h"
#include "core/modMainStartState.h"
#include "core/modShortcutKeys.h"
#include "mainwindow/NavigationFixture.h"
#include "mainwindow/input/modEnqueueFromExplorerMainWindow.h"
#include "platform/toolkit/EventLoop.h"
#include "platform/toolkit/Input.h"
#include "platform/toolkit/KeyCodes.h"
#include "support/OpenModes.h"
#include "viewer/ReaderAsks.h"
#include "viewer/modReadAhead.h"
#include "viewer/modViewerState.h"

namespace {

using pmtest::kArchive;

constexpr int kPageUp = 33, kPageDown = 34, kEnd = 35, kHome = 36;
constexpr int kWheelForward = -120;

class AsksDuringShowTest : public NavigationTest {
 protected:
  // Ten pages, page 1 on screen, the page commands on; each show's first page is noted.
  NavigationMain& Open() {
    modShortcutKeys::BuildShortcutTables();
    NavigationMain& form = OpenDocument(kArchive, 10);
    for (tk::Menu* item : {&form.MenuSiguiente, &form.MenuAnterior}) item->SetEnabled(true);
    showSettled = [this](const HeardShow& show) { shown.push_back(show.first); };
    form.MouseWheel = [](int keys, int delta) { mainwindow::HandleMouseWheel(keys, delta); };
    return form;
  }
  static void Press(frmMain& form, int key) { tk::input::KeyDown(form, key, 0); }
  static void Notch(frmMain& form) { tk::input::Wheel(form, 0, kWheelForward); }

  std::vector<int> shown;
};

TEST_F(AsksDuringShowTest, WhatComesWhileAPageIsShownIsDoneAfterItInOrder) {
  struct Case {
    const char* name;
    int extraction;  // during which extraction the reader asks: 1 is the shown page's, 2 the first read ahead
    std::function<void(NavigationMain&)> ask;
    std::vector<int> shows;  // from the show of page 2 on, which a jump gives up
  };
  const Case cases[] = {
      {"five Page Downs go five pages on",
       1,
       [](NavigationMain& f) {
         for (int i = 0; i < 5; ++i) Press(f, kPageDown);
       },
       {2, 7}},
      {"End replaces the turns still waiting and the show; a turn after it goes on from the last page",
       1,
       [](NavigationMain& f) {
         Press(f, kPageDown);
         Press(f, kPageDown);
         Press(f, kEnd);
         Press(f, kPageUp);
       },
       {10, 9}},
      {"Home, then turns from the first page",
       1,
       [](NavigationMain& f) {
         Press(f, kHome);
         Press(f, kPageDown);
         Press(f, kPageDown);
       },
       {1, 3}},
      {"a press in the page list shows its row instead",
       1,
       [](NavigationMain& f) {
         for (int page = 1; page <= 10; ++page) f.List_FP.AddItem(std::to_string(page));
         tk::input::Reset();
         tk::input::MousePress(f.List_FP, tk::vbLeftButton, 0, 5, 7 * f.List_FP.ItemHeightPixels() + 1);
       },
       {8}},
      {"Escape gives the show up; a turn after it goes on from the page on screen",
       1,
       [](NavigationMain& f) {
         Press(f, tk::vk::kEscape);
         Press(f, kPageDown);
       },
       {2}},
      {"wheel notches turn as keys do, each on the page on screen",
       1,
       [](NavigationMain& f) {
         Notch(f);
         Notch(f);
       },
       {2, 3, 4}},
      {"a turn, then a notch that does not turn: the turn's page comes",
       1,
       [this](NavigationMain& f) {
         Press(f, kPageDown);
         SetSlot(cfg::kWheelTurnsSlot, "0");
         Notch(f);
       },
       {2, 3}},
      {"turns past the last page: the last page comes first",
       1,
       [](NavigationMain& f) {
         for (int i = 0; i < 9; ++i) Press(f, kPageDown);
       },
       {2, 10}},
      {"turns back past the first page: the first page comes",
       1,
       [](NavigationMain& f) {
         Press(f, kPageUp);
         Press(f, kPageUp);
       },
       {2, 1}},
      {"a click on the toolbar and a key, in the order they came",
       1,
       [](NavigationMain& f) {
         tk::input::Command(f.cmdAnt);
         Press(f, kPageDown);
         Press(f, kPageDown);
       },
       {2, 3}},
      {"keys while a page read ahead is extracted",
       2,
       [](NavigationMain& f) {
         Press(f, kPageDown);
         Press(f, kPageDown);
       },
       {2, 4}},
  };
  SetSlot(cfg::kWheelEdgeCountSlot, "0");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetSlot(cfg::kWheelTurnsSlot, "1");
    NavigationMain& form = Open();
    int extractions = 0;
    extractors.during = [&] {
      if (++extractions != c.extraction) return;
      tk::DoEvents();
      c.ask(form);
    };
    tk::input::Command(form.MenuSiguiente);
    RunOut();
    EXPECT_GE(extractions, c.extraction);
    EXPECT_EQ(shown, c.shows);
    EXPECT_EQ(modMainStart::CurrentPage[0], c.shows.back());
    EXPECT_FALSE(viewer::AsksWaiting());
    extractors.during = nullptr;
    shown.clear();
  }
}

// The steps past the last page let events run (a rating dialog); a turn asked meanwhile would only
// run them again, so it is not kept.
TEST_F(AsksDuringShowTest, ATurnDuringTheStepsPastTheLastPageIsNotKept) {
  NavigationMain& form = Open();
  modMainStart::CurrentPage = {10, -1};
  int ratings = 0;
  stores.duringRating = [&] {
    if (++ratings == 1) tk::input::Command(form.MenuSiguiente);
  };
  tk::input::Command(form.MenuSiguiente);
  RunOut();
  EXPECT_EQ(ratings, 1);
  EXPECT_FALSE(viewer::AsksWaiting());
}

// A key that comes while asks kept earlier still wait goes behind them, even once the show is over.
TEST_F(AsksDuringShowTest, AKeyAfterTheShowWaitsBehindTheKeysKeptDuringIt) {
  NavigationMain& form = Open();
  extractors.during = [&] {
    extractors.during = nullptr;
    Press(form, kEnd);
  };
  tk::input::Command(form.MenuSiguiente);
  ASSERT_TRUE(viewer::AsksWaiting());
  Press(form, kPageUp);  // the show is over; End has not run yet
  RunOut();
  // End gave up the show of page 2.
  EXPECT_EQ(shown, (std::vector<int>{10, 9}));
}

}  // namespace
