// The main window's procedure with the window shown on Qt's offscreen display: the extra mouse
// buttons played as the display delivers them, and the close button against a real hand-off.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <vector>

#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>

#include "app/MainWindowHooks.h"
#include "app/modEnqueueFromExplorerReceiver.h"
#include "core/modMainStart.h"
#include "mainwindow/MainWindowFixture.h"
#include "mainwindow/input/modEnqueueFromExplorerMainWindow.h"
#include "platform/Clock.h"
#include "platform/WindowHandles.h"
#include "platform/instance/HandOffListener.h"
#include "platform/toolkit/EventLoop.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/Input.h"
#include "platform/toolkit/TestHost.h"
#include "platform/toolkit/qt/QtPeers.h"
#include "support/QtApplication.h"
#include "ui/modEnqueueFromExplorer.h"
#include "viewer/modViewerState.h"

namespace {

namespace hand = modEnqueueFromExplorer;

std::vector<std::string> Log;

// Records a box's handlers in place of the main window's own, before the window hooks the box.
void Record(tk::Control& box, const std::string& name) {
  box.MouseDown = [name](int b, int s, double x, double y) {
    Log.push_back(name + "_MouseDown " + std::to_string(b) + " " + std::to_string(s) + " " + std::to_string(int(x)) +
                  " " + std::to_string(int(y)));
  };
  box.DblClick = [name] { Log.push_back(name + "_DblClick"); };
}

// The main window with its own items and scroll bar, and the zoom and page-turn commands
// recorded in place of theirs.
class WheelRecordingMain : public frmMain {
 public:
  void MenuAumentar_Click() override { Log.push_back("zoom in"); }
  void MenuReducir_Click() override { Log.push_back("zoom out"); }
  void MenuSiguiente_Click() override { Log.push_back("turn"); }
  void MenuAnterior_Click() override { Log.push_back("turn"); }
};

class MainWindowProcedureTest : public MainWindowTest {
 protected:
  static void SetUpTestSuite() { pmtest::EnsureQtApplication(); }
  MainWindowProcedureTest() {
    app::InstallMainWindowHooks();
    Log.clear();
    tk::input::Reset();
  }

  // The main window, shown, with its four boxes' handlers recording.
  template <class Main = frmMain>
  Main& ShowMain() {
    tk::DestroyAllForms();
    Main& form = tk::FormOf<Main>();
    Record(form.pctImageVisible, "pctImageVisible");
    Record(form.ImageVisible, "ImageVisible");
    Record(form.ImageLupa, "ImageLupa");
    Record(form.pctLupa, "pctLupa");
    form.Show();
    return form;
  }

  static QWidget* WidgetOf(tk::Control& control) {
    auto* peer = dynamic_cast<tk::qt::WidgetPeer*>(control.GetPeer());
    return peer != nullptr ? peer->ChildArea() : nullptr;
  }

  static void Click(QWidget* widget, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
    const QPointF at(10, 20);
    QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), button, button, modifiers);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), button, Qt::NoButton, modifiers);
    QApplication::sendEvent(widget, &release);
  }

  // One turn of the wheel as the display delivers it; each event is new to the toolkit.
  static void Turn(QWidget* widget, int angleDelta, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    static ulong stamp = 0;
    const QPointF at(10, 20);
    QWheelEvent wheel(at, widget->mapToGlobal(at), QPoint(), QPoint(0, angleDelta), buttons, modifiers,
                      Qt::NoScrollPhase, false);
    wheel.setTimestamp(++stamp);
    QApplication::sendEvent(widget, &wheel);
  }

  // Hands a path to the window as a later copy would, while this copy's loop serves the listener.
  static bool HandOver(core::WindowHandle window, const std::string& path) {
    std::future<bool> sent = std::async(std::launch::async, [window, path] {
      return hand::SendPathToInstance(window, path) == platform::HandOffResult::Taken;
    });
    while (sent.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) tk::WaitForEvents(5);
    return sent.get();
  }

  // Both presses come within the double-click time.
  platform::FakeClock clock{1000};
  platform::ScopedClock useClock{clock};
};

