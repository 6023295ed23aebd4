// Hooking a window takes over some of its events and unhooking gives them back, with the hidden
// main window or a window of the test's own, and input played through the toolkit without a
// display.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/modMainStartState.h"
#include "mainwindow/MainWindowFixture.h"
#include "mainwindow/input/modEnqueueFromExplorerMainWindow.h"
#include "platform/Clock.h"
#include "platform/WindowHandles.h"
#include "platform/toolkit/Form.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/Input.h"
#include "platform/toolkit/ListBox.h"
#include "platform/toolkit/PictureBox.h"
#include "ui/modEnqueueFromExplorer.h"
#include "ui/modEnqueueFromExplorerWindows.h"

namespace {

namespace hand = modEnqueueFromExplorer;

// Shared by all handlers and both window classes, so the order of entries is the order of the
// events. The fixture empties it before each test, and the looping tests empty it again for each
// row.
std::vector<std::string> Log;

// Writes the sender, button, shift state and position with spaces between. The position is cut to
// whole numbers, which keeps the expected strings simple.
std::string Mouse(const std::string& who, int button, int shift, double x, double y) {
  return who + " " + std::to_string(button) + " " + std::to_string(shift) + " " + std::to_string(int(x)) + " " +
         std::to_string(int(y));
}

// Handlers of the window's own for every event a procedure may take over.
void RecordOwnHandlers(tk::Form& form) {
  form.MouseDown = [](int b, int s, double x, double y) { Log.push_back(Mouse("form", b, s, x, y)); };
  form.DblClick = [] { Log.push_back("form dblclick"); };
  form.MouseWheel = [](int keys, int delta) {
    Log.push_back("form wheel " + std::to_string(keys) + " " + std::to_string(delta));
  };
  form.QueryUnload = [](int&, int mode) { Log.push_back("form query " + std::to_string(mode)); };
}

class frmHooked : public tk::Form {
 public:
  frmHooked() : Form("frmHooked", tk::FormLifetime::Kept) {
    // In pixels the box reports the position as it was played, such as 10 20. The form keeps its
    // own scale, where a click at 2, 3 arrives as 30 45, which is 15 units to the pixel.
    pctBox.SetScaleMode(tk::vbPixels);
    RecordOwnHandlers(*this);
    pctBox.MouseDown = [](int b, int s, double x, double y) { Log.push_back(Mouse("box", b, s, x, y)); };
  }
  tk::PictureBox pctBox{this, "pctBox"};
  tk::ListBox lstFiles{this, "lstFiles"};
};

// The main window with its zoom command recorded in place of its own.
class ZoomRecordingMain : public frmMain {
 public:
  void MenuAumentar_Click() override { Log.push_back("zoom in"); }
};

class WindowHooksTest : public MainWindowTest {
 protected:
  // The input state is reset so that a click from an earlier test cannot pair with the first click
  // here as a double click. The form reference is already bound, because members are initialised
  // before this body runs.
  WindowHooksTest() {
    tk::input::Reset();
    Log.clear();
    tk::Load(form);
  }
  // Some tests hook the form, and the hook must not outlast them. Unhooking a window that is no
  // longer hooked does no harm.
  ~WindowHooksTest() override { mainwindow::UnhookMainWindow(form.hWnd()); }

  // A press and its release: the second of two within the double-click time is a double click.
  static void Click(tk::Control& target, int button, int shift, int x, int y) {
    tk::input::MousePress(target, button, shift, x, y);
    tk::input::MouseRelease(target, button, shift, x, y);
  }

