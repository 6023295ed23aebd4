// The core's hooks that the desktop answers by default, and window handles as the hand-off stores them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "core/CoreHooks.h"
#include "instance/PeerFiles.h"
#include "mainwindow/MainWindowFixture.h"
#include "platform/Process.h"
#include "platform/WindowHandles.h"
#include "platform/instance/InstanceFolder.h"
#include "platform/instance/InstanceSockets.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/TestHost.h"
#include "support/TestFolders.h"
#include "ui/modEnqueueFromExplorer.h"

namespace {

class LoadedForm : public tk::Form {
 public:
  explicit LoadedForm(const std::string& name) : Form(name) { EndDesign(); }
};

class ToolkitHooksTest : public testing::Test {
 protected:
  // Forms outlive the test that makes them, so they are destroyed both before and after it: a form
  // left by another test would otherwise turn up in LoadedWindows.
  ToolkitHooksTest() { tk::DestroyAllForms(); }
  ~ToolkitHooksTest() override { tk::DestroyAllForms(); }
  core::CoreHooks hooks;
};

// Forms are created as first, second, frmNeverLoaded but loaded as second, first. The expected
// list follows the order of loading, and a form that was created and not loaded is absent from it.
TEST_F(ToolkitHooksTest, WindowsAreTheToolkitsLoadedForms) {
  tk::Form& first = tk::NewForm<LoadedForm>("frmFirst");
  tk::Form& second = tk::NewForm<LoadedForm>("frmSecond");
  tk::NewForm<LoadedForm>("frmNeverLoaded");
  tk::Load(second);
  tk::Load(first);
  EXPECT_EQ(hooks.LoadedWindows(), (std::vector<core::WindowHandle>{second.hWnd(), first.hWnd()}));

  hooks.SetWindowTopmost(first.hWnd(), true);
  EXPECT_TRUE(first.Topmost());
  EXPECT_FALSE(second.Topmost());
  hooks.SetWindowTopmost(first.hWnd(), false);
  EXPECT_FALSE(first.Topmost());

  second.SetWindowState(tk::vbMinimized);
  EXPECT_TRUE(hooks.IsWindowMinimized(second.hWnd()));
  EXPECT_FALSE(hooks.IsWindowMinimized(first.hWnd()));
  EXPECT_FALSE(hooks.IsWindowMinimized(0));

  // The answer tells whether the handle names a form, not whether anything blinked: a count of 0
  // still gives true, while a handle with this process's id and a serial no loaded form has gives
  // false.
  EXPECT_TRUE(hooks.FlashWindow(first.hWnd(), 2, 1000, 500));
  EXPECT_TRUE(hooks.FlashWindow(first.hWnd(), 0, 0, 0));
  EXPECT_FALSE(hooks.FlashWindow(platform::MakeWindowHandle(getpid(), 4), 2, 1000, 500));
}

TEST_F(ToolkitHooksTest, ShellQuestionsAreYesNoBoxesThatDefaultToNo) {
  struct Case {
    const char* name;
    core::ShellQuestion question;
    int answer;
    bool yes;
    std::string title;
  };
  const Case cases[] = {
      {"delete, yes", core::ShellQuestion::PermanentDelete, tk::vbYes, true, "Delete"},
      {"delete, no", core::ShellQuestion::PermanentDelete, tk::vbNo, false, "Delete"},
      {"replace, yes", core::ShellQuestion::ReplaceFile, tk::vbYes, true, "Replace"},
      {"replace, closed", core::ShellQuestion::ReplaceFile, tk::vbCancel, false, "Replace"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new host for each case keeps the boxes of earlier cases out of the count below. The answer
    // has to be set before the question is asked, because the box is answered while
    // AskShellQuestion runs.
    tk::TestHost host([](const std::string& message) { ADD_FAILURE() << message; });
    host.AnswerMsgBox(c.answer);
    EXPECT_EQ(hooks.AskShellQuestion(c.question, "/comics/old issue.cbz"), c.yes);
    // ASSERT, because the lines below index the first box; a failure here also ends the remaining
    // cases.
    ASSERT_EQ(host.MsgBoxes().size(), 1u);
    // The opening quote tells the short name from the path: in the path a slash stands before "old
    // issue.cbz", so the full path alone would not satisfy this check.
    EXPECT_NE(host.MsgBoxes()[0].prompt.find("\"old issue.cbz\""), std::string::npos);
    EXPECT_NE(host.MsgBoxes()[0].prompt.find("/comics/old issue.cbz"), std::string::npos);
    // No is the second button of a Yes/No box, so the default button is the one that changes
    // nothing.
    EXPECT_EQ(host.MsgBoxes()[0].buttons, tk::vbYesNo | tk::vbQuestion | tk::vbDefaultButton2);
    EXPECT_EQ(host.MsgBoxes()[0].title, c.title);
  }
}

TEST(WindowHandles, NameTheProcessTheyBelongTo) {
  LoadedForm first("frmFirst"), second("frmSecond");
  EXPECT_NE(first.hWnd(), second.hWnd());
  EXPECT_EQ(platform::ProcessOfWindow(first.hWnd()), getpid());
  EXPECT_EQ(platform::ProcessOfWindow(second.hWnd()), getpid());
  struct Case {
    const char* name;
    platform::WindowHandle window;
    int32_t process;
  };
  // A serial with all 32 bits set must not disturb the process number read back. A value without a
  // process part gives 0, and so does a negative one, rather than a negative process number.
  const Case cases[] = {
      {"none", 0, 0},
      {"a process and a serial", platform::MakeWindowHandle(4194304, 0xFFFFFFFFu), 4194304},
      {"a serial alone", 0x1000, 0},
      {"negative", -4096, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(platform::ProcessOfWindow(c.window), c.process);
  }
}

// As a member, the environment is in place before the test body loads the main window and stores a
// handle, and it goes before the base fixture is torn down.
class ReceiverHandleTest : public MainWindowTest {
 protected:
  pmtest::IsolatedEnvironment environment;
};

TEST_F(ReceiverHandleTest, TheStoredReceiverIsTheMainWindowsOwnHandle) {
  frmMain& main = LoadMain();
  modEnqueueFromExplorer::StoreActiveWindowHandle(main.hWnd());
  EXPECT_EQ(modEnqueueFromExplorer::ReadActiveWindowHandle(), main.hWnd());
  EXPECT_EQ(pmtest::ReadFile(platform::ReceiverFilePath()), std::to_string(main.hWnd()));

  // A copy that ended and left its socket: its main window is gone, and nothing reaches it.
  platform::ChildProcess ended;
  // Waiting for `true` to finish yields an id that belonged to a real process which has now ended.
  ASSERT_TRUE(ended.Start({"true", {}}));
  ended.Wait();
  ASSERT_TRUE(pmtest::LeaveDeadSocket(platform::InstanceFolder() + "/" + std::to_string(ended.Pid()) + ".sock"));
  // The serial is the low 32 bits of the live main window's handle, so the process part is what
  // must make IsWindow say no.
  const platform::WindowHandle dead = platform::MakeWindowHandle(ended.Pid(), static_cast<uint32_t>(main.hWnd()));
  EXPECT_FALSE(platform::IsWindow(dead));
  EXPECT_EQ(modEnqueueFromExplorer::SendPathToInstance(dead, "/comics/a.cbz"), platform::HandOffResult::NotTaken);
  // A receiver that died does not keep the role from this copy.
  modEnqueueFromExplorer::ClearActiveWindowHandle(main.hWnd());
  // The file is not empty at this point: StoreActiveWindowHandleIfNone has to treat a stored
  // handle whose process has ended as none and replace it.
  modEnqueueFromExplorer::StoreActiveWindowHandle(dead);
  modEnqueueFromExplorer::StoreActiveWindowHandleIfNone(main.hWnd());
  EXPECT_EQ(modEnqueueFromExplorer::ReadActiveWindowHandle(), main.hWnd());
}

}  // namespace
