// What the receiving copy does with a path, and how it brings its window forward, with
// recording stand-ins for the opener and the main window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CoreHooks.h"
#include "core/HandOffHooks.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "platform/toolkit/Forms.h"
#include "ui/frmResources.h"
#include "ui/modEnqueueFromExplorer.h"

namespace {

using modEnqueueFromExplorer::BringMainToFront;
using modEnqueueFromExplorer::ReceivePathFromInstance;

constexpr core::WindowHandle kMainWindow = 7;

struct RecordingMainWindow : core::CoreHooks, core::HandOffHooks {
  core::WindowHandle MainWindow() override { return kMainWindow; }
  bool IsWindowMinimized(core::WindowHandle window) override { return window == kMainWindow && minimized; }
  bool IsAlwaysOnTopChecked() override { return alwaysOnTop; }
  void RaiseMainWindow() override { ++raised; }
  void FocusMainWindow() override { ++focused; }

  bool minimized = false;
  bool alwaysOnTop = false;
  int raised = 0;
  int focused = 0;
};

struct OpenCall {
  std::string path;
  bool recursive, fromOutside;
  int32_t source;
  int16_t startPage;
  bool append, openedFromExplorer;
  bool operator==(const OpenCall&) const = default;
};

struct RecordingOpener : core::HandOffHooks {
  int16_t GetSavedPage(const std::string&) override { return 17; }
  void OpenPath(const std::string& path, bool recursive, bool fromOutside, int32_t source, int16_t startPage,
                bool append) override {
    calls.push_back({path, recursive, fromOutside, source, startPage, append, modMainStart::OpenedFromExplorer});
    if (queues) tk::FormOf<frmResources>().timerVerImagEncoladas.SetEnabled(true);
  }

  bool queues = false;
  std::vector<OpenCall> calls;
};

class ReceiverTest : public testing::Test {
 protected:
  ReceiverTest() { modMainStart::ResetCoreState(); }
  ~ReceiverTest() override {
    tk::DestroyAllForms();
    modMainStart::ResetCoreState();
  }
};

TEST_F(ReceiverTest, APathOpensAsFromOutsideAtItsSavedPageAndTheFlagWaitsForTheQueue) {
  struct Case {
    const char* name;
    bool queues;
    bool flagAfter;
  };
  const Case cases[] = {
      {"an archive opens at once", false, false},
      {"an image waits for the queue timer, which clears the flag", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingOpener opener;
    opener.queues = c.queues;
    core::ScopedHandOffHooks use(opener);
    tk::FormOf<frmResources>().timerVerImagEncoladas.SetEnabled(false);

    EXPECT_EQ(ReceivePathFromInstance("/home/reader/Ñandú 1.cbz"), 0);
    const std::vector<OpenCall> expected = {{"/home/reader/Ñandú 1.cbz", false, true, 1, 17, false, true}};
    EXPECT_EQ(opener.calls, expected);
    EXPECT_EQ(modMainStart::OpenedFromExplorer, c.flagAfter);
  }
}

TEST_F(ReceiverTest, BringMainToFrontRaisesOnlyAWindowShowingAHandOffAndFocusesUnlessInAWorker) {
  struct Case {
    const char* name;
    bool minimized, alwaysOnTop, openedFromExplorer, worker;
    int raised, focused;
  };
  const Case cases[] = {
      {"after a hand-off", false, false, true, false, 1, 1},
      {"minimised", true, false, true, false, 0, 1},
      {"always on top", false, true, true, false, 0, 1},
      {"not opened from another copy", false, false, false, false, 0, 1},
      {"in a worker", false, false, true, true, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingMainWindow window;
    window.minimized = c.minimized;
    window.alwaysOnTop = c.alwaysOnTop;
    core::ScopedCoreHooks useCore(window);
    core::ScopedHandOffHooks useHandOff(window);
    modMainStart::OpenedFromExplorer = c.openedFromExplorer;
    modMainStart::WorkerMode = c.worker;

    BringMainToFront();
    EXPECT_EQ(window.raised, c.raised);
    EXPECT_EQ(window.focused, c.focused);
  }
}

}  // namespace
