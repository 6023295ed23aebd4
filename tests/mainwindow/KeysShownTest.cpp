// The real main window shown (offscreen in the test run): keys pressed on its controls.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>

#include "mainwindow/MainWindowShownFixture.h"
#include "mainwindow/RecordingMain.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/qt/QtPeers.h"
#include "viewer/modViewerState.h"

namespace {

class KeysShownTest : public MainWindowShownTest {
 protected:
  static void Key(QWidget* widget, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
  }
};

// The page list never acts on a key itself: Down scrolls the page, or turns it at the bottom, and
// the list's selection stays where it was.
TEST_F(KeysShownTest, DownOnThePageListScrollsOrTurnsAndTheSelectionStays) {
  SetSlot(301, "1");
  SetSlot(302, "1");
  tk::DestroyAllForms();
  RecordingMain& form = tk::FormOf<RecordingMain>();
  tk::Load(form);
  form.MenuSiguiente.SetEnabled(true);
  form.pct_FP.SetVisible(true);
  form.List_FP.SetVisible(true);
  for (const char* page : {"1.jpg", "2.jpg", "3.jpg"}) form.List_FP.AddItem(page);
  form.List_FP.SetListIndex(1);
  form.VScroll1.SetMin(0);
  form.VScroll1.SetMax(1000);
  form.Show();
  auto* peer = dynamic_cast<tk::qt::WidgetPeer*>(form.List_FP.GetPeer());
  ASSERT_NE(peer, nullptr);
  auto* list = qobject_cast<QListWidget*>(peer->Widget());
  ASSERT_NE(list, nullptr);

  struct Case {
    const char* name;
    int value, valueAfter;
    const char* runs;
  };
  // 16,200 twips / 20 / 10 twips a unit = 81 units, and one more.
  const Case cases[] = {
      {"between the ends the page scrolls", 500, 582, ""},
      {"at the bottom the page turns", 1000, 1000, "MenuSiguiente_Click"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    form.VScroll1.SetValue(c.value);
    viewer::ScrollScale[0] = 10;
    form.calls.clear();
    Key(list, Qt::Key_Down);
    EXPECT_EQ(form.VScroll1.Value(), c.valueAfter);
    EXPECT_EQ(form.Calls(), c.runs);
    EXPECT_EQ(form.List_FP.ListIndex(), 1);
    EXPECT_EQ(list->currentRow(), 1);
  }
}

}  // namespace
