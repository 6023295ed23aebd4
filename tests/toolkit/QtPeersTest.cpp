/*
 * Drives real Qt widgets with made-up input and checks what the toolkit's controls and their event
 * handlers make of it, and the other way round. Tests mostly show frmDemo, hang handlers on its
 * controls that write to the shared Log(), send Qt events straight to the widgets, and compare the
 * joined log and the controls' state. Blocking calls such as message boxes and modal forms are
 * answered by timers set before the call. Mouse handlers get twips, 15 to a pixel, while Qt events
 * carry pixels.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QUrl>
#include <QWheelEvent>
#include <algorithm>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "DemoForm.h"
#include "ToolkitFixture.h"
#include "platform/WorkPool.h"
#include "platform/toolkit/Input.h"
#include "platform/toolkit/qt/QtPeers.h"
#include "support/TestFolders.h"
#include "support/Waits.h"

namespace tktest {
namespace {

// With a display the forms get widgets; the real clock and the real modal loop are used.
class QtToolkitTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "toolkit_qt_tests";
    static char* argv[] = {name, nullptr};
    // Qt allows one application object and keeps a reference to argc and argv for its whole life,
    // hence the statics. An object that already exists is used as it is.
    if (QApplication::instance() == nullptr) new QApplication(argc, argv);
  }
  // The log outlives a test, so lines left by the one before must go first.
  QtToolkitTest() { Log().clear(); }
  ~QtToolkitTest() override {
    tk::DestroyAllForms();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  template <class W>
  static W* WidgetOf(const tk::Control& control) {
    // Gives null in two cases: the control has no widget peer, as when its form is not shown, or
    // the widget is of another class than W. Tests that depend on the class of widget can check
    // for that.
    auto* peer = dynamic_cast<tk::qt::WidgetPeer*>(control.GetPeer());
    return peer != nullptr ? qobject_cast<W*>(peer->Widget()) : nullptr;
  }

  // Sends press and release directly to the widget, so the handlers have run by the time it
  // returns and the widget need not have the focus.
  static void Key(QWidget* widget, int key, Qt::KeyboardModifiers modifiers, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(widget, &release);
  }

  static void Press(QWidget* widget, QPoint at, Qt::MouseButton button) {
    QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), button, button, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    // The last set is of the buttons still held after the event: the button itself at the press,
    // none at the release.
    QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), button, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
  }
};

TEST_F(QtToolkitTest, OnlyShownFormsHaveWidgetsAndTheyFollowTheControls) {
  frmDemo& demo = tk::FormOf<frmDemo>();
  tk::Load(demo);
  // Loading a form makes no widgets; they come with Show() and go again with Hide(). Pointers
  // taken from WidgetOf are therefore good only until the form is hidden.
  EXPECT_EQ(demo.GetPeer(), nullptr);
  EXPECT_EQ(demo.txtName.GetPeer(), nullptr);
  demo.Show();
  auto* window = dynamic_cast<tk::qt::WidgetPeer*>(demo.GetPeer())->Widget();
  EXPECT_EQ(window->windowTitle(), "Toolkit demo - one of each control");
  ASSERT_NE(WidgetOf<QLineEdit>(demo.txtName), nullptr);
  EXPECT_EQ(WidgetOf<QLineEdit>(demo.txtName)->text(), "TextBox");
  demo.txtName.SetText("changed by code");
  EXPECT_EQ(WidgetOf<QLineEdit>(demo.txtName)->text(), "changed by code");
  EXPECT_EQ(WidgetOf<QLineEdit>(demo.txtName)->geometry(), QRect(10, 34, 200, 24));
  EXPECT_EQ(WidgetOf<QPushButton>(demo.cmdAceptar)->text(), "&Aceptar");
  EXPECT_EQ(WidgetOf<QListWidget>(demo.lstItems)->count(), 5);
  demo.lstItems.AddItem("zz.jpg");
  EXPECT_EQ(WidgetOf<QListWidget>(demo.lstItems)->item(5)->text(), "zz.jpg");
  EXPECT_FALSE(window->grab().isNull());
  demo.Hide();
  EXPECT_EQ(demo.txtName.GetPeer(), nullptr);
  EXPECT_EQ(demo.txtName.Text(), "changed by code");  // the state stays with the control
}

TEST_F(QtToolkitTest, TypingReachesKeyEventsAndChange) {
  frmDemo& demo = tk::FormOf<frmDemo>();
  demo.Show();
  demo.SetKeyPreview(true);
  demo.KeyDown = [](int& keyCode, int shift) {
    Log().push_back("Form_KeyDown " + std::to_string(keyCode) + "/" + std::to_string(shift));
  };
  demo.txtName.KeyPress = [](int& keyAscii) { Log().push_back("KeyPress " + std::to_string(keyAscii)); };
  demo.txtName.Change = [] { Log().push_back("Change"); };
  demo.txtName.SetText("");
  // Leaves out what showing the form and clearing the text may have logged.
  Log().clear();
  QLineEdit* edit = WidgetOf<QLineEdit>(demo.txtName);
  Key(edit, Qt::Key_A, Qt::ShiftModifier, "A");
  // Ctrl+Return has key code 13 but types character 10, and the single-line box takes no text from
  // it, so no Change follows.
  Key(edit, Qt::Key_Return, Qt::ControlModifier, "\r");
  // The "1" key of a French keyboard types "&": its code is still the one of "1".
  QKeyEvent ampersand(QEvent::KeyPress, Qt::Key_Ampersand, Qt::NoModifier, 10, '&', 0, "&");
  // Only a press is sent, with native scan code 10 and the character "&". The expected 49 is the
  // code of "1" and 38 that of "&", so the key code cannot have come from the character.
  QApplication::sendEvent(edit, &ampersand);
  EXPECT_EQ(Joined(),
            "Form_KeyDown 65/1 KeyPress 65 Change Form_KeyDown 13/2 KeyPress 10 Form_KeyDown 49/0 KeyPress 38 Change");
  EXPECT_EQ(demo.txtName.Text(), "A&");
}

// A form that previews keys and sets KeyCode to 0 has taken the key: the focused list neither moves
// nor clicks, as it does when the key is passed on.
TEST_F(QtToolkitTest, KeyCodeZeroInAPreviewingFormStopsTheFocusedControl) {
  struct Case {
    const char* name;
    bool swallow;
    int index;
    const char* expected;
  } cases[] = {
      {"swallowed", true, 1, "Form_KeyDown 40"},
      {"passed on", false, 2, "Form_KeyDown 40 lstItems_KeyDown 40 lstItems_Click"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    frmDemo& demo = tk::FormOf<frmDemo>();
    demo.Show();
    demo.SetKeyPreview(true);
    demo.lstItems.SetListIndex(1);
    // The key code comes by reference: 0 written here is what the toolkit sees when the handler
    // returns. Without it the Down key moves the list from index 1 to 2 and raises its Click.
    demo.KeyDown = [&c](int& keyCode, int) {
      Log().push_back("Form_KeyDown " + std::to_string(keyCode));
      if (c.swallow) keyCode = 0;
    };
    demo.lstItems.KeyDown = [](int& keyCode, int) { Log().push_back("lstItems_KeyDown " + std::to_string(keyCode)); };
    demo.lstItems.Click = [] { Log().push_back("lstItems_Click"); };
    QListWidget* list = WidgetOf<QListWidget>(demo.lstItems);
    list->setFocus();
    Log().clear();
    Key(list, Qt::Key_Down, Qt::NoModifier, "");
    EXPECT_EQ(Joined(), c.expected);
    EXPECT_EQ(demo.lstItems.ListIndex(), c.index);
    // Each case starts from a form loaded afresh by FormOf at the top of the loop.
    tk::Unload(demo);
  }
}

TEST_F(QtToolkitTest, AKeyDownThatUnloadsTheWindowEndsTheKey) {
  frmDemo& demo = tk::FormOf<frmDemo>();
  demo.Show();
  // Unloads the form from inside the key press it is handling. The toolkit must notice this on
  // return and neither raise KeyPress nor touch the control's peer; the empty log shows the first.
  demo.txtName.KeyDown = [&demo](int&, int) { tk::Unload(demo); };
  demo.txtName.KeyPress = [](int&) { Log().push_back("KeyPress"); };
  Key(WidgetOf<QLineEdit>(demo.txtName), Qt::Key_A, Qt::NoModifier, "a");
  EXPECT_FALSE(demo.IsLoaded());
  EXPECT_EQ(Joined(), "");
}

// A previewing form that sets the key code to 0 keeps the key from the widget's own handling; the
// character of such a key still raises KeyPress.
TEST_F(QtToolkitTest, AKeyCodeTheFormSetsTo0NeverReachesTheWidget) {
  struct Case {
    const char* name;
    bool swallowed;
    int key;
    const char* text;
    int listIndexAfter;
    const char* textAfter;
    const char* log;
  };
  // The strings are what Qt would send as the key's text. Delete carries the control character 7F,
  // which must raise no KeyPress even when the key is passed on. The swallowed letter raises
  // KeyPress 120, the code of "x", but is not typed.
  const Case cases[] = {
      {"Down swallowed: the selection stays", true, Qt::Key_Down, "", 1, "abc", ""},
      {"Down passed: the selection moves", false, Qt::Key_Down, "", 2, "abc", ""},
      {"Delete swallowed: the text stays", true, Qt::Key_Delete, "\x7f", 1, "abc", ""},
      {"Delete passed: the text loses a letter", false, Qt::Key_Delete, "\x7f", 1, "bc", ""},
      {"a letter swallowed: KeyPress only", true, Qt::Key_X, "x", 1, "abc", "KeyPress 120"},
  };
  frmDemo& demo = tk::FormOf<frmDemo>();
  demo.Show();
  demo.SetKeyPreview(true);
  // One handler serves all the cases and reads this flag through its reference, so it is set anew
  // before each key.
  bool swallow = false;
  demo.KeyDown = [&swallow](int& keyCode, int) {
    if (swallow) keyCode = 0;
  };
  demo.txtName.KeyPress = [](int& keyAscii) { Log().push_back("KeyPress " + std::to_string(keyAscii)); };
  QListWidget* list = WidgetOf<QListWidget>(demo.lstItems);
  QLineEdit* edit = WidgetOf<QLineEdit>(demo.txtName);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    swallow = c.swallowed;
    demo.lstItems.SetListIndex(1);
    demo.txtName.SetText("abc");
    // With the caret before "abc", a Delete that gets through takes the "a" and leaves "bc".
    edit->setCursorPosition(0);
    Log().clear();
    // Arrows go to the list, the rest to the text box.
    Key(c.key == Qt::Key_Down ? static_cast<QWidget*>(list) : edit, c.key, Qt::NoModifier, c.text);
    EXPECT_EQ(demo.lstItems.ListIndex(), c.listIndexAfter);
    EXPECT_EQ(demo.txtName.Text(), c.textAfter);
    EXPECT_EQ(Joined(), c.log);
  }
}

// Qt counts UTF-16 units and one line end in a multi-line box; a text box counts characters, with
// CR LF line ends.
TEST_F(QtToolkitTest, CaretAndSelectionCountCharacters) {
  const std::string face = "\xF0\x9F\x98\x80";  // one character, two UTF-16 units
  frmDemo& demo = tk::FormOf<frmDemo>();
  demo.Show();
  QLineEdit* line = WidgetOf<QLineEdit>(demo.txtName);
  // Characters count the face as 0, "a" as 1 and "b" as 2; Qt's units have the face at 0 and 1,
  // "a" at 2 and "b" at 3. So SetSelStart(1) must select from unit 2, and unit 3 must read back as
  // "b".
  demo.txtName.SetText(face + "ab");
  demo.txtName.SetSelStart(1);
  demo.txtName.SetSelLength(1);
  EXPECT_EQ(line->selectedText(), "a");
  line->setSelection(3, 1);
  EXPECT_EQ(demo.txtName.SelText(), "b");
  line->setCursorPosition(3);
  Key(line, Qt::Key_X, Qt::NoModifier, "x");
  EXPECT_EQ(demo.txtName.Text(), face + "axb");
  // The caret is at unit 4 after the typed "x": two for the face, one each for "a" and "x". In
  // characters that is 3.
  EXPECT_EQ(demo.txtName.SelStart(), 3);

  // A multi-line box is a different widget class, made at the next Show(). The old line pointer
  // must not be used from here on.
  demo.Hide();
  demo.txtName.SetMultiLine(true);
  demo.txtName.SetText("\r\nab");
  demo.Show();
  auto* edit = WidgetOf<QPlainTextEdit>(demo.txtName);
  ASSERT_NE(edit, nullptr);
  QTextCursor cursor = edit->textCursor();
  // Qt counts the line end as one, so "a" is at 1 and "b" at 2. The control counts CR and LF
  // apart: after the typed "y" Qt's caret is at 3 and SelStart is 4.
  cursor.setPosition(2);  // before "b"
  edit->setTextCursor(cursor);
  Key(edit, Qt::Key_Y, Qt::NoModifier, "y");
  EXPECT_EQ(demo.txtName.Text(), "\r\nayb");
  EXPECT_EQ(demo.txtName.SelStart(), 4);
}

TEST_F(QtToolkitTest, ClicksAndTheExtraButtonsReachTheControls) {
  frmDemo& demo = tk::FormOf<frmDemo>();
  demo.Show();
  // The position arrives in twips: pixel 2 gives 2 * 15 = 30, as the expected log has it.
  demo.pctView.MouseDown = [](int button, int, double x, double) {
    Log().push_back("MouseDown " + std::to_string(button) + " " + std::to_string(int(x)));
  };
  demo.chkRecursive.Click = [] { Log().push_back("chkRecursive_Click"); };
  demo.lstItems.Click = [] { Log().push_back("lstItems_Click"); };
  auto* picture = dynamic_cast<tk::qt::WidgetPeer*>(demo.pctView.GetPeer())->Widget();
  Press(picture, {2, 3}, Qt::BackButton);
  // Clears the toolkit's input state between two presses at the same point, so that the second is
  // judged by itself.
  tk::input::Reset();
  Press(picture, {2, 3}, Qt::ForwardButton);
  tk::input::Reset();
  WidgetOf<QCheckBox>(demo.chkRecursive)->click();
  QListWidget* list = WidgetOf<QListWidget>(demo.lstItems);
  // A list's mouse events go to its viewport, the area that scrolls, and visualItemRect uses the
  // viewport's coordinates.
  Press(list->viewport(), list->visualItemRect(list->item(4)).center(), Qt::LeftButton);
  EXPECT_EQ(Joined(), "MouseDown 6 30 MouseDown 5 30 chkRecursive_Click lstItems_Click");
  // click() toggles the box, so it was checked at the start.
  EXPECT_EQ(demo.chkRecursive.Value(), tk::vbUnchecked);
  EXPECT_EQ(demo.lstItems.ListIndex(), 4);
  EXPECT_EQ(demo.lstItems.ItemAt(5, list->visualItemRect(list->item(1)).center().y()), 1);
}

// A button ignores the right press and Qt hands a copy of it to the parents: the press reaches
// the button's MouseDown alone, also when its handler ran a pop-up that took presses of its own.
TEST_F(QtToolkitTest, ARightPressOnAButtonReachesItsMouseDownOnce) {
  frmDemo& demo = tk::FormOf<frmDemo>();
  demo.Show();
  demo.MouseDown = [](int button, int, double, double) { Log().push_back("Form MouseDown " + std::to_string(button)); };
  demo.pctView.MouseDown = [](int button, int, double, double) {
    Log().push_back("pctView MouseDown " + std::to_string(button));
  };
  demo.cmdAceptar.MouseDown = [&demo](int button, int, double, double) {
    Log().push_back("cmdAceptar MouseDown " + std::to_string(button));
    // Stands for the pop-up: a second press handled inside the first. When this handler returns,
    // Qt still offers the ignored right press to the parents, and the toolkit must recognise it
    // although another press came between. A failure would log "Form MouseDown 2" at the end.
    Press(dynamic_cast<tk::qt::WidgetPeer*>(demo.pctView.GetPeer())->Widget(), {2, 2}, Qt::LeftButton);
  };
  Press(WidgetOf<QPushButton>(demo.cmdAceptar), {3, 3}, Qt::RightButton);
  EXPECT_EQ(Joined(), "cmdAceptar MouseDown 2 pctView MouseDown 1");
}

// Qt's own drag in a multi-selection list toggles every row the pointer crosses; the list keeps
// its marks instead, and the widget shows the toolkit's marks and caret.
TEST_F(QtToolkitTest, ASimpleMultiSelectListKeepsItsMarksWhileTheLeftButtonDrags) {
  frmDemo& demo = tk::FormOf<frmDemo>();
  tk::ListBox& items = demo.lstItems;
  items.Clear();
  for (const char* row : {"r0", "r1", "r2", "r3", "r4", "r5", "r6", "r7"}) items.AddItem(row);
  items.SetMultiSelect(tk::vbMultiSelectSimple);
  // Makes the list tall enough for the rows the drag crosses, since the events are sent to the
  // rows' centres on the viewport.
  items.SetHeight(items.Height() * 3);
  demo.Show();
  QListWidget* list = WidgetOf<QListWidget>(items);
  QWidget* viewport = list->viewport();
  const auto centre = [list](int row) { return list->visualItemRect(list->item(row)).center(); };
  quint64 stamp = 0;  // as the display's events come, each with a time of its own
  // Sends one mouse event with the cause and the held buttons given apart: a move has no causing
  // button, yet the left one is held throughout the drag.
  const auto send = [viewport, &stamp](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent event(type, at, viewport->mapToGlobal(at), button, held, Qt::NoModifier);
    event.setTimestamp(++stamp);
    QApplication::sendEvent(viewport, &event);
  };
  tk::input::Reset();
  send(QEvent::MouseButtonPress, centre(2), Qt::LeftButton, Qt::LeftButton);
  for (int row = 3; row <= 6; ++row) send(QEvent::MouseMove, centre(row), Qt::NoButton, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, centre(6), Qt::LeftButton, Qt::NoButton);
  // The press marks row 2 and the drag moves only the caret, to row 6. With Qt's own toggling,
  // rows 3 to 6 would have changed too.
  EXPECT_EQ(items.SelCount(), 1);
  EXPECT_TRUE(items.Selected(2));
  EXPECT_EQ(items.ListIndex(), 6);
  // The widget must agree with the control, since the user sees the widget's marks.
  ASSERT_EQ(list->selectedItems().size(), 1);
  EXPECT_EQ(list->selectedItems().front()->text(), "r2");
  EXPECT_EQ(list->currentRow(), 6);

  tk::input::Reset();
  Press(viewport, centre(4), Qt::LeftButton);  // a click still toggles its row
  EXPECT_TRUE(items.Selected(4));
  EXPECT_EQ(list->selectedItems().size(), 2);
}

TEST_F(QtToolkitTest, APointerMovingWithNoButtonHeldReachesThePicture) {
  frmDemo& demo = tk::FormOf<frmDemo>();
  demo.Show();
  demo.pctView.MouseMove = [](int buttons, int, double x, double) {
    Log().push_back("MouseMove " + std::to_string(buttons) + " " + std::to_string(int(x)));
  };
  auto* picture = dynamic_cast<tk::qt::WidgetPeer*>(demo.pctView.GetPeer())->Widget();
  // Qt passes a move with no button held only to widgets that track the mouse, so this also needs
  // tracking to be on for the picture. Pixel 4 arrives as 60 twips.
  QMouseEvent move(QEvent::MouseMove, QPointF(4, 3), picture->mapToGlobal(QPointF(4, 3)), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QApplication::sendEvent(picture, &move);
  EXPECT_EQ(Joined(), "MouseMove 0 60");
}

// A click whose handler closes the window takes the control's widget with it while its signal runs.
TEST_F(QtToolkitTest, AClickThatClosesItsWindowLeavesNothingBehindToUpdate) {
  frmDemo& demo = tk::FormOf<frmDemo>();
  demo.Show();
  // Hide() removes the peers while the check box's click signal is still being handled. Once the
  // handler returns, the toolkit may not write back to the peer, which is already gone.
  demo.chkRecursive.Click = [&demo] { demo.Hide(); };
  WidgetOf<QCheckBox>(demo.chkRecursive)->click();
  EXPECT_EQ(demo.chkRecursive.GetPeer(), nullptr);
  EXPECT_FALSE(demo.Visible());
}

TEST_F(QtToolkitTest, DraggingAScrollBarsThumbRunsScrollAndItsReleaseChange) {
  frmDemo& demo = tk::FormOf<frmDemo>();
  demo.Show();
  demo.VScroll1.Scroll = [&demo] { Log().push_back("Scroll " + std::to_string(demo.VScroll1.Value())); };
  demo.VScroll1.Change = [&demo] { Log().push_back("Change " + std::to_string(demo.VScroll1.Value())); };
  Log().clear();
  QScrollBar* bar = WidgetOf<QScrollBar>(demo.VScroll1);
  ASSERT_NE(bar, nullptr);
  // While the slider is down, each new position raises Scroll alone; letting it go raises a single
  // Change with the last position, 60.
  bar->setSliderDown(true);
  bar->setSliderPosition(45);
  bar->setSliderPosition(60);
  bar->setSliderDown(false);
  EXPECT_EQ(Joined(), "Scroll 45 Scroll 60 Change 60");
  EXPECT_EQ(demo.VScroll1.Value(), 60);
}

// Input a gate kept, delivered afterwards: a widget that took the press itself still takes its
// release at once (a scroll bar's arrow stops repeating), a list's press marks the row that was
// under the pointer when it came, and a kept press dropped unheard leaves the next double click alone.
class KeptInputQtTest : public QtToolkitTest {
 protected:
  KeptInputQtTest() {
    tk::input::Reset();
    // The gate returns true to say it keeps the input and will call deliver itself, false to let
    // the input through at once. The constructor sets it after Reset(), so a test starts with
    // nothing pending.
    tk::input::SetInputGate([this](const tk::input::Input&, std::function<void()> deliver) {
      if (!keeping) return false;
      kept.push_back(std::move(deliver));
      return true;
    });
  }
  // The gate holds this, so it has to go before the members do. This also runs before the base
  // destructor unloads the forms.
  ~KeptInputQtTest() override { tk::input::SetInputGate(nullptr); }
  void DeliverKept() {
    // Switched off first, so input raised by the deliveries passes straight through. The list is
    // emptied before the loop, so a handler that changes kept cannot disturb the iteration.
    keeping = false;
    for (const std::function<void()>& deliver : std::exchange(kept, {})) deliver();
  }
  bool keeping = true;
  std::vector<std::function<void()>> kept;
};

// The step a scroll bar repeats while an arrow is held (none once it is let go).
struct HeldArrow : QScrollBar {
  // repeatAction() is protected in QAbstractSlider. Naming it through this derived class is
  // allowed and yields a pointer to the base's member, which works on any scroll bar; no HeldArrow
  // object is ever made.
  static QAbstractSlider::SliderAction Of(QScrollBar* bar) { return (bar->*&HeldArrow::repeatAction)(); }
};

TEST_F(KeptInputQtTest, AScrollBarsArrowStopsAtItsRelease) {
  frmDemo& demo = tk::FormOf<frmDemo>();
  // A long range leaves the bar room to go on stepping, so a repeat that was not stopped could not
  // end by reaching the maximum at once.
  demo.VScroll1.SetMax(1000);
  demo.Show();
  QScrollBar* bar = WidgetOf<QScrollBar>(demo.VScroll1);
  ASSERT_NE(bar, nullptr);
  // Three pixels above the bottom edge lies the arrow that steps down. The gate keeps the
  // toolkit's part of press and release, but the widget must finish its own part now.
  Press(bar, QPoint(bar->width() / 2, bar->height() - 3), Qt::LeftButton);
  EXPECT_EQ(HeldArrow::Of(bar), QAbstractSlider::SliderNoAction);
  DeliverKept();
  // Delivering the kept press late must not start the repeat again, as its release has already
  // passed.
  EXPECT_EQ(HeldArrow::Of(bar), QAbstractSlider::SliderNoAction);
}

TEST_F(KeptInputQtTest, AListsKeptPressMarksTheRowItCameOn) {
  frmDemo& demo = tk::FormOf<frmDemo>();
  tk::ListBox& items = demo.lstItems;
  items.Clear();
  // Forty rows are more than the list shows, so selecting the last one has to scroll it.
  for (int row = 0; row < 40; ++row) items.AddItem("r" + std::to_string(row));
  demo.Show();
  QListWidget* list = WidgetOf<QListWidget>(items);
  const QPoint at = list->visualItemRect(list->item(2)).center();
  Press(list->viewport(), at, Qt::LeftButton);
  // The list scrolls before the press is delivered: another row is under that point now.
  items.SetListIndex(39);
  QCoreApplication::processEvents();
  // Guards the test itself: if row 2 were still under the point, finding the row at delivery would
  // give the right answer too.
  ASSERT_NE(items.ItemAt(at.x(), at.y()), 2);
  DeliverKept();
  EXPECT_EQ(items.ListIndex(), 2);
}

TEST_F(KeptInputQtTest, AKeptPressDroppedUnheardLeavesTheNextDoubleClick) {
  frmDemo& demo = tk::FormOf<frmDemo>();
  demo.Show();
  int doubles = 0;
  demo.pctView.DblClick = [&doubles] { ++doubles; };
  auto* picture = dynamic_cast<tk::qt::WidgetPeer*>(demo.pctView.GetPeer())->Widget();
  Press(picture, QPoint(4, 3), Qt::LeftButton);
  // Destroys the kept deliveries without calling them, so the control never hears of the first
  // press.
  kept.clear();  // the gate let it go, as a replaced or cancelled ask
  keeping = false;
  // The second press at the same point is let through and must count as the second of a pair. The
  // toolkit therefore has to remember a press when it comes, not when it is delivered.
  Press(picture, QPoint(4, 3), Qt::LeftButton);
  EXPECT_EQ(doubles, 1);
}

TEST_F(QtToolkitTest, TheWheelOverAPictureReachesTheForm) {
  frmDemo& demo = tk::FormOf<frmDemo>();
  demo.Show();
  demo.MouseWheel = [](int keys, int delta) { Log().push_back(std::to_string(keys) + " " + std::to_string(delta)); };
  auto* picture = dynamic_cast<tk::qt::WidgetPeer*>(demo.pctView.GetPeer())->Widget();
  // One notch of the wheel towards the user, with Ctrl held: the form gets delta -120 and 8 in the
  // keys argument. The event goes to the picture, but the handler is the form's.
  QWheelEvent wheel(QPointF(5, 5), picture->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                    Qt::ControlModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(picture, &wheel);
  EXPECT_EQ(Joined(), "8 -120");
}

TEST_F(QtToolkitTest, AModalWindowRunsANestedLoopUntilItUnloads) {
  frmDemo& owner = tk::FormOf<frmDemo>();
  owner.Show();
  frmAsk& dialog = tk::FormOf<frmAsk>();
  // A timer of the dialog closes it from inside the nested loop.
  tk::TimerControl& closer = owner.tmrClock;
  closer.SetInterval(1);
  closer.Timer = [&dialog] {
    Log().push_back("tick");
    // Setting a command button's value to true works as a click, and the dialog's own handler then
    // unloads it.
    if (dialog.IsLoaded()) dialog.cmdAceptar.SetValue(true);
  };
  Log().clear();
  // Returns only when the dialog has unloaded, so the tick in the log can have come only from the
  // loop inside this call.
  dialog.Show(tk::vbModal, &owner);
  EXPECT_FALSE(dialog.IsLoaded());
  EXPECT_EQ(Log().at(0), "frmAsk.Load");
  EXPECT_EQ(Log().at(1), "frmAsk.Activate");
  EXPECT_EQ(Log().at(2), "tick");
  EXPECT_EQ(tk::ActiveForm(), &owner);
}

TEST_F(QtToolkitTest, ClosingTheWindowAsksQueryUnloadAsTheUsersDoing) {
  frmAsk& dialog = tk::FormOf<frmAsk>();
  dialog.Show();
  int seenMode = -1;
  dialog.QueryUnload = [&seenMode](int& cancel, int mode) {
    seenMode = mode;
    // Any close is refused while cancel is set to 1: the form stays loaded. The second handler
    // leaves cancel as it came, and the same close() then unloads the form.
    cancel = 1;
  };
  dynamic_cast<tk::qt::WidgetPeer*>(dialog.GetPeer())->Widget()->close();
  EXPECT_EQ(seenMode, tk::vbFormControlMenu);
  EXPECT_TRUE(dialog.IsLoaded());
  dialog.QueryUnload = [](int&, int) {};
  dynamic_cast<tk::qt::WidgetPeer*>(dialog.GetPeer())->Widget()->close();
  EXPECT_FALSE(dialog.IsLoaded());
}

TEST_F(QtToolkitTest, TheProgramsMenuStyleColoursTheMenus) {
  frmDemo& demo = tk::FormOf<frmDemo>();
  tk::MenuStyle style;
  style.custom = true;
  style.background = tk::RGB(0x10, 0x20, 0x30);
  demo.SetMenuStyle(style);
  demo.Show();
  auto* peer = dynamic_cast<tk::qt::FormPeer*>(demo.GetPeer());
  // RGB(0x10, 0x20, 0x30) has to appear as #102030, with red first, in both the bar's and the
  // drop-down's style sheet.
  EXPECT_TRUE(peer->MenuBarWidget()->styleSheet().contains("#102030"));
  auto* drop = dynamic_cast<tk::qt::MenuPeer*>(demo.MenuArchivo.GetPeer())->DropDown();
  EXPECT_TRUE(drop->styleSheet().contains("#102030"));
  EXPECT_EQ(drop->actions().size(), 3);
  EXPECT_TRUE(drop->actions().at(1)->isSeparator());
}

TEST_F(QtToolkitTest, TheWindowsFontAndColoursLeaveItsMenuBarInTheDesktopsMenuLook) {
  frmDemo& demo = tk::FormOf<frmDemo>();
  demo.Show();
  QMenuBar* bar = dynamic_cast<tk::qt::FormPeer*>(demo.GetPeer())->MenuBarWidget();
  // Copies taken before the change. Qt passes a window's font and palette on to its children, so
  // the bar would follow the form's size 30 and black unless the toolkit holds it back.
  const QFont before = bar->font();
  const QPalette colours = bar->palette();
  tk::FontSpec large = demo.Font();
  large.Size = 30;
  demo.SetFont(large);
  demo.SetBackColor(tk::RGB(0, 0, 0));
  demo.SetForeColor(tk::RGB(0, 0, 0));
  tk::DoEvents();
  EXPECT_EQ(bar->font(), before);
  EXPECT_EQ(bar->palette(), colours);
  // Every title still stands in the bar itself, none in its overflow.
  for (QAction* title : bar->actions())
    EXPECT_TRUE(bar->rect().contains(bar->actionGeometry(title))) << title->text().toStdString();
}

TEST_F(QtToolkitTest, ABareWindowOnTopShowsItsOpacity) {
  frmDemo& demo = tk::FormOf<frmDemo>();
  demo.SetBorderStyle(tk::vbBSNone);
  demo.SetShowInTaskbar(false);
  demo.SetTopmost(true);
  demo.Show();
  QWidget* window = WidgetOf<QWidget>(demo);
  ASSERT_NE(window, nullptr);
  // With no border, no taskbar entry and topmost set before Show(), the window is made with the
  // splash screen type.
  EXPECT_EQ(window->windowType(), Qt::SplashScreen);
  EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
  demo.SetOpacity(51);
  // The toolkit's opacity runs from 0 to 255 and Qt's from 0 to 1: 51 / 255 = 0.2.
  EXPECT_DOUBLE_EQ(window->windowOpacity(), 51 / 255.0);
}

// Counts the times a window was hidden.
class HideCounter : public QObject {
 public:
  int hides = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Hide) ++hides;
    // False lets the event go on to the window; the filter only watches.
    return false;
  }
};

TEST_F(QtToolkitTest, AShownWindowChangesItsFrameTopmostAndFullScreenInPlace) {
  frmDemo& demo = tk::FormOf<frmDemo>();
  demo.Show();
  QWidget* window = WidgetOf<QWidget>(demo);
  ASSERT_NE(window, nullptr);
  HideCounter counter;
  window->installEventFilter(&counter);
  // A window made anew by the display would have another id, so the comparison at the end shows
  // that it was the same window throughout.
  const WId id = window->winId();
  // Maximized first, so that the flag changes below can be seen to keep the window's state.
  demo.SetWindowState(tk::vbMaximized);

  demo.SetTopmost(true);
  EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
  demo.SetBorderStyle(tk::vbBSNone);
  EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);
  demo.SetBorderStyle(tk::vbSizable);
  EXPECT_FALSE(window->windowFlags() & Qt::FramelessWindowHint);
  demo.SetTopmost(false);
  EXPECT_FALSE(window->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(window->windowState() & Qt::WindowMaximized);

  demo.SetWindowState(tk::vbNormal);
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  // The toolkit takes the screen's rectangle in twips, hence the factor 15; the window must end up
  // with exactly the screen's pixels.
  demo.SetFullScreen(screen.x() * 15.0, screen.y() * 15.0, screen.width() * 15.0, screen.height() * 15.0);
  QCoreApplication::processEvents();
  EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(window->windowState() & Qt::WindowFullScreen);
  EXPECT_EQ(window->geometry(), screen);

  demo.EndFullScreen();
  // 1500 twips are 100 pixels and 6000 are 400. The control's width includes the frame, so the
  // widget inside is 8 pixels narrower.
  demo.Move(1500, 1500, 6000, 4500);
  QCoreApplication::processEvents();
  EXPECT_FALSE(window->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_FALSE(window->windowState() & Qt::WindowFullScreen);
  EXPECT_EQ(window->geometry().topLeft(), QPoint(100, 100));
  EXPECT_EQ(window->width(), 400 - 8);
  EXPECT_TRUE(window->isVisible());
  // Changing window flags the plain way, with setWindowFlags(), hides a shown widget. A count of 0
  // shows that the toolkit changed them without that.
  EXPECT_EQ(counter.hides, 0);
  EXPECT_EQ(window->winId(), id);
}

// Centred on its owner, a window larger than the owner would start above and left of the screen.
TEST_F(QtToolkitTest, AWindowCentredOnASmallerOwnerStaysOnTheScreen) {
  frmDemo& owner = tk::FormOf<frmDemo>();
  owner.SetStartUpPosition(tk::vbStartUpManual);
  // The owner is 200 by 150 pixels at the screen's corner. A dialog of 600 by 400 centred on it
  // would start at 100 - 300 = -200 across, so it has to be moved to the screen's edge.
  owner.Move(0, 0, 3000, 2250);
  owner.Show();
  struct Dialog : tk::Form {
    Dialog() : Form("Dialog") {
      SetStartUpPosition(tk::vbStartUpOwner);
      SetBorderStyle(tk::vbFixedDialog);
    }
  };
  struct Case {
    const char* name;
    double width, height;
    bool centred;
  };
  const Case cases[] = {{"smaller than its owner", 1500, 1200, true}, {"larger", 9000, 6000, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Dialog& dialog = tk::NewForm<Dialog>();
    dialog.SetWidth(c.width);
    dialog.SetHeight(c.height);
    dialog.Show(tk::vbModeless, &owner);
    QWidget* ownerWindow = WidgetOf<QWidget>(owner);
    const QPoint centre = ownerWindow->frameGeometry().center();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const int left = static_cast<int>(dialog.Left() / 15), top = static_cast<int>(dialog.Top() / 15);
    if (c.centred) {
      // Twips over 30 are half the size in pixels: 1500 / 30 = 50, the distance from the dialog's
      // left edge to its centre.
      EXPECT_NEAR(left + c.width / 30, centre.x(), 2);
      EXPECT_NEAR(top + c.height / 30, centre.y(), 2);
    } else {
      // The offscreen display's frame may stand a pixel or two out.
      EXPECT_NEAR(left, screen.left(), 2);
      EXPECT_NEAR(top, screen.top(), 2);
    }
    tk::Unload(dialog);
  }
}

TEST_F(QtToolkitTest, FilesDroppedOnAListReachItsDropEvent) {
  frmDemo& demo = tk::FormOf<frmDemo>();
  // Set before Show(), so the widget is made ready for drops; OLEDragDrop then gets the dropped
  // files as local paths.
  demo.lstItems.SetOLEDropMode(1);
  demo.lstItems.OLEDragDrop = [](const tk::DropData& data, int button, int, double, double) {
    Log().push_back(data.Files.at(0) + " " + data.Files.at(1) + " " + std::to_string(button));
  };
  demo.Show();
  QWidget* viewport = WidgetOf<QListWidget>(demo.lstItems)->viewport();
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile("/comics/a b.cbz"), QUrl::fromLocalFile("/comics/c.cbr")});
  // A drop is offered only after its drag was accepted, so the enter event comes first and has to
  // be accepted.
  QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &drop);
  EXPECT_EQ(Joined(), "/comics/a b.cbz /comics/c.cbr 1");
}

// Answers the next dialog the display shows, from inside its loop.
template <class Dialog>
void AnswerNext(std::function<void(Dialog&)> answer) {
  // Call this before the blocking call that opens the dialog. The zero timer cannot fire until an
  // event loop runs, which is then the dialog's own. The answer is copied into the timer, as it
  // runs after this function has returned. If no visible dialog of the type is found, nothing is
  // answered and it does not try again.
  QTimer::singleShot(0, [answer] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (auto* dialog = qobject_cast<Dialog*>(widget); dialog != nullptr && dialog->isVisible()) answer(*dialog);
    }
  });
}

TEST_F(QtToolkitTest, TheDisplaysMessageBoxShowsPlainTextAndMapsItsButtons) {
  QString shown;
  AnswerNext<QMessageBox>([&shown](QMessageBox& box) {
    shown = box.text();
    // vbDefaultButton2 picks the second of Yes and No.
    EXPECT_EQ(box.defaultButton(), box.button(QMessageBox::No));
    EXPECT_EQ(box.icon(), QMessageBox::Question);
    box.button(QMessageBox::No)->click();
  });
  int result = tk::MsgBox("<b>Delete</b> it?", tk::vbYesNo | tk::vbQuestion | tk::vbDefaultButton2, "Title");
  EXPECT_EQ(result, tk::vbNo);
  EXPECT_EQ(shown, "<b>Delete</b> it?");

  AnswerNext<QInputDialog>([](QInputDialog& dialog) {
    dialog.setTextValue("typed");
    dialog.accept();
  });
  // The starting text "x" is replaced by the answer, so "typed" can only have come from the
  // dialog.
  EXPECT_EQ(tk::InputBox("Name?", "", "x"), "typed");
}

// Filters show their texts as given; a pattern matches names in any letter case, blanks around
// it aside.
TEST_F(QtToolkitTest, TheDisplaysFileDialogShowsFilterTextsAndMatchesPatternsWithoutCase) {
  const std::string folder = pmtest::FreshFolder("dialog");
  for (const char* name : {"Comic.CBZ", "story.cbz", "notes.txt"}) pmtest::WriteFile(folder + "/" + name, "x");
  std::vector<std::string> texts, offered;
  AnswerNext<QFileDialog>([&](QFileDialog& dialog) {
    // The lookups use the object names inside Qt's own file dialog, so they work only when that
    // one is shown and not the desktop's.
    if (auto* types = dialog.findChild<QComboBox*>("fileTypeCombo")) {
      for (int i = 0; i < types->count(); ++i) texts.push_back(types->itemText(i).toStdString());
    }
    auto* model = dialog.findChild<QFileSystemModel*>();
    const QModelIndex listed = model->index(QString::fromStdString(folder));
    QElapsedTimer waited;
    waited.start();
    // The model reads the folder in the background, so this turns the loop until the two matching
    // names are listed or the deadline passes.
    while (model->rowCount(listed) < 2 && waited.elapsed() < pmtest::WaitDeadline().count())
      QCoreApplication::processEvents();
    for (int row = 0; row < model->rowCount(listed); ++row) {
      const QModelIndex entry = model->index(row, 0, listed);
      // Names the filter rules out may be listed but disabled, so only enabled rows count as
      // offered.
      if (model->flags(entry) & Qt::ItemIsEnabled) offered.push_back(model->fileName(entry).toStdString());
    }
    dialog.reject();
  });
  tk::FileDialogRequest request;
  // The blank before the first pattern is deliberate input: it must not keep the pattern from
  // matching.
  request.filters = {{"*.cbz (comics)", " *.cbz"}, {"All files(*.*)", "*.*"}};
  request.initialFolder = folder;
  EXPECT_FALSE(tk::Dialogs().OpenFile(request).accepted);
  EXPECT_EQ(texts, (std::vector<std::string>{"*.cbz (comics)", "All files(*.*)"}));
  std::sort(offered.begin(), offered.end());
  EXPECT_EQ(offered, (std::vector<std::string>{"Comic.CBZ", "story.cbz"}));
}

// The type chosen in the list is the one given back, though the list shows the texts alone.
TEST_F(QtToolkitTest, TheFileTypeChosenInTheSaveDialogIsGivenBack) {
  const std::string folder = pmtest::FreshFolder("save-type");
  AnswerNext<QFileDialog>([](QFileDialog& dialog) {
    auto* types = dialog.findChild<QComboBox*>("fileTypeCombo");
    ASSERT_NE(types, nullptr);
    types->setCurrentIndex(1);
    // Setting the index by code does not emit activated(), the signal the dialog listens to for a
    // change of type, so it is emitted by hand.
    Q_EMIT types->activated(1);
    dialog.findChild<QLineEdit*>("fileNameEdit")->setText("name");
    // accept() is protected in QFileDialog; calling it by name through the meta-object gets round
    // that.
    QMetaObject::invokeMethod(&dialog, "accept");
  });
  tk::FileDialogRequest request;
  request.filters = {{"cbz file", " *.cbz"}, {"cbr file", "*.cbr"}};
  request.filterIndex = 1;
  request.initialFolder = folder;
  const tk::FileDialogResult chosen = tk::Dialogs().SaveFile(request);
  ASSERT_TRUE(chosen.accepted);
  // Filters are numbered from 1 in the request and the result, so entry 1 of the combo box is
  // filter 2.
  EXPECT_EQ(chosen.filterIndex, 2);
}

// A timer may unload a window while a message box sits over it: the box is not deleted with the
// window, and its answer still comes back.
TEST_F(QtToolkitTest, AWindowUnloadedUnderItsMessageBoxLeavesTheBoxToBeAnswered) {
  frmDemo& demo = tk::FormOf<frmDemo>();
  demo.Show();
  QTimer::singleShot(0, [&demo] {
    tk::Unload(demo);
    // Two turns of the box's loop: the window's deferred deletion runs first.
    QTimer::singleShot(
        0, [] { AnswerNext<QMessageBox>([](QMessageBox& box) { box.button(QMessageBox::Cancel)->click(); }); });
  });
  // Blocks until the box is answered, though the form under it is gone by then. A box that died
  // with the window could not give vbCancel from the clicked button.
  EXPECT_EQ(tk::MsgBox("Still there?", tk::vbOKCancel, "Title"), tk::vbCancel);
}

// The lane asks the event loop to install what a finished job gave back; the loop does it on its
// own thread, with no call from the program.
TEST_F(QtToolkitTest, TheEventLoopInstallsWhatFinishedBackgroundJobsGaveBack) {
  const std::thread::id ui = std::this_thread::get_id();
  platform::BackgroundJobs().Post([ui](std::stop_token) -> platform::Completion {
    return [ui] { Log().push_back(std::this_thread::get_id() == ui ? "installed on the UI thread" : "elsewhere"); };
  });
  // Waits for the job but does not install its result: the log is still empty on the next line and
  // fills only once events are processed.
  platform::BackgroundJobs().WaitIdle();
  EXPECT_EQ(Joined(), "");
  QCoreApplication::processEvents();
  EXPECT_EQ(Joined(), "installed on the UI thread");
}

TEST_F(QtToolkitTest, DoEventsRunsPendingWindowEvents) {
  bool ran = false;
  // A zero timer fires on the next turn of the event loop, so a single DoEvents() has to be
  // enough.
  QTimer::singleShot(0, [&ran] { ran = true; });
  tk::DoEvents();
  EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace tktest
