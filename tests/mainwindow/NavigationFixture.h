#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/OpenerHooks.h"
#include "mainwindow/MainWindowFixture.h"
#include "platform/Clock.h"
#include "platform/toolkit/Buttons.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/TestHost.h"
#include "platform/toolkit/TextBox.h"
#include "support/ScopedPathOpener.h"
#include "support/WatchedShowPage.h"

// The main window with full screen recorded: the switch only flips the state.
class NavigationMain : public frmMain {
 public:
  int fullScreenSwitches = 0;
  void menuFullScreen_Click() override {
    ++fullScreenSwitches;
    m_bFullScreen = !m_bFullScreen;
  }
};

// The comic manager's reading position and rating step, recorded into a log. The rating step
// may run something while it is open (as its dialog dispatches events) and may fail.
struct RecordingStores : core::OpenerHooks {
  std::vector<std::string>* log = nullptr;
  std::function<void()> duringRating;
  bool ratingFails = false;
  void SavePagePosition() override { log->push_back("SavePagePosition"); }
  void CheckAskRating() override;
};

// The page commands on a shown main window (no display needed) with ShowPage, OpenPath, the
// comic stores and the hidden focus box recorded in one log, a fake clock and a test host. The
// recorded ShowPage shows the page alone, as the engine would.
class NavigationTest : public MainWindowTest {
 protected:
  NavigationTest();

  // The window shown, `pages` pages open in the mode; nothing recorded yet.
  NavigationMain& OpenDocument(modMainStart::OpenModes openMode, int pages) {
    return OpenDocumentIn<NavigationMain>(openMode, pages);
  }
  // The same with a main window of class Main.
  template <class Main>
  Main& OpenDocumentIn(modMainStart::OpenModes openMode, int pages) {
    DestroyWindows();
    Main& form = MakeMain<Main>();
    OpenDocumentInto(form, openMode, pages);
    return form;
  }
  void OpenDocumentInto(NavigationMain& form, modMainStart::OpenModes openMode, int pages);
  // The log so far, joined by ", ", and emptied.
  std::string TakeLog();
  // Moves the keyboard focus away from the hidden focus box, so the next hand-back shows.
  void FocusElsewhere();
  // Keys typed into a box as the edit widget takes them: each one the box's handlers keep
  // replaces the selection, up to the box's length limit.
  static void Type(tk::TextBox& box, const std::string& keys);
  // A click on a button as the display delivers it: the press takes the focus, then it clicks.
  static void Click(tk::CommandButton& button);

  std::vector<std::string> log;
  NavigationMain* window = nullptr;
  RecordingStores stores;
  core::ScopedOpenerHooks storesInstalled{stores};
  pmtest::ScopedShowPage showsInstalled;
  pmtest::ScopedPathOpener callsInstalled;
  platform::FakeClock clock{1000};
  platform::ScopedClock clockInstalled{clock};
  tk::TestHost host{[](const std::string& message) { ADD_FAILURE() << message; }};
};

// "ShowPage 6 focus back transition": the page and the switches that are on.
std::string DescribeShowPage(int16_t page, const viewer::ShowPageOptions& options);
