#pragma once

#include <functional>
#include <utility>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "containers/ArchiveHooks.h"
#include "platform/Clock.h"
#include "platform/toolkit/TestHost.h"
#include "platform/toolkit/Toolkit.h"
#include "support/EachTurn.h"

namespace archivetest {

// Stands in for the resource window's hidden lists and the main window.
class frmHolder : public tk::Form {
 public:
  frmHolder();
  tk::ListBox ListInputAux{this, "ListInputAux"};
  tk::ListBox ListPreview{this, "ListPreview"};
};

// Hooks that hand out the holder window and record what the archive layer asks.
struct RecordingArchiveHooks : containers::ArchiveHooks {
  frmHolder* main = nullptr;
  int stopAutoShowCalls = 0;
  int abandonAfter = -1;  // the comic manager gives the listing up after this many entries
  int previewChecks = 0;
  std::function<void()> duringListing;  // runs once, as an event would while the listing pumps events
  tk::Form* MainWindow() override { return main; }
  void StopAutoShow() override { ++stopAutoShowCalls; }
  bool PreviewListingAbandoned(int32_t) override {
    if (auto run = std::exchange(duringListing, nullptr)) run();
    return abandonAfter >= 0 && ++previewChecks > abandonAfter;
  }
};

// English texts, the program's message boxes, a test host answering them, a fake clock, a
// configuration file in a fresh folder, and the shared state reset.
class ArchiveTest : public testing::Test {
 protected:
  ArchiveTest();
  ~ArchiveTest() override;

  std::vector<std::string> Items(const tk::ListBox& list) const;
  std::string Read(const std::string& path) const;
  // The prompts of the boxes shown since the `before`-th.
  std::vector<std::string> BoxesSince(size_t before) const;
  // The password dialog answers `password` (Cancel when empty), counting its showings in `asked`.
  void AnswerPassword(const std::string& password, int& asked);
  // The program's end asked for among the events a wait lets run, once `file` exists (a stand-in
  // wrote it); each turn of events after that is counted in `turnsAfterTheEnd` and moves the clock
  // ten minutes on, so a wait that went on would meet its program's time bound.
  void AskForTheEndOnceThere(const std::string& file);
  int turnsAfterTheEnd = 0;
  // Waits until the run that unpacks the 7z or tar archive listed last ended: its reader's limits
  // end it at the latest, and only a failing test meets the tests' deadline.
  static void FinishSevenZipRun();

  platform::FakeClock clock{1000};
  platform::ScopedClock useClock{clock};
  tk::TestHost host{[](const std::string& message) { ADD_FAILURE() << message; }};
  std::string folder;
  frmHolder& holder;
  RecordingArchiveHooks hooks;
  containers::ScopedArchiveHooks scopedHooks{hooks};

 private:
  // Gone with the test: a turn of events in a later test finds nothing of this one.
  std::optional<pmtest::EachTurn> endOnceThere_;
};

}  // namespace archivetest
