/*
 * Checks that the program's windows leave the always-on-top group while a message box is up and go
 * back to it afterwards, and that Caps Lock counts as on only when toggled and not held. The
 * window tests install a RecordingHooks through ScopedCoreHooks, and each change then arrives in
 * topmostCalls as a pair of window and new topmost state. SetFormsTopmost(true) marks the start of
 * a box and lowers the windows, SetFormsTopmost(false) marks its end and raises them.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "RecordingHooks.h"
#include "core/modMainStart.h"
#include "platform/toolkit/Dialogs.h"
#include "platform/toolkit/TestHost.h"
#include "platform/win32/KeyboardState.h"

namespace {

using Calls = std::vector<std::pair<core::WindowHandle, bool>>;

TEST(MessageBoxGuard, ChangesNothingWhileAlwaysOnTopIsOff) {
  RecordingHooks hooks;
  hooks.windows = {1, 2, 3};
  core::ScopedCoreHooks scoped(hooks);
  modMainStart::SetFormsTopmost(true);
  modMainStart::SetFormsTopmost(false);
  EXPECT_TRUE(hooks.topmostCalls.empty());
}

TEST(MessageBoxGuard, LowersEveryWindowForTheBoxAndRaisesThemAfter) {
  RecordingHooks hooks;
  hooks.alwaysOnTop = true;
  hooks.windows = {1, 2, 3};  // hidden windows are in the list too
  core::ScopedCoreHooks scoped(hooks);
  modMainStart::SetFormsTopmost(true);
  EXPECT_EQ(hooks.topmostCalls, (Calls{{1, false}, {2, false}, {3, false}}));
  hooks.topmostCalls.clear();
  modMainStart::SetFormsTopmost(false);
  EXPECT_EQ(hooks.topmostCalls, (Calls{{1, true}, {2, true}, {3, true}}));
}

// A box that notes which windows had left the always-on-top group while it was up.
class WatchingHost : public tk::TestHost {
 public:
  explicit WatchingHost(RecordingHooks& hooks)
      : TestHost([](const std::string& m) { ADD_FAILURE() << m; }), hooks_(hooks) {}
  int MsgBox(const std::string& prompt, int buttons, const std::string& title) override {
    // Copied while the box is still up: the raising calls are later appended to the same list, so
    // by the time the guarded call returns the list holds both halves.
    duringBox = hooks_.topmostCalls;
    return TestHost::MsgBox(prompt, buttons, title);
  }
  Calls duringBox;

 private:
  RecordingHooks& hooks_;
};

TEST(MessageBoxGuard, TheGuardedBoxShowsWithEveryWindowLoweredAndGivesItsAnswer) {
  RecordingHooks hooks;
  hooks.alwaysOnTop = true;
  hooks.windows = {1, 2};
  core::ScopedCoreHooks scoped(hooks);
  WatchingHost host(hooks);
  host.AnswerMsgBox(tk::vbNo);
  EXPECT_EQ(modMainStart::ShowGuardedBox("Delete it?", tk::vbYesNo | tk::vbQuestion, "Pages"), tk::vbNo);
  EXPECT_EQ(host.duringBox, (Calls{{1, false}, {2, false}}));
  EXPECT_EQ(hooks.topmostCalls, (Calls{{1, false}, {2, false}, {1, true}, {2, true}}));
  ASSERT_EQ(host.MsgBoxes().size(), 1u);
  EXPECT_EQ(host.MsgBoxes()[0].prompt, "Delete it?");
  EXPECT_EQ(host.MsgBoxes()[0].buttons, tk::vbYesNo | tk::vbQuestion);
  EXPECT_EQ(host.MsgBoxes()[0].title, "Pages");
}

TEST(MessageBoxGuardDeathTest, AWorkerEndsInsteadOfShowingABox) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The statement runs in a child process, so WorkerMode stays unset for the tests that follow. If
  // SetFormsTopmost returned, the abort would end the child with a signal instead of exit code 0
  // and the test would fail.
  EXPECT_EXIT(
      {
        modMainStart::WorkerMode = true;
        modMainStart::SetFormsTopmost(true);
        std::abort();  // not reached
      },
      testing::ExitedWithCode(0), "");
}

TEST(CapsLock, OnlyAToggledKeyThatIsNotHeldCounts) {
  struct Case {
    const char* name;
    int16_t state;
    bool on;
  };
  const Case cases[] = {
      {"off", 0, false},
      {"toggled on", 1, true},
      {"held down while on", static_cast<int16_t>(0x8001), false},
      {"held down while off", static_cast<int16_t>(0x8000), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The source holds c by reference, so it is replaced after the loop, before the last check
    // asks for the key again.
    platform::SetKeyStateSource([&](int key) { return key == platform::kVkCapital ? c.state : int16_t{0}; });
    EXPECT_EQ(modMainStart::IsCapsLockOn(), c.on);
  }
  platform::SetKeyStateSource({});
  EXPECT_FALSE(modMainStart::IsCapsLockOn());  // no display in tests
}

}  // namespace
