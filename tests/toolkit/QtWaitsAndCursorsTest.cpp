/*
 * Runs the toolkit on a real Qt application to check which cursor a widget ends up with, when a
 * wait for events returns, and how deferred calls spread over passes of the loop. The forms come
 * from tk::FormOf, and the fixture's destructor takes them down after each test, so a form's state
 * does not carry over to the next one. Waits that expect something use a bound of 60000, far
 * beyond what the awaited event needs.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QTimer>
#include <QWidget>
#include <vector>

#include "DemoForm.h"
#include "ToolkitFixture.h"
#include "platform/toolkit/qt/QtPeers.h"
#include "support/QtApplication.h"

namespace tktest {
namespace {

class frmWaiting : public tk::Form {
 public:
  frmWaiting() : Form("frmWaiting") {
    tmrTick.SetInterval(20);
    // Off from the start, so ticks stays 0 until the test itself enables the timer.
    tmrTick.SetEnabled(false);
    tmrTick.Timer = [this] { ++ticks; };
  }
  tk::TimerControl tmrTick{this, "tmrTick"};
  int ticks = 0;
};

// With a display: the real clock and Qt's event loop.
class QtWaitsAndCursorsTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { pmtest::EnsureQtApplication(); }
  ~QtWaitsAndCursorsTest() override {
    tk::DestroyAllForms();
    // Objects handed to deleteLater go only when their DeferredDelete event is delivered, so it is
    // sent here, after the forms are destroyed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
};

TEST_F(QtWaitsAndCursorsTest, NamedCursorShapesBecomeTheThemesCursors) {
  frmDemo& demo = tk::FormOf<frmDemo>();
  demo.Show();
  struct Case {
    const char* name;
    tk::CursorRef icon;
    Qt::CursorShape shape;
  };
  const Case cases[] = {
      {"hidden", tk::MakeCursor("hidden", tk::CursorShape::Hidden), Qt::BlankCursor},
      {"open hand", tk::MakeCursor("open", tk::CursorShape::OpenHand), Qt::OpenHandCursor},
      {"closed hand", tk::MakeCursor("closed", tk::CursorShape::ClosedHand), Qt::ClosedHandCursor},
      {"pointing hand", tk::MakeCursor("link", tk::CursorShape::PointingHand), Qt::PointingHandCursor},
      {"a cursor without a picture", tk::MakeCursor("empty"), Qt::BlankCursor},
  };
  demo.pctView.SetMousePointer(tk::vbCustom);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    demo.pctView.SetMouseIcon(c.icon);
    auto* peer = dynamic_cast<tk::qt::WidgetPeer*>(demo.pctView.GetPeer());
    // The cast gives null for a peer of another kind; stop before it is dereferenced.
    ASSERT_NE(peer, nullptr);
    EXPECT_EQ(peer->Widget()->cursor().shape(), c.shape);
  }
}

TEST_F(QtWaitsAndCursorsTest, AWaitForEventsEndsAtItsBoundAndHandlesWhatArrives) {
  tk::WaitForEvents(10);  // nothing arrives: the bound ends it

  bool posted = false;
  // A zero timer fires only from the event loop, so posted can turn true only inside the wait
  // below.
  QTimer::singleShot(0, [&posted] { posted = true; });
  tk::WaitForEvents(60000);
  EXPECT_TRUE(posted);

  frmWaiting& form = tk::FormOf<frmWaiting>();
  tk::Load(form);
  // A wait may end on some other event first, so the loop waits again until a tick is counted.
  form.tmrTick.SetEnabled(true);
  while (form.ticks == 0) tk::WaitForEvents(60000);  // the toolkit's timer wakes the wait
}

TEST_F(QtWaitsAndCursorsTest, DeferredCallsRunOnePostingPerPassOfTheLoop) {
  std::vector<int> ran;
  // Each call adds its number to ran, and 1, 2 and 3 take three separate passes.
  PostDeferredChain(ran, 1, 3);
  tk::DoEvents();
  EXPECT_EQ(ran, std::vector<int>{1});
  tk::DoEvents();
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
  tk::WaitForEvents(60000);  // a waiting call wakes the wait
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

}  // namespace
}  // namespace tktest
