#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "mainwindow/MainWindowFixture.h"
#include "mainwindow/MainWindowHooks.h"
#include "viewer/PageEngineFixture.h"

namespace pagetest {

// The main window's hooks, with the panel's refill and the slideshow command kept from running (a
// test that wants the panel's lines runs the refill itself).
class QuietViewerHooks : public mainwindow::MainWindowViewerHooks {
 public:
  void FP_CargarListBox() override {}
  void menuAutoShow_Click() override {}
};

// The same, with the background extraction recorded instead of started.
class NoWorkerViewerHooks : public QuietViewerHooks {
 public:
  void StartBackgroundExtraction(int16_t /*page*/, const std::string& archivePath) override {
    extractionsStarted.push_back(archivePath);
  }
  std::vector<std::string> extractionsStarted;
};

// The hidden main window, loaded before anything else of the test.
class LoadedMainWindowTest : public MainWindowTest {
 protected:
  LoadedMainWindowTest() : main(LoadMain()) {}
  frmMain& main;
};

// The page engine on the hidden main window, for the window's commands that drive it: the window's
// view-menu ticks read by the loader, its hooks quiet.
class MainWindowEngineTest : public LoadedMainWindowTest, public PageEngineFakes {
 protected:
  QuietViewerHooks viewerHooks;
  viewer::ScopedViewerHooks useViewerHooks{viewerHooks};
  mainwindow::MainWindowViewMenuHooks viewMenuHooks;
  imaging::ScopedViewMenuHooks useViewMenuHooks{viewMenuHooks};
};

}  // namespace pagetest
