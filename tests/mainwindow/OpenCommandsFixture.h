#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "core/OpenerHooks.h"
#include "mainwindow/MainWindowFixture.h"
#include "mainwindow/MainWindowHooks.h"
#include "mainwindow/commands/OpenCommandHooks.h"
#include "platform/Clock.h"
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

// Other parts' windows, each logged by name with its owner; `during` runs while one is open, and
// the comic manager's OK puts `managerChoice` in place (nothing when it is empty).
class FakeOpenWindows : public mainwindow::OpenCommandHooks {
 public:
  std::vector<std::string>* log = nullptr;
  std::function<void()> during;
  std::string managerChoice;
  bool previewClosedByBossKey = false;
  void ShowfrmSearchCb(tk::Form& owner) override;
  void ShowfrmPreview(tk::Form& owner) override;
  void ShowfrmToVideo(tk::Form& owner) override;

 private:
  void Shown(const std::string& name, tk::Form& owner);
};

// The open commands on the hidden main window (with the resource window), OpenPath and OpenFolder
// recorded in one log with the windows of other parts, dialogs played by the test host, a fake
// clock, and the main window behind the modal guard's slideshow switch. Reading positions are on,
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

  std::string folder;
  std::vector<std::string> log;
  // What each recorded OpenFolder answers, in turn (true when the list runs out).
  std::deque<bool> folderAnswers;
  pmtest::ScopedPathOpener calls;
  DuringDialogsHost host{[](const std::string& message) { ADD_FAILURE() << message; }};
  FakeOpenWindows windows;
  mainwindow::ScopedOpenCommandHooks windowsInstalled{windows};
  mainwindow::MainWindowOpenerHooks opener;
  core::ScopedOpenerHooks openerInstalled{opener};
  platform::FakeClock clock{1000};
  platform::ScopedClock clockInstalled{clock};
  OpenMain& main;
};
