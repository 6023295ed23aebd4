#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/MainWindowHooks.h"
#include "app/modMainStartOpen.h"
#include "containers/ZipProgramMessages.h"
#include "containers/modMultiThreadingExtract.h"
#include "core/OpenerHooks.h"
#include "core/PathOpenerHooks.h"
#include "mainwindow/MainWindowFixture.h"
#include "platform/toolkit/EventLoop.h"
#include "support/FakeProcessRunner.h"
#include "support/TestFolders.h"
#include "viewer/PageEngineFixture.h"

namespace pagetest {

// The main window with the page-list panel's refill counted instead of run; the refill runs as well
// when `refillForReal`.
class RecordingWindow : public frmMain {
 public:
  using frmMain::FP_CargarListBox;
  void FP_CargarListBox() override {
    ++refills;
    if (refillForReal) frmMain::FP_CargarListBox();
  }
  int refills = 0;
  bool refillForReal = false;
};

// The background worker stood in for: its starts (this very program's) are recorded instead of
// run; any other program fails the test. Its work folders go with it.
class NoWorker {
 public:
  NoWorker() { processes.StandIn("exe"); }
  ~NoWorker() { modMultiThreadingExtract::EndBackgroundExtraction(); }
  NoWorker(const NoWorker&) = delete;
  NoWorker& operator=(const NoWorker&) = delete;

  pmtest::FakeProcessRunner processes{[](const std::string& message) { ADD_FAILURE() << message; }};
};

// The hidden main window, recording its refills, loaded before anything else of the test.
class LoadedMainWindowTest : public MainWindowTest {
 protected:
  LoadedMainWindowTest() : window(LoadMainAs<RecordingWindow>()), main(window) {}
  RecordingWindow& window;
  frmMain& main;
};

// The page engine on the hidden main window, for the window's commands that drive it, the panel's
// refills counted.
class MainWindowEngineTest : public LoadedMainWindowTest, public PageEngineFakes {
 protected:
  app::MainWindowViewerHooks viewerHooks;
  viewer::ScopedViewerHooks useViewerHooks{viewerHooks};
  // Let go (reset) before a test unloads the main window.
  std::optional<pmtest::WatchedPageWindow> watched{std::in_place, Watched()};
};

// The same with the program's own openers (the path opener and the window's opener hooks), the
// program's archive messages, a work folder and a folder for the test's files, and no worker.
class RealOpenersTest : public MainWindowEngineTest {
 protected:
  RealOpenersTest() : folder(pmtest::FreshFolder("real")) {
    modMainStart::TempFolder = pmtest::FreshFolder("work") + "/";
    ZipMessages::UseProgramServices();
  }
  ~RealOpenersTest() override {
    tk::DoEvents();
    ZipMessages::SetTextSource(nullptr);
    ZipMessages::SetErrorBox(nullptr);
  }

  std::string folder;
  NoWorker noWorker;
  app::MainWindowOpenerHooks opener;
  core::ScopedOpenerHooks openerInstalled{opener};
  app::ProgramPathOpener paths;
  core::ScopedPathOpenerHooks pathsInstalled{paths};
};

}  // namespace pagetest
