#pragma once

#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/MainWindowHooks.h"
#include "core/OpenerHooks.h"
#include "mainwindow/MainWindowFixture.h"
#include "platform/Clock.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/TestHost.h"
#include "support/ScopedPathOpener.h"

// The main window with the boss key counted instead of run.
class OpenMain : public frmMain {
 public:
  int bossKeys = 0;
  void OcultarPrograma() override { ++bossKeys; }
};

// The test host, which runs `during` whenever a file dialog or the folder picker is shown.
class DuringDialogsHost : public tk::TestHost {
 public:
  using TestHost::TestHost;
  std::function<void()> during;
  tk::FileDialogResult OpenFile(const tk::FileDialogRequest& request) override;
  tk::FileDialogResult SaveFile(const tk::FileDialogRequest& request) override;
  tk::FolderDialogResult BrowseFolder(const tk::FolderDialogRequest& request) override;
};

// A slideshow running and the pointer hidden by its hider, as a command may find them.
void RunSlideshowWithHiddenPointer(frmMain& main);

// The next showing of window T of another part, played through `host`: logged in `log` as
// "<name> over <owner>", then `act` runs (what happens while it is open), and it closes.
template <class T>
void PlayWindow(tk::TestHost& host, std::vector<std::string>& log, std::function<void(T&)> act = {}) {
  host.OnModal<T>([&log, act](T& window) {
    log.push_back(window.Name() + " over " + (window.Owner() != nullptr ? window.Owner()->Name() : "nothing"));
    if (act) act(window);
    if (window.IsLoaded()) tk::Unload(window);
  });
}

// The open commands on the hidden main window (with the resource window), OpenPath and OpenFolder
// recorded in one log with the windows of other parts, dialogs and windows played by the test
// host, a fake clock, and the main window behind the modal guard's slideshow switch. Reading positions are on,
// kept in a folder of the test's own.
class OpenCommandsTest : public MainWindowTest {
 protected:
  OpenCommandsTest();
  ~OpenCommandsTest() override;

  // A file of that name (a relative path) in the test's folder, made with its folders when missing.
  std::string File(const std::string& name) const;
  // A comic file whose reading position is `page`.
  std::string ComicAtPage(const std::string& name, int page) const;
  // The next file dialog answers with these files (none: cancelled) and this filter.
  void AnswerFiles(const std::vector<std::string>& files, int filterIndex = 1);
  // The log so far, joined by ", ", and emptied.
  std::string TakeLog();
  // The next showing of window T of another part, logged, with `act` run while it is open.
  template <class T>
  void PlayWindow(std::function<void(T&)> act = {}) {
    ::PlayWindow<T>(host, log, std::move(act));
  }

  std::string folder;
  std::vector<std::string> log;
  // What each recorded OpenFolder answers, in turn (true when the list runs out).
  std::deque<bool> folderAnswers;
  pmtest::ScopedPathOpener calls;
  DuringDialogsHost host{[](const std::string& message) { ADD_FAILURE() << message; }};
  app::MainWindowOpenerHooks opener;
  core::ScopedOpenerHooks openerInstalled{opener};
  platform::FakeClock clock{1000};
  platform::ScopedClock clockInstalled{clock};
  OpenMain& main;
};
