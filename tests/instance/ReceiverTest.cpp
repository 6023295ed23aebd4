// What the receiving copy does with a path, and how it brings its window forward, with a
// recording stand-in for the main window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/modEnqueueFromExplorerReceiver.h"
#include "core/CoreHooks.h"
#include "core/HandOffHooks.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/TestHost.h"
#include "ui/frmResources.h"
#include "ui/modEnqueueFromExplorer.h"

namespace {

using app::ReceivePathFromInstance;
using modEnqueueFromExplorer::BringMainToFront;

constexpr core::WindowHandle kMainWindow = 7;

// One object serves both hook interfaces. Tests set the two flags that the code under test asks
// about, then read how often it raised and focused the window.
struct RecordingMainWindow : core::CoreHooks, core::HandOffHooks {
  core::WindowHandle MainWindow() override { return kMainWindow; }
  // Answers true for the main window's handle alone, so asking about a wrong window reads as not
  // minimised and shows up in the "minimised" case.
  bool IsWindowMinimized(core::WindowHandle window) override { return window == kMainWindow && minimized; }
  bool IsAlwaysOnTopChecked() override { return alwaysOnTop; }
  void RaiseMainWindow() override { ++raised; }
  void FocusMainWindow() override { ++focused; }

  bool minimized = false;
  bool alwaysOnTop = false;
  int raised = 0;
  int focused = 0;
};

// The core state and the forms are global to the test process. Each test therefore starts from a
// reset state and leaves one behind, with the forms destroyed before the state they may use is
// reset.
class ReceiverTest : public testing::Test {
 protected:
  ReceiverTest() { modMainStart::ResetCoreState(); }
  ~ReceiverTest() override {
    tk::DestroyAllForms();
    modMainStart::ResetCoreState();
  }
};

// The path opener itself takes the path: a missing one is told, and as a path from outside it
// keeps the time of the last archive opened from outside.
TEST_F(ReceiverTest, APathOpensAsFromOutsideAndTheFlagWaitsForTheQueue) {
  struct Case {
    const char* name;
    bool queueWaiting;  // an earlier image still waits for the queue timer
    bool flagAfter;
  };
  const Case cases[] = {
      {"nothing queued: the flag is cleared", false, false},
      {"the queue timer runs: it clears the flag when it shows the image", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A host for each case, so the count of one message box below covers this case alone. Messages
    // reported to its callback fail the test.
    tk::TestHost host{[](const std::string& message) { ADD_FAILURE() << message; }};
    // Set before the path is received, because the message box is asked and answered within that
    // call.
    host.AnswerMsgBox(tk::vbOK);
    // The timer's enabled state is what tells the receiver that an earlier image still waits. With
    // it off, the flag must be false after the call; with it on, it must still be true.
    tk::FormOf<frmResources>().timerVerImagEncoladas.SetEnabled(c.queueWaiting);
    // An arbitrary mark: finding 1234 again afterwards shows that the open did not touch the time.
    modMainStart::LastArchiveOpenTime = 1234;

    const std::string path = "/home/reader/Ñandú 1.cbz";
    EXPECT_EQ(ReceivePathFromInstance(path), 0);
    ASSERT_EQ(host.MsgBoxes().size(), 1u);
    EXPECT_TRUE(host.MsgBoxes()[0].prompt.ends_with(": " + path)) << host.MsgBoxes()[0].prompt;
    EXPECT_EQ(modMainStart::LastArchiveOpenTime, 1234);
    EXPECT_EQ(modMainStart::OpenedFromExplorer, c.flagAfter);
  }
}

// The two actions depend on different things. Raising needs the hand-off flag and a window neither
// minimised nor always on top; worker mode does not prevent it. Focusing depends on worker mode
// alone, so the worker case expects 1 raise and 0 focuses.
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
    // A new window for each case starts both counters at 0. It is declared before the scoped
    // hooks, so they are gone before the window they refer to.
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
