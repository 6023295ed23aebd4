// The hidden code box on Qt's offscreen display: the real edit box takes the focus and at most 25
// characters, typed or pasted.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>

#include "core/modMainStartState.h"
#include "dialogs/DialogsFixture.h"
#include "dialogs/frmSCI.h"
#include "platform/toolkit/Forms.h"
#include "support/QtApplication.h"
#include "support/QtKeys.h"

namespace {

class CodeBoxQtTest : public DialogsTest {
 protected:
  // The box is a real QLineEdit here, so the Qt application has to exist before the first test
  // creates a window.
  static void SetUpTestSuite() { pmtest::EnsureQtApplication(); }
};

TEST_F(CodeBoxQtTest, ATwentySixthCharacterIsNeitherTypedNorPasted) {
  host.OnModal<frmSCI>([](frmSCI& box) {
    auto* edit = qobject_cast<QLineEdit*>(pmtest::WidgetOf(box.txtSecretCode));
    ASSERT_NE(edit, nullptr);
    QApplication::processEvents();
    EXPECT_EQ(box.ActiveControl(), &box.txtSecretCode);
    // The alphabet has 26 letters, one more than the box takes, so only the z is lost.
    pmtest::TypeText(edit, "abcdefghijklmnopqrstuvwxyz");
    EXPECT_EQ(box.txtSecretCode.Text(), "abcdefghijklmnopqrstuvwxy");

    // The clipboard holds 31 digits. Selecting everything first lets the paste replace the 25
    // letters, and the first 25 digits stay, ending in 4.
    QApplication::clipboard()->setText("0123456789012345678901234567890");
    edit->selectAll();
    pmtest::Key(edit, Qt::Key_V, "\x16", Qt::ControlModifier);
    EXPECT_EQ(box.txtSecretCode.Text(), "0123456789012345678901234");
    pmtest::Key(edit, Qt::Key_Return, "\r");
    EXPECT_FALSE(box.IsLoaded());
  });
  // The modal Show plays the script above, so the typed code is read here after Return has closed
  // the box.
  tk::FormOf<frmSCI>().Show(tk::vbModal, &main);
  EXPECT_EQ(modMainStart::SecretCodeTyped, "0123456789012345678901234");
}

}  // namespace
