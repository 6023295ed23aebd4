// Full screen of the shown main window on Qt's offscreen display given two screens side by side,
// 1920 x 1080 (the primary) and 1920 x 1200 on its right: the window's own rectangle on screen.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QRect>
#include <QWidget>

#include "mainwindow/MainWindowFixture.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/qt/QtPeers.h"
#include "support/QtApplication.h"

namespace {

class FullScreenOnTwoScreensTest : public MainWindowTest {
 protected:
  static void SetUpTestSuite() { pmtest::EnsureQtApplicationOnScreens(pmtest::kTwoScreens); }
  // The monitors come from the display, not from the fixture's fixed screen.
  FullScreenOnTwoScreensTest() { tk::SetScreenService(nullptr); }
  ~FullScreenOnTwoScreensTest() override {
    tk::DestroyAllForms();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
};

TEST_F(FullScreenOnTwoScreensTest, TheWindowCoversTheScreenOfItsCornerOrBothWithTheOption) {
  struct Case {
    const char* name;
    const char* slot231;
    QRect covered;
    bool desktopsState;  // the display's own full-screen state, which covers one screen only
  };
  const Case cases[] = {
      {"the right screen", "0", {1920, 0, 1920, 1200}, true},
      {"both screens: the rectangle alone", "1", {0, 0, 3840, 1080}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetSlot(231, c.slot231);
    frmMain& form = LoadMain();
    form.Show();
    form.SetWindowState(tk::vbNormal);
    form.Move(30000, 1500, 12000, 9000);
    QCoreApplication::processEvents();
    QWidget* window = dynamic_cast<tk::qt::WidgetPeer*>(form.GetPeer())->Widget();
    const QRect before = window->geometry();

    form.menuFullScreen_Click();
    QCoreApplication::processEvents();
    EXPECT_EQ(window->geometry(), c.covered);
    EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(bool(window->windowState() & Qt::WindowFullScreen), c.desktopsState);

    form.menuFullScreen_Click();
    QCoreApplication::processEvents();
    // The offscreen display counts its 2-pixel frame into a window's place only until the window's
    // state first changes.
    EXPECT_EQ(window->size(), before.size());
    EXPECT_LE((window->geometry().topLeft() - before.topLeft()).manhattanLength(), 4);
    EXPECT_FALSE(window->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_FALSE(window->windowState() & Qt::WindowFullScreen);
  }
}

}  // namespace
