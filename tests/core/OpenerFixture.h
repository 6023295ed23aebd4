#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "RecordingHooks.h"
#include "core/HandOffHooks.h"
#include "core/OpenerHooks.h"
#include "platform/Clock.h"
#include "platform/Collation.h"
#include "platform/toolkit/TestHost.h"
#include "support/BoundPageCache.h"
#include "support/CountingLane.h"
#include "support/PageWindowStandIn.h"
#include "support/WatchedPageWindow.h"
#include "viewer/PageWindow.h"

class frmMain;

namespace openertest {

using Texts = std::vector<std::string>;

// Everything the path opener asks through the seams, one line per call in order; what it does to
// the main window itself shows on a hidden one (LoadMainWindow).
struct Recorder : core::OpenerHooks, core::HandOffHooks {
  Texts calls;
  int mainPointer = 0;
  bool fullScreen = false, autoShow = false;
  std::string caption = "Pelmorad";
  // What the page engine gives every page when a list starts viewing.
  double commonInterval = 3;
  // Runs once as the next list starts viewing, as the events that showing a list lets run.
  std::function<void()> whileViewing;

  void Log(std::string line) { calls.push_back(std::move(line)); }

  // core::OpenerHooks
  int MainPointer() override { return mainPointer; }
  void SetMainPointer(int pointer) override { mainPointer = pointer; }
  bool IsFullScreen() override { return fullScreen; }
  void SetMainCaption(const std::string& text) override {
    caption = text;
    Log("caption" + text);
  }
  void AñadirReciente(const std::string& path) override { Log("recent " + path); }
  bool IsAutoShowChecked() override { return autoShow; }
  void menuAutoShow_Click() override {
    autoShow = !autoShow;
    Log(autoShow ? "slideshow on" : "slideshow off");
  }
  void StartViewingList(int16_t page, bool skipReadAhead) override;
  void SavePagePosition() override { Log("save position"); }
  void CheckAskRating() override { Log("rating"); }

  // core::HandOffHooks
  void RaiseMainWindow() override { Log("raise"); }
  void FocusMainWindow() override { Log("focus"); }
};

// The path opener with the real resource window, a stand-in main window, English texts, the
// program's message boxes answered by a test host, no stored hand-off receiver, and a fake clock
// at noon that moves only when a test lets time pass with events running. The page engine shows
// pages on the main window attached (the stand-in until LoadMainWindow), its read-ahead counted,
// never run; each page that reaches the screen is logged in `hooks.calls` as "show N".
class OpenerTest : public testing::Test {
 protected:
  OpenerTest();
  ~OpenerTest() override;

  // Lets `ms` milliseconds pass with events running.
  void Pass(int64_t ms);
  Texts Pages() const;
  Texts Prompts() const;
  // A file with these bytes in the test's folder.
  std::string File(const std::string& name, const std::string& bytes) const;
  // A file holding a small picture, which the page engine can show.
  std::string Picture(const std::string& name) const;
  // The program's main window, loaded hidden with the settings validated as the start leaves them.
  frmMain& LoadMainWindow();
  // An archive made by the zip program from files of the given names and contents.
  std::string Zip(const std::string& name, const std::vector<std::pair<std::string, std::string>>& files) const;
  // Pages named as given, each holding its own name.
  std::string ZipPages(const std::string& name, const Texts& pages) const;

  platform::FakeClock clock;
  platform::ScopedClock useClock{clock};
  platform::ScopedCollationLocale collation{"en_US"};
  tk::TestHost host{[](const std::string& message) { ADD_FAILURE() << message; }};
  std::string folder;
  Recorder hooks;
  RecordingHooks core;
  pmtest::PageWindowStandIn* main = nullptr;

 private:
  // In front of the window attached now, for the shows it hears.
  void WatchShows();

  core::ScopedOpenerHooks useOpener_{hooks};
  core::ScopedHandOffHooks useHandOff_{hooks};
  pmtest::CountingLane readAhead_;
  std::optional<pmtest::BoundPageCache> cache_;
  std::optional<viewer::ScopedPageWindow> standInAttached_;
  std::optional<pmtest::WatchedPageWindow> watched_;
  core::ScopedCoreHooks useCore_{core};
};

}  // namespace openertest
