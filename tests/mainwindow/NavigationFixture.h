#pragma once

#include <cstddef>
#include <functional>
#include <optional>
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
#include "viewer/PageEngineFixture.h"
#include "viewer/PageWindow.h"
#include "viewer/RecordingEffects.h"
#include "viewer/TransitionEffects.h"

// The main window with full screen recorded: the switch only flips the state. The page engine's
// notices go to `heard` before the window takes them.
class NavigationMain : public frmMain {
 public:
  int fullScreenSwitches = 0;
  std::function<void(const viewer::PagesNotice&)> heard;
  void menuFullScreen_Click() override {
    ++fullScreenSwitches;
    m_bFullScreen = !m_bFullScreen;
  }
  void Notice(const viewer::PagesNotice& notice) override {
    if (heard) heard(notice);
    frmMain::Notice(notice);
  }
};

// The comic manager's reading position and rating step, recorded into a log. The rating step
// may run something while it is open (as its dialog dispatches events) and may fail.
struct RecordingStores : core::OpenerHooks {
  std::vector<std::string>* log = nullptr;
  std::function<void()> duringRating;
  std::function<void()> duringSave;
  bool ratingFails = false;
  void SavePagePosition() override {
    log->push_back("SavePagePosition");
    if (duringSave) duringSave();
  }
  void CheckAskRating() override;
};

// The page commands on a shown main window (no display needed) with the real page engine over small
// pages, a fake clock and a test host. One log holds the shows the window heard, OpenPath, the comic
// stores and the hidden focus box: "ShowPage 6 focus back transition" is a show that put page 6 on
// screen (6-7 with its partner), told the window to take the focus, started where the saved scroll
// position says and played a transition. A show that left the pages next to it unread (none in a
// slot, none asked for) adds " (not read ahead)"; one that laid out or decoded again the pages it
// found on screen adds " (reloaded)". The focus box taking the focus while a show lays its pages
// out is "focus (in show)", and the focus is then put elsewhere again, so that a hand-back once
// the show is over still shows as "focus".
class NavigationTest : public MainWindowTest, public pagetest::PageEngineFakes {
 protected:
  NavigationTest();

  // The window shown, `pages` pages open in the mode, page 1 taken as shown; nothing recorded yet.
  NavigationMain& OpenDocument(modMainStart::OpenModes openMode, int pages) {
    return OpenDocumentIn<NavigationMain>(openMode, pages);
  }
  // The same with a main window of class Main.
  template <class Main>
  Main& OpenDocumentIn(modMainStart::OpenModes openMode, int pages) {
    LeaveWindows();
    Main& form = MakeMain<Main>();
    OpenDocumentInto(form, openMode, pages);
    return form;
  }
  void OpenDocumentInto(NavigationMain& form, modMainStart::OpenModes openMode, int pages);
  // The log so far, joined by ", ", and emptied.
  std::string TakeLog();
  // Moves the keyboard focus away from the hidden focus box, so the next hand-back shows.
  void FocusElsewhere();
  // Page `page` on screen, scrolled half way down (a step forward from it keeps that place for
  // the way back), its neighbours read and nothing logged.
  void ShowScrolledHalfway(int16_t page);
  // The loop turns as it does between two commands: what the last show asked to read ahead is read.
  // A show that starts with pages still being read ahead cannot tell whether it read ahead itself.
  void Idle() { FinishReadAhead(); }
  // Keys typed into a box as the edit widget takes them: each one the box's handlers keep
  // replaces the selection, up to the box's length limit.
  static void Type(tk::TextBox& box, const std::string& keys);
  // A click on a button as the display delivers it: the press takes the focus, then it clicks.
  static void Click(tk::CommandButton& button);

  // A show the window heard: the page shown before, the pages it chose, and what it did.
  struct HeardShow {
    int16_t from = -1, first = -1, second = -1;
    bool focus = false, back = false, transition = false;
    bool notReadAhead = false, reloaded = false;
  };

  std::vector<std::string> log;
  // Runs for each show as it settles, once its log entry is complete.
  std::function<void(const HeardShow&)> showSettled;
  NavigationMain* window = nullptr;
  // The next document's pages are taller than the view: a show's "back" can be seen, and the bar it
  // sets hands the focus to the focus box as the show lays the page out.
  bool tallPages = false;
  RecordingStores stores;
  core::ScopedOpenerHooks storesInstalled{stores};
  pmtest::ScopedPathOpener callsInstalled;
  platform::FakeClock clock{1000};
  platform::ScopedClock clockInstalled{clock};
  // The tests' host, in front of the engine fakes' own, which stays unused: a test may leave a
  // script or an answer for a window that never comes.
  tk::TestHost host{[](const std::string& message) { ADD_FAILURE() << message; }};
  pagetest::FakeExtractors extractors;
  viewertest::RecordingEffects effects;
  viewer::ScopedTransitionEffects effectsInstalled{effects};

 private:
  // The windows go, with the cache slots bound to the resource window and the pages read ahead.
  static void LeaveWindows();
  void MakePages(modMainStart::OpenModes openMode, int pages);
  void Hear(const frmMain& form, const viewer::PagesNotice& notice);
  void HearChosen(const viewer::PagesNotice& notice);
  void HearSettled(const frmMain& form, const viewer::PagesNotice& notice);
  // Whether the pages the show leaves next to it are neither in a slot nor asked for.
  bool LeftUnread() const;
  bool DecodedAgain();
  void HearFocus();
  static std::string Describe(const HeardShow& show);

  std::optional<size_t> showHeard_;  // the log entry of the show under way
  HeardShow heard_;
  bool samePages_ = false;     // the show chose the pages on screen
  bool laidOut_ = false;       // the show placed the bars
  bool startedClean_ = false;  // nothing was being read ahead as the show began
  bool focusInShow_ = false;
};
