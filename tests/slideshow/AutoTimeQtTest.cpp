// The interval dialog on Qt's offscreen display: what the real edit box shows and takes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <vector>

#include "core/modMainStartState.h"
#include "mainwindow/NavigationFixture.h"
#include "platform/toolkit/Forms.h"
#include "platform/win32/LocaleInfo.h"
#include "slideshow/frmAutoTime.h"
#include "support/QtApplication.h"
#include "support/QtKeys.h"

namespace {

// Shows the interval dialog modally over an open document and drives its real edit box with key
// events, under en_US number rules. The box is examined inside the modal callback, and the stored
// page times are compared once Show has returned.
class AutoTimeQtTest : public NavigationTest {
 protected:
  static void SetUpTestSuite() { pmtest::EnsureQtApplication(); }
  platform::ScopedNumberLocale numbers{"en_US"};
};

TEST_F(AutoTimeQtTest, ALongerTimeShowsWholeWhileTypingStopsAtThreeCharacters) {
  NavigationMain& form = OpenDocument(modMainStart::OpenModes::Images, 2);
  modMainStart::PageShowTimes = {0, 12.5, 12.5};
  host.OnModal<frmAutoTime>([](frmAutoTime& dialog) {
    auto* box = qobject_cast<QLineEdit*>(pmtest::WidgetOf(dialog.txtTime));
    ASSERT_NE(box, nullptr);
    QApplication::processEvents();
    EXPECT_EQ(dialog.ActiveControl(), &dialog.txtTime);
    EXPECT_EQ(box->text(), "12.5");
    // With all the text selected, typing replaces 12.5: the x is dropped, then 4, the comma and 7
    // fill the three characters and the 5 finds no room.
    box->selectAll();
    pmtest::TypeText(box, "4x,75");
    EXPECT_EQ(box->text(), "4,7");
    pmtest::Key(box, Qt::Key_Return, "\r");
    EXPECT_FALSE(dialog.IsLoaded());
  });
  tk::FormOf<frmAutoTime>().Show(tk::vbModal, &form);
  // The text 4,7 is stored as 4.7 in both entries from index 1 on.
  EXPECT_EQ(modMainStart::PageShowTimes, std::vector<double>({0, 4.7, 4.7}));
}

}  // namespace
