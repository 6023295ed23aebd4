// What a window has on the screen, and the windows themselves, outlive the handlers that still run
// under them, with a display (offscreen in the test run) and Qt's own loops: a menu command whose
// modal dialog hides the menu's window, and the end of the session coming inside a wait.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include "platform/EndRequest.h"
#include "platform/toolkit/Backend.h"
#include "platform/toolkit/ControlArray.h"
#include "platform/toolkit/Toolkit.h"
#include "platform/toolkit/qt/QtPeers.h"
#include "support/QtApplication.h"

// The font library keeps a block of its own configuration past the end of the process, which the
// leak checker of the sanitizer builds leaves out.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}

namespace {

// The program's main window: a menu with a command, a button, and surfaces made at run time (as
// the page cache's).
class frmOwner : public tk::Form {
 public:
  frmOwner() : Form("frmOwner", tk::FormLifetime::Kept) {
    MenuActions.SetCaption("&Actions");
    menuApply.SetCaption("&Apply");
    cmdGo.SetCaption("Go");
  }
  tk::Menu MenuActions{this, "MenuActions"};
  tk::Menu menuApply{&MenuActions, "menuApply"};
  tk::CommandButton cmdGo{this, "cmdGo"};
  tk::ControlArray<tk::PictureBox> pctCache{this, "pctCache"};
};

// A dialog the command opens modally.
class frmDialog : public tk::Form {
 public:
  frmDialog() : Form("frmDialog") { SetBorderStyle(tk::vbFixedDialog); }
};

class QtLifetimeTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { pmtest::EnsureQtApplication(); }
  ~QtLifetimeTest() override {
    tk::DestroyAllForms();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  static QMenu* DropDownOf(const tk::Menu& menu) {
    auto* peer = dynamic_cast<tk::qt::MenuPeer*>(menu.GetPeer());
    return peer != nullptr ? peer->DropDown() : nullptr;
  }
  static QAction* ActionOf(const tk::Menu& menu) {
    auto* peer = dynamic_cast<tk::qt::MenuPeer*>(menu.GetPeer());
    return peer != nullptr ? peer->Action() : nullptr;
  }

  // A press and a release of the left button on the item, as the user chooses it: the item's
  // command runs inside the menu's own handling of the release.
  static void ChooseItem(QMenu& menu, QAction& item) {
    const QPoint at = menu.actionGeometry(&item).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, menu.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&menu, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, menu.mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&menu, &release);
  }

  // A command that raises SIGTERM and looks for the end at once; what it saw, on standard error.
  static void SignalInACommand() {
    frmOwner& owner = tk::FormOf<frmOwner>();
    owner.Show();
    bool before = true, inTheCommand = false, onAnotherThread = false, sessionEnding = true;
    owner.cmdGo.Click = [&] {
      before = platform::EndRequested();
      std::raise(SIGTERM);
      inTheCommand = platform::EndRequested();
      std::thread([&] { onAnotherThread = platform::EndRequested(); }).join();
      sessionEnding = tk::SessionEnding();
    };
    owner.cmdGo.Raise(owner.cmdGo.Click);
    const int code = RunLoopUntilTheEnd();
    std::fprintf(stderr, "before %d, in the command %d, on another thread %d, ending %d; loop %d, windows %zu\n",
                 before, inTheCommand, onAnotherThread, sessionEnding, code, tk::Forms().size());
  }

  // The program's loop until the program ends; 99 when it has not ended within half a minute.
  static int RunLoopUntilTheEnd() {
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] { tk::EndProgram(99); });
    watchdog.start(30000);
    return tk::RunMainLoop();
  }
};

