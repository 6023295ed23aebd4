// The shortcut dialog on Qt's offscreen display: where the focus starts and goes with Tab, and
// a shortcut chosen with the keyboard and stored with Ctrl + Enter as the display delivers them.
#include <gtest/gtest.h>

#include <QApplication>
#include <algorithm>
#include <string>
#include <vector>

#include "core/modMainStartState.h"
#include "dialogs/frmShortKeysCustom.h"
#include "mainwindow/MainWindowFixture.h"
#include "platform/toolkit/TestHost.h"
#include "support/QtApplication.h"
#include "support/QtKeys.h"

namespace {

class ShortcutDialogQt : public MainWindowTest {
 protected:
  static void SetUpTestSuite() { pmtest::EnsureQtApplication(); }

  // The control that has the focus, by name and index ("Combo1(0)").
  static std::string Focused(frmShortKeysCustom& dialog) {
    QApplication::processEvents();
    tk::Control* control = dialog.ActiveControl();
    if (control == nullptr) return "nothing";
    return control->Name() + (control->Index() >= 0 ? "(" + std::to_string(control->Index()) + ")" : "");
  }

  tk::TestHost host{[](const std::string& message) { ADD_FAILURE() << message; }};
};

// OK, Cancel, then column 1 from the top and column 2 from the top, the modifier before the key;
// the hidden rows 3 and 39 never.
TEST_F(ShortcutDialogQt, TheFocusStartsOnOkAndTabGoesDownTheColumns) {
  std::vector<std::string> expected{"cmdAceptar", "cmdCancelar"};
  for (int column = 0; column < 2; ++column) {
    for (int row : dialogs::ShortcutColumnRows(column)) {
      expected.push_back("Combo1(" + std::to_string(row) + ")");
      expected.push_back("Combo2(" + std::to_string(row) + ")");
    }
  }
  expected.push_back("cmdAceptar");
  host.OnModal<frmShortKeysCustom>([&expected](frmShortKeysCustom& dialog) {
    std::vector<std::string> seen{Focused(dialog)};
    for (size_t step = 1; step < expected.size(); ++step) {
      pmtest::Key(QApplication::focusWidget(), Qt::Key_Tab, "\t");
      seen.push_back(Focused(dialog));
    }
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(std::count(expected.begin(), expected.end(), "Combo1(3)"), 0);
    dialog.cmdCancelar.SetValue(true);
  });
  tk::FormOf<frmShortKeysCustom>().Show(tk::vbModal);
}

// The list takes the focus, fills, and finds "Ctrl" and "K" by their first letters.
TEST_F(ShortcutDialogQt, AShortcutChosenByKeysIsStoredWithCtrlEnter) {
  host.OnModal<frmShortKeysCustom>([](frmShortKeysCustom& dialog) {
    Focused(dialog);
    dialog.Combo1[11].SetFocus();
    pmtest::Key(QApplication::focusWidget(), Qt::Key_C, "c");
    dialog.Combo2[11].SetFocus();
    pmtest::Key(QApplication::focusWidget(), Qt::Key_K, "k");
    EXPECT_EQ(dialog.Combo1[11].Text(), "Ctrl");
    EXPECT_EQ(dialog.Combo2[11].Text(), "K");
    pmtest::Key(QApplication::focusWidget(), Qt::Key_Return, "\n", Qt::ControlModifier);
    EXPECT_FALSE(dialog.IsLoaded());
  });
  tk::FormOf<frmShortKeysCustom>().Show(tk::vbModal);
  EXPECT_EQ(Slot(modShortcutKeys::ModifierSlot(11)), "1");
  EXPECT_EQ(Slot(modShortcutKeys::KeySlot(11)), "23");
}

}  // namespace