  // Nothing here moves this clock forward, so two clicks in a row fall within the double-click
  // time. It is declared before the scope that uses it and so outlives it.
  platform::FakeClock clock{1000};
  platform::ScopedClock useClock{clock};
  frmHooked& form = tk::FormOf<frmHooked>();
};

TEST_F(WindowHooksTest, TheMainWindowGivesTheExtraButtonsToThePageAndTheWheelToTheZoomUntilUnhooked) {
  ZoomRecordingMain& main = tk::FormOf<ZoomRecordingMain>();
  tk::Load(main);
  // Its load hooked it over its own handlers; the test's stand in for them.
  mainwindow::UnhookMainWindow(main.hWnd());
  // The recorders go in between unhooking and hooking. Hooking takes over the handlers it finds
  // and unhooking gives them back, so they have to be in place first.
  RecordOwnHandlers(main);
  main.pctImageVisible.MouseDown = [](int b, int s, double x, double y) { Log.push_back(Mouse("page", b, s, x, y)); };
  main.pctImageVisible.DblClick = [] { Log.push_back("page dblclick"); };
  main.MenuAumentar.SetEnabled(true);
  mainwindow::HookMainWindow(main.hWnd());
  // The second call must change nothing: the first round below unhooks once and already expects
  // the window's own handlers back.
  mainwindow::HookMainWindow(main.hWnd());
  EXPECT_TRUE(hand::MainWindowHooked);
  Click(main, tk::vbXButton1, tk::vbCtrlMask, 2, 3);
  Click(main, tk::vbXButton1, tk::vbCtrlMask, 2, 3);
  // Ends the run of extra-button clicks, so the left click that follows starts as a single press.
  tk::input::Reset();
  Click(main, tk::vbLeftButton, tk::vbShiftMask, 2, 3);
  Click(main, tk::vbLeftButton, tk::vbShiftMask, 2, 3);
  tk::input::Wheel(main, tk::input::MK_CONTROL, 120);
  // The page receives the extra button as 6 with shift and position zero, although Ctrl and 2, 3
  // were played. The left button still reaches the form with its shift state and position, and the
  // wheel with Ctrl held becomes the zoom command instead of a wheel event.
  EXPECT_EQ(Log,
            (std::vector<std::string>{"page 6 0 0 0", "page dblclick", "form 1 1 30 45", "form dblclick", "zoom in"}));

  for (const char* round : {"unhooked", "unhooked twice"}) {
    SCOPED_TRACE(round);
    Log.clear();
    tk::input::Reset();
    mainwindow::UnhookMainWindow(main.hWnd());
    EXPECT_FALSE(hand::MainWindowHooked);
    Click(main, tk::vbXButton2, tk::vbCtrlMask, 2, 3);
    tk::input::Wheel(main, tk::input::MK_CONTROL, 120);
    EXPECT_EQ(Log, (std::vector<std::string>{"form 5 2 30 45", "form wheel 8 120"}));
  }
}

TEST_F(WindowHooksTest, OnlyTheCloseRequestUnhooksAndGivesUpTheReceiverRoleBeforeTheWindowsOwnHandler) {
  const core::WindowHandle own = form.hWnd();
  const core::WindowHandle another = platform::MakeWindowHandle(1, 7);  // a window of another copy
  struct Case {
    const char* name;
    int unloadMode;
    core::WindowHandle stored;
    bool hookedAfter;
    core::WindowHandle storedAfter;
  };
  // Only the close button unhooks, and it clears the stored handle only if that handle is this
  // window's own. With another window's handle stored, the hook goes but the handle stays.
  const Case cases[] = {
      {"the close button, our handle stored", tk::vbFormControlMenu, own, false, 0},
      {"the close button, another copy's handle stored", tk::vbFormControlMenu, another, false, another},
      {"unloaded by code", tk::vbFormCode, own, true, own},
      {"the end of the session", tk::vbAppWindows, own, true, own},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Log.clear();
    // The row before unloaded the form, so it has to be loaded again before it can be hooked.
    tk::Load(form);
    hand::StoreActiveWindowHandle(c.stored);
    mainwindow::HookMainWindow(form.hWnd());
    tk::Unload(form, c.unloadMode);
    EXPECT_EQ(hand::MainWindowHooked, c.hookedAfter);
    EXPECT_EQ(hand::ReadActiveWindowHandle(), c.storedAfter);
    EXPECT_EQ(Log, std::vector<std::string>{"form query " + std::to_string(c.unloadMode)});
    // The rows that unload by code or at the end of the session leave the hook in place, and it
    // must not reach the next row.
    mainwindow::UnhookMainWindow(form.hWnd());
    hand::ClearActiveWindowHandle(c.stored);
  }
}

TEST_F(WindowHooksTest, HookingTwiceKeepsTheFirstSavedVariableAndUnhookingTwiceLeavesItZero) {
  struct Case {
    const char* name;
    void (*hook)(core::WindowHandle, intptr_t&);
    tk::Control* window;
  };
  const Case cases[] = {
      {"a picture box", hand::HookPictureBoxMouse, &form.pctBox},
      {"a list", hand::HookNoEraseBackground, &form.lstFiles},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Zero means not hooked. The second hook must leave the saved value alone, because overwriting
    // it would lose what unhooking needs to restore the window.
    intptr_t saved = 0;
    c.hook(c.window->hWnd(), saved);
    const intptr_t first = saved;
    c.hook(c.window->hWnd(), saved);
    EXPECT_NE(first, 0);
    EXPECT_EQ(saved, first);
    for (int round = 0; round < 2; ++round) {
      hand::UnhookWindow(c.window->hWnd(), saved);
      EXPECT_EQ(saved, 0);
    }
  }
}

TEST_F(WindowHooksTest, APictureBoxGetsItsExtraButtonsWithShiftZeroWhileHooked) {
  intptr_t saved = 0;
  hand::HookPictureBoxMouse(form.pctBox.hWnd(), saved);
  tk::input::MousePress(form.pctBox, tk::vbXButton2, tk::vbCtrlMask, 10, 20);
  tk::input::MousePress(form.pctBox, tk::vbRightButton, tk::vbCtrlMask, 10, 20);
  hand::UnhookWindow(form.pctBox.hWnd(), saved);
  tk::input::MousePress(form.pctBox, tk::vbXButton1, tk::vbCtrlMask, 10, 20);
  // While hooked, the extra button loses its Ctrl state but keeps its position, unlike on the main
  // window. The right button keeps both, and after unhooking the extra button has its shift state
  // of 2 again.
  EXPECT_EQ(Log, (std::vector<std::string>{"box 5 0 10 20", "box 2 2 10 20", "box 6 2 10 20"}));
}

}  // namespace
