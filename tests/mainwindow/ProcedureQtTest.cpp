// The main window's procedure with the window shown on Qt's offscreen display: the extra mouse
// buttons played as the display delivers them, and the close button against a real hand-off.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <vector>

#include <QApplication>
#include <QMouseEvent>

#include "core/HandOffHooks.h"
#include "core/modEnqueueFromExplorer.h"
#include "mainwindow/MainWindowFixture.h"
#include "mainwindow/MainWindowHooks.h"
#include "platform/Clock.h"
#include "platform/instance/HandOffListener.h"
#include "platform/toolkit/EventLoop.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/Input.h"
#include "platform/toolkit/qt/QtPeers.h"
#include "support/QtApplication.h"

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

struct RecordingOpener : core::HandOffHooks {
  void OpenPath(const std::string& path, bool, bool, int32_t, int16_t, bool) override { paths.push_back(path); }
  std::vector<std::string> paths;
};

class MainWindowProcedureTest : public MainWindowTest {
 protected:
  static void SetUpTestSuite() { pmtest::EnsureQtApplication(); }
  MainWindowProcedureTest() {
    mainwindow::InstallMainWindowHooks();
    Log.clear();
    tk::input::Reset();
  }

  // The main window, shown, with its four boxes' handlers recording.
  frmMain& ShowMain() {
    tk::DestroyAllForms();
    frmMain& form = tk::FormOf<frmMain>();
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

  // Hands a path to this copy as a later copy would, while this copy's loop serves the listener.
  static bool HandOver(const std::string& path) {
    std::future<bool> sent =
        std::async(std::launch::async, [path] { return hand::SendPathToInstance(hand::HandOffHandle(), path); });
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

TEST_F(MainWindowProcedureTest, TheCloseButtonGivesUpOurReceiverRoleAndLaterHandOffsAreRefused) {
  const core::WindowHandle own = hand::HandOffHandle();
  struct Case {
    const char* name;
    core::WindowHandle stored, storedAfter;
  };
  const Case cases[] = {
      {"our handle stored: cleared", own, 0},
      {"another copy's handle stored: left", own + 1, own + 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingOpener opener;
    core::ScopedHandOffHooks useOpener(opener);
    frmMain& form = ShowMain();
    ASSERT_TRUE(platform::HandOffListening());
    hand::StoreActiveWindowHandle(c.stored);
    EXPECT_TRUE(HandOver("/comics/before.cbz"));

    WidgetOf(form)->window()->close();
    EXPECT_FALSE(form.IsLoaded());
    EXPECT_FALSE(hand::MainWindowHooked);
    EXPECT_EQ(hand::ReadActiveWindowHandle(), c.storedAfter);
    // Refused: the sender opens the path itself.
    EXPECT_FALSE(HandOver("/comics/after.cbz"));
    EXPECT_EQ(opener.paths, std::vector<std::string>{"/comics/before.cbz"});
    hand::ClearActiveWindowHandle(c.stored);
  }
}

}  // namespace