TEST_F(MainWindowProcedureTest, TheExtraButtonsReachThePageAndMagnifierHandlersWithShiftZeroInTheBoxScale) {
  frmMain& form = ShowMain();
  struct Case {
    const char* name;
    tk::Control* target;
    Qt::MouseButton button;
    std::vector<std::string> calls;  // a click, then a second one within the double-click time
  };
  const Case cases[] = {
      {"back over the window itself",
       &form,
       Qt::BackButton,
       {"pctImageVisible_MouseDown 6 0 0 0", "pctImageVisible_DblClick"}},
      {"forward over the window itself",
       &form,
       Qt::ForwardButton,
       {"pctImageVisible_MouseDown 5 0 0 0", "pctImageVisible_DblClick"}},
      {"back over the page box, in twips",
       &form.pctImageVisible,
       Qt::BackButton,
       {"pctImageVisible_MouseDown 6 0 150 300", "pctImageVisible_DblClick"}},
      {"forward over the page picture, in pixels",
       &form.ImageVisible,
       Qt::ForwardButton,
       {"ImageVisible_MouseDown 5 0 10 20", "ImageVisible_DblClick"}},
      {"back over the magnified picture, in pixels",
       &form.ImageLupa,
       Qt::BackButton,
       {"ImageLupa_MouseDown 6 0 10 20", "ImageLupa_DblClick"}},
      {"forward over the magnifier, in twips",
       &form.pctLupa,
       Qt::ForwardButton,
       {"pctLupa_MouseDown 5 0 150 300", "pctLupa_DblClick"}},
      {"the left button over the window goes on to the window's own handler, which has none",
       &form,
       Qt::LeftButton,
       {}},
      {"the right button over the page picture keeps its keys",
       &form.ImageVisible,
       Qt::RightButton,
       {"ImageVisible_MouseDown 2 2 10 20", "ImageVisible_DblClick"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Log.clear();
    tk::input::Reset();
    QWidget* widget = WidgetOf(*c.target);
    ASSERT_NE(widget, nullptr);
    Click(widget, c.button, Qt::ControlModifier);
    Click(widget, c.button, Qt::ControlModifier);
    EXPECT_EQ(Log, c.calls);
  }
}

TEST_F(MainWindowProcedureTest, TheWheelOverThePageScrollsZoomsOrCountsWholeNotches) {
  WheelRecordingMain& form = ShowMain<WheelRecordingMain>();
  SetSlot(32, "1");
  SetSlot(33, "2");
  SetSlot(244, "4");
  struct Case {
    const char* name;
    std::vector<int> deltas;
    Qt::MouseButtons buttons;
    Qt::KeyboardModifiers modifiers;
    int barAfter;  // from 50, in steps of 2 x 2 x SmallChange 5
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"a notch away from the user scrolls up", {120}, Qt::NoButton, Qt::NoModifier, 30, {}},
      {"a touchpad's three small steps make one notch", {40, 40, 40}, Qt::NoButton, Qt::NoModifier, 30, {}},
      {"a light touch is no notch", {60}, Qt::NoButton, Qt::NoModifier, 50, {}},
      {"two notches in one event", {-240}, Qt::NoButton, Qt::NoModifier, 90, {}},
      {"Ctrl zooms in", {120}, Qt::NoButton, Qt::ControlModifier, 50, {"zoom in"}},
      {"Ctrl zooms out toward the user", {-120}, Qt::NoButton, Qt::ControlModifier, 50, {"zoom out"}},
      {"Ctrl in small steps zooms once", {30, 30, 30, 30, 30}, Qt::NoButton, Qt::ControlModifier, 50, {"zoom in"}},
      {"Ctrl+Shift scrolls", {-120}, Qt::NoButton, Qt::ControlModifier | Qt::ShiftModifier, 70, {}},
      {"Ctrl with a button held scrolls", {120}, Qt::LeftButton, Qt::ControlModifier, 30, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Log.clear();
    tk::input::Reset();
    mainwindow::WheelEdgeNotches = 0;
    form.MenuAumentar.SetEnabled(true);
    form.MenuReducir.SetEnabled(true);
    // A page taller than the view, scrolled half way.
    viewer::ScrollScale[0] = 15;
    form.VScroll1.SetMin(0);
    form.VScroll1.SetMax(100);
    form.VScroll1.SetSmallChange(5);
    form.VScroll1.SetValue(50);
    for (int delta : c.deltas) Turn(WidgetOf(form.pctImageVisible), delta, c.buttons, c.modifiers);
    EXPECT_EQ(form.VScroll1.Value(), c.barAfter);
    EXPECT_EQ(Log, c.calls);
  }
}

TEST_F(MainWindowProcedureTest, TheCloseButtonGivesUpOurReceiverRoleAndLaterHandOffsAreRefused) {
  const core::WindowHandle another = platform::MakeWindowHandle(1, 7);  // a window of another copy
  struct Case {
    const char* name;
    bool oursStored;  // else another copy's
  };
  const Case cases[] = {
      {"our handle stored: cleared", true},
      {"another copy's handle stored: left", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The path opener tells of the missing path it was handed.
    tk::TestHost host{[](const std::string& message) { ADD_FAILURE() << message; }};
    host.AnswerMsgBox(tk::vbOK);
    frmMain& form = ShowMain();
    const core::WindowHandle own = form.hWnd();
    const core::WindowHandle stored = c.oursStored ? own : another;
    ASSERT_TRUE(app::ListenAsViewer());
    ASSERT_TRUE(platform::HandOffListening());
    hand::StoreActiveWindowHandle(stored);
    EXPECT_TRUE(HandOver(own, "/comics/before.cbz"));

    WidgetOf(form)->window()->close();
    EXPECT_FALSE(form.IsLoaded());
    EXPECT_FALSE(hand::MainWindowHooked);
    EXPECT_EQ(hand::ReadActiveWindowHandle(), c.oursStored ? 0 : another);
    // Refused: the sender opens the path itself.
    EXPECT_FALSE(HandOver(own, "/comics/after.cbz"));
    ASSERT_EQ(host.MsgBoxes().size(), 1u);
    EXPECT_TRUE(host.MsgBoxes()[0].prompt.ends_with(": /comics/before.cbz")) << host.MsgBoxes()[0].prompt;
    hand::ClearActiveWindowHandle(stored);
  }
}

}  // namespace
