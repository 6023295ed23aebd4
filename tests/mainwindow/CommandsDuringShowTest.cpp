// The menus' and the toolbar's commands, the windows they open and the exit, given while a page is
// being shown (here while its file is extracted, as an outside program's wait lets events run): none
// runs inside the show; each takes effect on screen once the show has ended, in turn with the keys,
// and the exit ends the show first.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/ConfigSlotNames.h"
#include "core/modMainStartState.h"
#include "core/modShortcutKeys.h"
#include "mainwindow/DuringShowFixture.h"
#include "mainwindow/input/MouseRules.h"
#include "manager/frmSearchCb.h"
#include "platform/EndRequest.h"
#include "platform/libraries/TintrelLibrary.h"
#include "platform/toolkit/EventLoop.h"
#include "platform/toolkit/Input.h"
#include "platform/toolkit/KeyCodes.h"
#include "support/OpenModes.h"
#include "support/TestFolders.h"
#include "viewer/ReaderAsks.h"
#include "viewer/modReadAhead.h"
#include "viewer/modViewerState.h"

namespace {

namespace fs = std::filesystem;

constexpr int kDoublePageKey = 'D';
constexpr int kFullScreenKey = 117;  // F6
constexpr int kExitKey = 115;        // F4, with Alt

class CommandsDuringShowTest : public DuringShowTest {};

TEST_F(CommandsDuringShowTest, ASwitchClickedDuringAShowIsOnScreenOnceItEnds) {
  struct Case {
    const char* name;
    std::function<void(NavigationMain&)> click;
    std::function<void(NavigationMain&)> check;
  };
  const Case cases[] = {
      {"Image > Double page: page 2 with its partner", [](NavigationMain& f) { tk::input::Command(f.menuDoublePage); },
       [](NavigationMain& f) {
         EXPECT_TRUE(f.menuDoublePage.Checked());
         EXPECT_EQ(modMainStart::CurrentPage, (std::array<int16_t, 2>{1, 2}));
       }},
      {"the rotation button, which turns on the press: the page turned",
       [](NavigationMain& f) { tk::input::MousePress(f.cmdGirarHorario, tk::vbLeftButton, 0, 5, 5); },
       [](NavigationMain&) {
         EXPECT_EQ(modMainStart::CurrentPage[0], 2);
         EXPECT_EQ(viewer::CurrentPageRotation[0], PageRotation::QuarterClockwise);
       }},
      {"Image > Rotate clockwise: the page turned", [](NavigationMain& f) { tk::input::Command(f.menuGirarHorario); },
       [](NavigationMain&) {
         EXPECT_EQ(modMainStart::CurrentPage[0], 2);
         EXPECT_EQ(viewer::CurrentPageRotation[0], PageRotation::QuarterClockwise);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetSlot(cfg::kDoublePageSlot, "0");
    NavigationMain& form = Open();
    viewer::CurrentPageRotation = {PageRotation::None, PageRotation::None};
    TurnWhile(form, [&] {
      EXPECT_TRUE(viewer::ShowingPage);
      c.click(form);
    });
    RunOut();
    c.check(form);
    EXPECT_FALSE(viewer::AsksWaiting());
  }
}

// The comic manager asked for during a show opens once the show has put its page on screen: its
// modal loop never holds the show.
TEST_F(CommandsDuringShowTest, TheManagerAskedForDuringAShowOpensAfterIt) {
  NavigationMain& form = Open();
  bool opened = false;
  host.OnModal<frmSearchCb>([&](frmSearchCb& manager) {
    opened = true;
    EXPECT_FALSE(viewer::ShowingPage);
    EXPECT_EQ(modMainStart::CurrentPage[0], 2);
    manager.cmdCancelar.SetValue(true);
  });
  TurnWhile(form, [&] { tk::input::Command(form.menuSearch); });
  EXPECT_FALSE(opened);
  RunOut();
  EXPECT_TRUE(opened);
  EXPECT_EQ(ShownPages(), std::vector<int>{2});
}

// The exit, by its menu item, its key or the window's close, ends the show under way first: the
// page it was bringing never comes, the page on screen is the one stored, and the window goes.
TEST_F(CommandsDuringShowTest, TheExitDuringAShowEndsItAndThenTheWindow) {
  struct Case {
    const char* name;
    std::function<void(NavigationMain&)> exit;
  };
  const Case cases[] = {
      {"File > Exit", [](NavigationMain& f) { tk::input::Command(f.MenuSalir); }},
      {"Alt+F4", [](NavigationMain& f) { Press(f, kExitKey, tk::vbAltMask); }},
      {"the window's close", [](NavigationMain& f) { tk::input::Close(f); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NavigationMain& form = Open();
    std::array<int16_t, 2> stored{};
    stores.duringSave = [&] { stored = modMainStart::CurrentPage; };
    TurnWhile(form, [&] {
      c.exit(form);
      EXPECT_TRUE(form.IsLoaded());
    });
    RunOut();
    EXPECT_FALSE(form.IsLoaded());
    EXPECT_EQ(stored, (std::array<int16_t, 2>{1, -1}));
    EXPECT_TRUE(shows.empty());
    stores.duringSave = nullptr;
    shows.clear();
  }
}

// Turns kept during a show go ten pages on at once, without a transition or a page between each:
// the reader is ahead of the screen. In double page each pair is shown, without its transition.
TEST_F(CommandsDuringShowTest, TenTurnsKeptDuringAShowGoTenPagesOnAtOnce) {
  struct Case {
    const char* name;
    bool doublePage;
    std::vector<int> shown;
  };
  const Case cases[] = {{"single pages", false, {2, 12}}, {"pairs", true, {1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetSlot(cfg::kDoublePageSlot, c.doublePage ? "1" : "0");
    NavigationMain& form = Open(30);
    form.menuDoublePage.SetChecked(c.doublePage);
    TurnWhile(form, [&] {
      for (int i = 0; i < 10; ++i) Press(form, tk::vk::kPageDown);
    });
    RunOut();
    EXPECT_EQ(ShownPages(), c.shown);
    // The kept turns' shows, after the first.
    for (size_t i = 1; i < shows.size(); ++i) EXPECT_FALSE(shows[i].transition) << shows[i].first;
    shows.clear();
  }
  SetSlot(cfg::kDoublePageSlot, "0");
}

// Presses of a switch that is its own inverse during a show come to what their count does: an even
// number to nothing, an odd one to a single switch, each waiting press cancelling the one before.
TEST_F(CommandsDuringShowTest, HundredsOfPressesOfASwitchAreOneSwitchOrNone) {
  for (const int presses : {100, 101}) {
    SCOPED_TRACE(presses);
    NavigationMain& form = Open();
    TurnWhile(form, [&] {
      for (int i = 0; i < presses; ++i) Press(form, kFullScreenKey);
      EXPECT_EQ(viewer::AsksWaiting(), presses % 2 == 1);
    });
    RunOut();
    EXPECT_EQ(form.fullScreenSwitches, presses % 2);
    EXPECT_EQ(ShownPages(), std::vector<int>{2});
    shows.clear();
  }
}

// Two runs of a switch that changes more than its own tick, during a show: both are done in turn,
// and the window ends as the same clicks leave it without a show.
TEST_F(CommandsDuringShowTest, ASwitchTwiceDuringAShowEndsAsWithoutOne) {
  // The margins are cropped by the built filter library.
  platform::TintrelLibrary builtTintrel{platform::TintrelLibrary::kFileName, pmtest::FolderOf(TINTREL_BUILT_LIBRARY)};
  const platform::ScopedTintrel useBuiltTintrel{builtTintrel};
  struct Case {
    const char* name;
    std::function<void(NavigationMain&)> before;  // on page 1
    std::function<void(NavigationMain&)> twice;   // on page 2: during its show, or once it is on screen
  };
  const auto twice = []<class Control>(Control frmMain::*control) {
    return [control](NavigationMain& f) {
      tk::input::Command(f.*control);
      tk::input::Command(f.*control);
    };
  };
  const Case cases[] = {
      {"Crop the margins > only to comic files, then Activate crop the margins twice",
       [](NavigationMain& f) { tk::input::Command(f.mnuReduceMarginOnlyCb); }, twice(&frmMain::mnuReduceMargin)},
      {"Activate crop the margins, then the toolbar's margin button twice, the last choice comics only",
       [](NavigationMain& f) {
         tk::input::Command(f.mnuReduceMargin);
         SetSlot(cfg::kLastMarginChoiceSlot, "2");
       },
       twice(&frmMain::CmdReduceMargin)},
      {"Image > Double page twice", [](NavigationMain&) {}, twice(&frmMain::menuDoublePage)},
      {"the double page key twice", [](NavigationMain&) {},
       [](NavigationMain& f) {
         Press(f, kDoublePageKey);
         Press(f, kDoublePageKey);
       }},
      {"the page list twice, widened by the reader",
       [](NavigationMain& f) {
         tk::input::Command(f.menuVerLista);
         f.pct_FP.SetWidth(2 * f.pct_FP.Width());
       },
       twice(&frmMain::menuVerLista)},
  };
  const auto stateOf = [](const NavigationMain& f) {
    const std::array<int16_t, 2>& shown = modMainStart::CurrentPage;
    return "page " + std::to_string(shown[0]) + (shown[1] != -1 ? "-" + std::to_string(shown[1]) : "") +
           ", double page " + std::to_string(f.menuDoublePage.Checked()) + ", margins " +
           std::to_string(f.mnuReduceMargin.Checked()) + std::to_string(f.mnuReduceMarginOnlyCb.Checked()) + " (" +
           Slot(cfg::kReduceMarginSlot) + "), list " + std::to_string(f.pct_FP.Visible()) + " " +
           std::to_string(std::lround(f.pct_FP.Width())) + " wide";
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string without;
    for (const bool duringShow : {false, true}) {
      for (const int slot : {cfg::kReduceMarginSlot, cfg::kDoublePageSlot, cfg::kPageListPanelSlot}) SetSlot(slot, "0");
      NavigationMain& form = Open();
      c.before(form);
      if (duringShow) {
        TurnWhile(form, [&] { c.twice(form); });
      } else {
        tk::input::Command(form.MenuSiguiente);
        RunOut();
        c.twice(form);
      }
      RunOut();
      if (duringShow)
        EXPECT_EQ(stateOf(form), without);
      else
        without = stateOf(form);
      shows.clear();
    }
  }
}

// A key pressed again and again during a show, or held down, is one ask however many times it
// comes: a jump or Escape once, a turn or a command once more each time. It takes out no ask kept
// before it, turns no later key away, and a jump runs its show once.
TEST_F(CommandsDuringShowTest, AKeyPressedAgainAndAgainIsOneAskAndCrowdsOutNothing) {
  const auto times = [](int count, NavigationMain& f, int key) {
    for (int i = 0; i < count; ++i) Press(f, key);
  };
  struct Case {
    const char* name;
    std::function<void(NavigationMain&)> during;
    std::vector<int> shown;
    int switches;
  };
  const Case cases[] = {
      {"Home 400 times, then Page Down",
       [&](NavigationMain& f) {
         times(400, f, tk::vk::kHome);
         Press(f, tk::vk::kPageDown);
       },
       {1, 2},
       0},
      {"End 2000 times, then Page Up",
       [&](NavigationMain& f) {
         times(2000, f, tk::vk::kEnd);
         Press(f, tk::vk::kPageUp);
       },
       {400, 399},
       0},
      {"full screen, then Home 600 times",
       [&](NavigationMain& f) {
         Press(f, kFullScreenKey);
         times(600, f, tk::vk::kHome);
       },
       {1},
       1},
      {"Page Down 300 times, then Page Up",
       [&](NavigationMain& f) {
         times(300, f, tk::vk::kPageDown);
         Press(f, tk::vk::kPageUp);
       },
       // The show under way comes: the turns count from it.
       {2, 301},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NavigationMain& form = Open(400);
    TurnWhile(form, [&] { c.during(form); });
    RunOut();
    EXPECT_EQ(ShownPages(), c.shown);
    EXPECT_EQ(form.fullScreenSwitches, c.switches);
    shows.clear();
  }
}

// A command is asked of the page the keys before it reached, the show under way included: a jump,
// Escape or more turns after it change neither that page nor, for Escape, the command itself. Delete
// removes the page from the list; Shift+Delete deletes its file once the box is answered.
TEST_F(CommandsDuringShowTest, ACommandActsOnThePageTheKeysBeforeItReachedWhateverComesAfterIt) {
  constexpr int kDelete = tk::vk::kDelete;
  const auto pageList = [] {
    std::vector<std::string> names;
    for (int32_t i = 0; i < modMainStart::FileList().ListCount(); ++i) {
      const std::string& path = modMainStart::FileList().List(i);
      names.push_back(path.substr(path.rfind('/') + 1));
    }
    return names;
  };
  const auto without = [](int page) {
    std::vector<std::string> names;
    for (int i = 1; i <= 10; ++i) {
      if (i != page) names.push_back(std::to_string(i) + ".jpg");
    }
    return names;
  };
  struct Case {
    const char* name;
    modMainStart::OpenModes mode;
    std::function<void(NavigationMain&)> during;  // while page 2 decodes
    int removed;                                  // the page that leaves the list
    int16_t ends;                                 // the page shown last
  };
  const auto rowPress = [](NavigationMain& f, int row) {
    tk::input::Reset();
    tk::input::MousePress(f.List_FP, tk::vbLeftButton, 0, 5, (row - 1) * f.List_FP.ItemHeightPixels() + 1);
    tk::input::MouseRelease(f.List_FP, tk::vbLeftButton, 0, 5, (row - 1) * f.List_FP.ItemHeightPixels() + 1);
  };
  const Case cases[] = {
      {"Page Down, Delete, Home", modMainStart::OpenModes::Archive,
       [](NavigationMain& f) {
         for (const int key : {tk::vk::kPageDown, kDelete, tk::vk::kHome}) Press(f, key);
       },
       3, 1},
      {"Page Down, Delete, End", modMainStart::OpenModes::Archive,
       [](NavigationMain& f) {
         for (const int key : {tk::vk::kPageDown, kDelete, tk::vk::kEnd}) Press(f, key);
       },
       3, 9},
      {"Page Down, Delete, Escape", modMainStart::OpenModes::Archive,
       [](NavigationMain& f) {
         for (const int key : {tk::vk::kPageDown, kDelete, tk::vk::kEscape}) Press(f, key);
       },
       3, 3},
      {"Page Down, Delete, a press on the page list's row 6", modMainStart::OpenModes::Archive,
       [&rowPress](NavigationMain& f) {
         Press(f, tk::vk::kPageDown);
         Press(f, kDelete);
         rowPress(f, 6);
       },
       3, 6},
      {"Delete, End: the page on its way", modMainStart::OpenModes::Archive,
       [](NavigationMain& f) {
         Press(f, kDelete);
         Press(f, tk::vk::kEnd);
       },
       2, 9},
      {"Page Down twice, Delete, Page Down, Home", modMainStart::OpenModes::Archive,
       [](NavigationMain& f) {
         for (const int key : {tk::vk::kPageDown, tk::vk::kPageDown, kDelete, tk::vk::kPageDown, tk::vk::kHome})
           Press(f, key);
       },
       4, 1},
      {"pictures: Page Down, Shift+Delete, Home", modMainStart::OpenModes::Images,
       [](NavigationMain& f) {
         Press(f, tk::vk::kPageDown);
         Press(f, kDelete, tk::vbShiftMask);
         Press(f, tk::vk::kHome);
       },
       3, 1},
  };
  modShortcutKeys::BuildShortcutTables();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NavigationMain& form = OpenDocument(c.mode, 10);
    for (tk::Menu* item :
         {&form.MenuSiguiente, &form.MenuAnterior, &form.menuListFPEliminar, &form.menuListFPBorrarDelDisco})
      item->SetEnabled(true);
    showSettled = [this](const HeardShow& show) { shows.push_back(show); };
    form.List_FP.SetHeight(30000);
    form.FP_CargarListBox();
    const std::string folder = modMainStart::FileList().List(0).substr(0, modMainStart::FileList().List(0).rfind('/'));
    host.AnswerMsgBox(tk::vbYes);
    // While page 2 decodes.
    decoders.Hold();
    tk::PostDeferred([&] {
      c.during(form);
      decoders.Release();
    });
    tk::input::Command(form.MenuSiguiente);
    RunOut();
    EXPECT_EQ(pageList(), without(c.removed));
    EXPECT_EQ(modMainStart::CurrentPage[0], c.ends);
    if (c.mode == modMainStart::OpenModes::Images) {
      for (int page = 1; page <= 10; ++page)
        EXPECT_EQ(fs::exists(folder + "/" + std::to_string(page) + ".jpg"), page != c.removed) << page;
    }
    EXPECT_FALSE(viewer::AsksWaiting());
    shows.clear();
  }
}

// A command asked by a press (the rotation button turns on its press; a click on the page runs its
// action) is asked of the page the keys before it reached, as one asked by a key: a jump or Escape
// after it neither drops the turn before it nor stops the show under way.
TEST_F(CommandsDuringShowTest, ACommandByAPressActsOnThePageTheKeysBeforeItReached) {
  const auto savedClick = modMainStart::MouseClickActions;
  const auto savedDouble = modMainStart::MouseDblClickActions;
  modMainStart::MouseClickActions.fill(mainwindow::kActionRotateClockwise);
  modMainStart::MouseDblClickActions.fill(mainwindow::kActionNothing);
  struct Presses {
    const char* name;
    std::function<void(NavigationMain&)> press;
  };
  const Presses presses[] = {
      {"the rotation button",
       [](NavigationMain& f) { tk::input::MousePress(f.cmdGirarHorario, tk::vbLeftButton, 0, 5, 5); }},
      {"a click on the page",
       [](NavigationMain& f) {
         tk::input::Reset();  // never a double click
         tk::input::MousePress(f.ImageVisible, tk::vbLeftButton, 0, 5, 5);
         tk::input::MouseRelease(f.ImageVisible, tk::vbLeftButton, 0, 5, 5);
       }},
  };
  struct After {
    const char* name;
    int key;
    std::vector<int> shown;
    PageRotation onScreen;  // page 3 turned, page 1 as it was
  };
  const After afters[] = {
      {"Home", tk::vk::kHome, {2, 3, 1}, PageRotation::None},
      {"Escape", tk::vk::kEscape, {2, 3}, PageRotation::QuarterClockwise},
  };
  for (const Presses& p : presses) {
    for (const After& a : afters) {
      SCOPED_TRACE(std::string("Page Down, ") + p.name + ", " + a.name);
      NavigationMain& form = Open();
      form.menuGirarHorario.SetEnabled(true);
      viewer::CurrentPageRotation = {PageRotation::None, PageRotation::None};
      TurnWhile(form, [&] {
        Press(form, tk::vk::kPageDown);
        p.press(form);
        Press(form, a.key);
      });
      RunOut();
      EXPECT_EQ(ShownPages(), a.shown);
      EXPECT_EQ(viewer::CurrentPageRotation[0], a.onScreen);
      EXPECT_FALSE(viewer::AsksWaiting());
      shows.clear();
    }
  }
  modMainStart::MouseClickActions = savedClick;
  modMainStart::MouseDblClickActions = savedDouble;
}

// A command that acts on no page (the page list shown or hidden) holds no page: a jump or Escape
// after it replaces the turn before it and stops the show under way at once, as without it, and the
// command is still done.
TEST_F(CommandsDuringShowTest, ACommandOfNoPageLetsAJumpOrEscapeStopTheShow) {
  modShortcutKeys::BuildShortcutTables();
  struct Case {
    const char* name;
    std::function<void(NavigationMain&)> command;
    int after;
    std::vector<int> shown;
  };
  const auto pageListKey = [](NavigationMain& f) { Press(f, 'L'); };
  const auto pageListItem = [](NavigationMain& f) { tk::input::Command(f.menuVerLista); };
  const Case cases[] = {
      {"Page Down, L, Escape", pageListKey, tk::vk::kEscape, {}},
      {"Page Down, L, Home", pageListKey, tk::vk::kHome, {1}},
      {"Page Down, the page list's menu item, Escape", pageListItem, tk::vk::kEscape, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NavigationMain& form = Open();
    form.menuVerLista.SetEnabled(true);
    const bool listShown = form.menuVerLista.Checked();
    TurnWhile(form, [&] {
      Press(form, tk::vk::kPageDown);
      c.command(form);
      Press(form, c.after);
    });
    RunOut();
    EXPECT_EQ(ShownPages(), c.shown);
    EXPECT_NE(form.menuVerLista.Checked(), listShown);
    EXPECT_FALSE(viewer::AsksWaiting());
    shows.clear();
  }
}

// In double page, a press on the page list's row of either page of the pair on its way lets that
// pair come: the show is not stopped to be made again.
TEST_F(CommandsDuringShowTest, APressOnEitherRowOfThePairOnItsWayLetsItCome) {
  SetSlot(cfg::kDoublePageSlot, "1");
  for (const int row : {9, 10}) {
    SCOPED_TRACE(row);
    NavigationMain& form = Open(10);
    form.menuDoublePage.SetChecked(true);
    form.List_FP.SetHeight(30000);
    form.FP_CargarListBox();
    uint64_t stopsBefore = 0, stopsAfter = 0;
    extractors.during = [&] {
      extractors.during = nullptr;
      tk::DoEvents();
      stopsBefore = viewer::ShowsStopped();
      tk::input::Reset();
      tk::input::MousePress(form.List_FP, tk::vbLeftButton, 0, 5, (row - 1) * form.List_FP.ItemHeightPixels() + 1);
      tk::input::MouseRelease(form.List_FP, tk::vbLeftButton, 0, 5, (row - 1) * form.List_FP.ItemHeightPixels() + 1);
      stopsAfter = viewer::ShowsStopped();
    };
    Press(form, tk::vk::kEnd);
    RunOut();
    EXPECT_EQ(stopsAfter, stopsBefore);
    EXPECT_EQ(modMainStart::CurrentPage, (std::array<int16_t, 2>{9, 10}));
    shows.clear();
  }
  SetSlot(cfg::kDoublePageSlot, "0");
}

// Escape pressed again during the show of an ask kept ahead of the first Escape (the switch to
// double pages) stops that show too, though it joins the Escape still waiting.
TEST_F(CommandsDuringShowTest, EscapeAgainDuringTheShowOfAnAskAheadOfTheFirstStopsIt) {
  NavigationMain& form = Open(10);
  bool waited = false, gaveUp = false;
  TurnWhile(form, [&] {
    Press(form, kDoublePageKey);
    Press(form, tk::vk::kEscape);
    extractors.during = [&] {
      extractors.during = nullptr;
      waited = viewer::AsksWaiting();
      Press(form, tk::vk::kEscape);
      gaveUp = platform::GiveUpRequested();
    };
  });
  RunOut();
  EXPECT_TRUE(waited);
  EXPECT_TRUE(gaveUp);
}

}  // namespace
