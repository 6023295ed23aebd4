// The go-to-page dialog on Qt's offscreen display: keys typed into the real edit box and a real
// click on OK, so the box is checked when the click takes the focus, before OK runs.
#include <gtest/gtest.h>

#include <string>

#include <QApplication>
#include <QLineEdit>

#include "core/modMainStartState.h"
#include "mainwindow/NavigationFixture.h"
#include "mainwindow/frmPagNumber.h"
#include "platform/toolkit/EventLoop.h"
#include "platform/toolkit/Forms.h"
#include "support/QtApplication.h"
#include "support/QtKeys.h"

namespace {

using pmtest::ClickWidget;
using pmtest::Key;
using pmtest::TypeText;
using pmtest::WidgetOf;

class PageNumberQtTest : public NavigationTest {
 protected:
  static void SetUpTestSuite() { pmtest::EnsureQtApplication(); }

  void Wait(int ms) {
    clock.Advance(ms);
    tk::DoEvents();
  }
};

TEST_F(PageNumberQtTest, TypedKeysPreviewAndAClickOnOkWithZeroGoesToPageOne) {
  NavigationMain& form = OpenDocument(modMainStart::OpenModes::Archive, 30);
  modMainStart::CurrentPage = {5, -1};
  host.OnModal<frmPagNumber>([this](frmPagNumber& dialog) {
    auto* box = qobject_cast<QLineEdit*>(WidgetOf(dialog.txtPagina));
    ASSERT_NE(box, nullptr);
    QApplication::processEvents();
    // The box is first in the tab order: it has the focus when the dialog shows.
    EXPECT_EQ(dialog.ActiveControl(), &dialog.txtPagina);
    EXPECT_EQ(box->text(), "5");
    TypeText(box, "1x25");  // the letter is dropped and the fourth digit does not fit
    EXPECT_EQ(box->text(), "125");
    EXPECT_EQ(dialog.txtPagina.Text(), "125");
    Key(box, Qt::Key_Backspace, "\b");
    Key(box, Qt::Key_Backspace, "\b");
    EXPECT_EQ(dialog.txtPagina.Text(), "1");
    TypeText(box, "2");
    Wait(250);
    EXPECT_EQ(TakeLog(), "ShowPage 12");
    box->selectAll();
    TypeText(box, "0");
    ClickWidget(WidgetOf(dialog.cmdAceptar));
  });
  form.MenuPagina_Click();
  EXPECT_EQ(TakeLog(), "focus, ShowPage 1 focus transition");
}

TEST_F(PageNumberQtTest, EnterWithZeroInTheRealBoxSaysSoAndEscGoesBack) {
  NavigationMain& form = OpenDocument(modMainStart::OpenModes::Archive, 30);
  modMainStart::CurrentPage = {5, -1};
  host.AnswerMsgBox(tk::vbOK);
  host.OnModal<frmPagNumber>([this](frmPagNumber& dialog) {
    auto* box = qobject_cast<QLineEdit*>(WidgetOf(dialog.txtPagina));
    ASSERT_NE(box, nullptr);
    QApplication::processEvents();
    TypeText(box, "9");
    Wait(250);
    box->selectAll();
    TypeText(box, "0");
    Key(box, Qt::Key_Return, "\r");
    EXPECT_EQ(host.MsgBoxes().size(), 1u);
    EXPECT_TRUE(dialog.IsLoaded());
    EXPECT_EQ(box->text(), "0");
    Key(box, Qt::Key_Escape, "\x1b");
  });
  form.MenuPagina_Click();
  EXPECT_EQ(TakeLog(), "ShowPage 9, focus, ShowPage 5");
}

}  // namespace