TEST_F(QtLifetimeTest, AMenuCommandWhoseModalDialogHidesTheWindowKeepsTheMenuUntilTheCommandReturns) {
  struct Case {
    const char* name;
    bool popUp;  // else the menu bar's drop-down
  };
  const Case cases[] = {{"the menu bar's drop-down", false}, {"the menu as a pop-up", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    frmOwner& owner = tk::FormOf<frmOwner>();
    owner.Show();
    QPointer<QMenu> menu = DropDownOf(owner.MenuActions);
    QAction* item = ActionOf(owner.menuApply);
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(item, nullptr);
    bool menuAliveAfterDialog = false;
    owner.menuApply.Click = [&owner, &menu, &menuAliveAfterDialog] {
      frmDialog& dialog = tk::NewForm<frmDialog>();
      // As the wallpaper dialog's Apply does: the window behind goes; Cancel comes later, as the
      // user's click, with the dialog's loop turning in between.
      tk::PostDeferred([&owner, &dialog] {
        owner.Hide();
        tk::PostDeferred([&dialog] { tk::Unload(dialog); });
      });
      dialog.Show(tk::vbModal, &owner);
      // Qt's deletions ran inside the dialog's loop; the menu whose release is being handled
      // below this command must still be there.
      menuAliveAfterDialog = !menu.isNull();
    };
    if (c.popUp) {
      QTimer::singleShot(0, menu, [&menu, item] {
        if (menu) ChooseItem(*menu, *item);
      });
      owner.PopupMenu(owner.MenuActions, 0, 0, 0);
    } else {
      menu->popup(QPoint(0, 0));
      QApplication::processEvents();
      ChooseItem(*menu, *item);
    }
    EXPECT_TRUE(menuAliveAfterDialog);
    EXPECT_FALSE(owner.Visible());
    // Once no handler runs, the hidden window's menus go.
    tk::DoEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(menu.isNull());
    tk::DestroyAllForms();
  }
}

TEST_F(QtLifetimeTest, AnEndedMainLoopLeavesNoExitForALaterLoop) {
  // The last window goes and the program ends in one turn of the loop: the exit the unload asked
  // for comes only after that loop has ended.
  tk::FormOf<frmOwner>().Show();
  tk::PostDeferred([] {
    tk::Unload(tk::FormOf<frmOwner>());
    tk::EndProgram(0);
  });
  EXPECT_EQ(RunLoopUntilTheEnd(), 0);

  frmOwner& owner = tk::FormOf<frmOwner>();
  owner.Show();
  frmDialog& dialog = tk::NewForm<frmDialog>();
  bool closedByItsCommand = false;
  tk::PostDeferred([&] {
    tk::PostDeferred([&] {
      closedByItsCommand = true;
      tk::Unload(dialog);
    });
  });
  dialog.Show(tk::vbModal, &owner);
  EXPECT_TRUE(closedByItsCommand);
}

TEST_F(QtLifetimeTest, TheSessionEndsOnlyOnceTheWaitItCameInHasReturned) {
  enum class Wait { Events, MessageBox, DisplaysYesBox, ModalForm };
  struct Case {
    const char* name;
    Wait wait;
    bool inCommand;  // else in the start, before the program's loop
  };
  const Case cases[] = {
      {"a wait that lets events run, in the start", Wait::Events, false},
      {"a wait that lets events run, in a command", Wait::Events, true},
      {"a message box, in a command", Wait::MessageBox, true},
      // The display's own box, closed by the end with its Escape, not with its default Yes.
      {"a box of the display whose default is Yes, in a command", Wait::DisplaysYesBox, true},
      {"a modal window, in a command", Wait::ModalForm, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    frmOwner& owner = tk::FormOf<frmOwner>();
    owner.Show();
    ASSERT_TRUE(owner.pctCache.Load(1));
    tk::PictureBox& surface = owner.pctCache[1];
    bool loadedAfterWait = false;
    int answer = 0;
    auto work = [&] {
      // As a termination signal arrives: the loop reads it while the code below waits.
      tk::PostDeferred([] { tk::EndSession(); });
      switch (c.wait) {
        case Wait::Events:
          for (int round = 0; round < 100 && !tk::SessionEnding(); ++round) tk::WaitForEvents(10);
          tk::WaitForEvents(10);
          break;
        case Wait::MessageBox:
          answer = tk::MsgBox("File header broken", tk::vbYesNo | tk::vbDefaultButton2);
          break;
        case Wait::DisplaysYesBox:
          answer = tk::detail::ActiveBackend()->Dialogs().MsgBox("Delete every rating?", tk::vbYesNo, "Ratings");
          break;
        case Wait::ModalForm:
          tk::NewForm<frmDialog>().Show(tk::vbModal, &owner);
          break;
      }
      loadedAfterWait = owner.IsLoaded();
      // What the waiting code goes on with, as the page loader with its page's surface.
      surface.SetWidth(300);
    };
    if (c.inCommand) {
      owner.cmdGo.Click = work;
      owner.cmdGo.Raise(owner.cmdGo.Click);
    } else {
      const tk::ProgramCodeRunning start;
      work();
    }
    EXPECT_TRUE(tk::SessionEnding());
    EXPECT_TRUE(loadedAfterWait);
    if (c.wait == Wait::MessageBox || c.wait == Wait::DisplaysYesBox) {
      EXPECT_EQ(answer, tk::vbNo);
    }
    // Then the program's loop unloads every window and ends.
    EXPECT_EQ(RunLoopUntilTheEnd(), 0);
    EXPECT_TRUE(tk::Forms().empty());
  }
}

// A termination signal is seen at once, on any thread, by work that lets no event run (reading a
// large file in pieces, say), before the loop has read it; the program's loop then unloads every
// window and ends. In a process of its own: a second signal would end this one.
TEST_F(QtLifetimeTest, ATerminationSignalIsSeenAtOnceByWorkThatLetsNoEventRun) {
  const std::string style = GTEST_FLAG_GET(death_test_style);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        SignalInACommand();
        std::exit(0);
      },
      testing::ExitedWithCode(0), "before 0, in the command 1, on another thread 1, ending 0; loop 0, windows 0");
  GTEST_FLAG_SET(death_test_style, style);
}

// What Qt's xcb plugin does when the X server has gone: a warning, then exit(1) from inside the
// program's loop, with a window and its menus up. Exit's static destructors would delete those
// menus after Qt's own storage has gone; instead the program's procedure runs (here it saves a
// line after letting events run as a step that waits would) and the process ends at once.
TEST_F(QtLifetimeTest, TheDisplayGoingAwayRunsTheProgramsProcedureAndEndsTheProcessAtOnce) {
  const std::string style = GTEST_FLAG_GET(death_test_style);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        frmOwner& owner = tk::FormOf<frmOwner>();
        owner.Show();
        tk::SetDisplayLostProcedure([&owner] {
          tk::WaitForEvents(10);
          std::fprintf(stderr, "saved while %s\n", owner.IsLoaded() ? "loaded" : "gone");
        });
        tk::PostDeferred([] {
          qWarning("The X11 connection broke (error 1). Did the X11 server die?");
          std::exit(1);
        });
        RunLoopUntilTheEnd();
        std::exit(0);  // not reached
      },
      testing::ExitedWithCode(1),
      ": the connection to the display broke \\(X11 error 1\\); the program ends\nsaved while loaded\n$");
  GTEST_FLAG_SET(death_test_style, style);
}

}  // namespace
