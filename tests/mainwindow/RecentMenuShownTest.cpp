// The recent-file and bookmark items of the shown main window (offscreen in the test run): a file
// name's "&" is shown as it stands, not taken as an access key.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <string>

#include "core/modMainStartState.h"
#include "mainwindow/MainWindowShownFixture.h"
#include "platform/toolkit/qt/QtPeers.h"

namespace {

using RecentMenuShownTest = MainWindowShownTest;

TEST_F(RecentMenuShownTest, FileNamesShowTheirAmpersand) {
  frmMain& form = LoadMain();
  form.Show();
  const std::string comic = "/c/Tom & Jerry.cbz";
  form.AñadirReciente(comic);
  modMainStart::OpenMode = modMainStart::OpenModes::Archive;
  modMainStart::FileList().SetTag(comic);
  modMainStart::CurrentPage = {3, -1};
  form.MenuSetBookmark_Click(0);
  QApplication::processEvents();

  struct Case {
    const char* name;
    tk::Menu& item;
    std::string shown;
  };
  const Case cases[] = {
      {"recent file", form.MenuReciente[0], "Tom & Jerry.cbz"},
      {"set-bookmark item", form.MenuSetBookmark[0], "1: Tom & Jerry.cbz (3)"},
      {"open-bookmark item", form.menuGetBookmark[0], "1: Tom & Jerry.cbz (3)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.item.Caption(), c.shown);
    const QAction* action = dynamic_cast<tk::qt::MenuPeer*>(c.item.GetPeer())->Action();
    ASSERT_NE(action, nullptr);
    EXPECT_TRUE(action->isVisible());
    // Qt's text without its access-key marks, and no access key at all.
    EXPECT_EQ(action->iconText().toStdString(), c.shown);
    EXPECT_TRUE(QKeySequence::mnemonic(action->text()).isEmpty());
  }
}

}  // namespace
