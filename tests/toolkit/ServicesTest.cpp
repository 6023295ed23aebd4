/*
 * Checks the toolkit's services without a display: message boxes, dialogs, colours, screen,
 * program data, clipboard and caption marks. Where a user would answer, a test host stands in: a
 * test queues an answer, calls the service as a program would, then reads back both the result and
 * the request the host recorded. Several services rest on state shared by the process, such as the
 * system colours, the screen service and the request to end, so tests that change it also put it
 * back.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include "ToolkitFixture.h"
#include "platform/EndRequest.h"
#include "platform/toolkit/Label.h"
#include "support/EndRequest.h"

namespace tktest {
namespace {

using ServicesTest = ToolkitTest;

TEST_F(ServicesTest, MessageBoxesAreRecordedWithTheirFlagsAndAnsweredFromTheScript) {
  host.AnswerMsgBox(tk::vbNo);
  int flags = tk::vbYesNo | tk::vbQuestion | tk::vbDefaultButton2;
  EXPECT_EQ(tk::MsgBox("Delete the file?", flags, "Confirm"), tk::vbNo);
  // Answers are queued one box at a time, each before the box that uses it: vbNo went to the
  // first, vbOK goes to the next.
  host.AnswerMsgBox(tk::vbOK);
  tk::MsgBox("Done");
  // The indexing below needs both entries, so a wrong count stops the test here.
  ASSERT_EQ(host.MsgBoxes().size(), 2u);
  EXPECT_EQ(host.MsgBoxes()[0].prompt, "Delete the file?");
  EXPECT_EQ(host.MsgBoxes()[0].buttons, flags);
  EXPECT_EQ(host.MsgBoxes()[0].title, "Confirm");
  EXPECT_EQ(host.MsgBoxes()[1].title, "Pelmorad");  // the program's title by default
  EXPECT_EQ(host.Log(), (std::vector<std::string>{"MsgBox: Delete the file?", "MsgBox: Done"}));
}

TEST(ServicesWithoutScript, AnUnexpectedMessageBoxFailsAndAnswersCancel) {
  std::vector<std::string> failures;
  // Built by hand with its own failure callback, so the complaints about unscripted requests are
  // collected and compared instead of failing the test.
  tk::TestHost host([&failures](const std::string& message) { failures.push_back(message); });
  EXPECT_EQ(tk::MsgBox("Overwrite?", tk::vbYesNo), tk::vbCancel);
  EXPECT_EQ(tk::InputBox("Name?"), "");
  EXPECT_FALSE(tk::Dialogs().OpenFile({}).accepted);
  EXPECT_EQ(failures, (std::vector<std::string>{"unexpected MsgBox: Overwrite?", "unexpected InputBox: Name?",
                                                "unexpected OpenFile: "}));
}

TEST_F(ServicesTest, DialogsHandBackTheScriptedChoiceAndKeepTheRequest) {
  host.AnswerInputBox(std::string("Ana"));
  // The second answer is nullopt, a cancelled box: the result is an empty string and not the
  // default "x".
  host.AnswerInputBox(std::nullopt);
  EXPECT_EQ(tk::InputBox("Name?", "", "x"), "Ana");
  EXPECT_EQ(tk::InputBox("Name?", "", "x"), "");

  host.AnswerOpenFile({true, {"/a.cbz", "/b.cbz"}, 2});
  tk::FileDialogRequest request;
  request.title = "Open";
  request.filters = {{"Comics", "*.cbz;*.cbr"}, {"All", "*.*"}};
  request.multiSelect = true;
  tk::FileDialogResult result = tk::Dialogs().OpenFile(request);
  EXPECT_EQ(result.files.size(), 2u);
  EXPECT_EQ(result.filterIndex, 2);
  EXPECT_EQ(host.FileRequests().at(0).filters.at(0).second, "*.cbz;*.cbr");

  host.AnswerFolder({true, "/comics", true});
  tk::FolderDialogResult folder = tk::Dialogs().BrowseFolder({"Pick", "/", "Recursive", false, true});
  EXPECT_EQ(folder.folder, "/comics");
  EXPECT_TRUE(folder.checkBoxValue);
  EXPECT_EQ(host.FolderRequests().at(0).checkBoxCaption, "Recursive");

  host.AnswerColor({true, tk::RGB(1, 2, 3)});
  // The colour asked with differs from the scripted one, so handing back the request would not
  // pass.
  EXPECT_EQ(tk::Dialogs().ChooseColor({tk::RGB(9, 9, 9), true}).color, tk::RGB(1, 2, 3));
}

TEST(Services, DefaultButtonsAnswerWhenNobodyCanBeAsked) {
  struct Case {
    int buttons;
    int result;
  };
  // With no default flag the first button answers, as Yes does for vbYesNo; vbDefaultButton2 moves
  // that to No. The last case adds an icon flag, which must not disturb the choice.
  const Case cases[] = {{tk::vbOKOnly, tk::vbOK},
                        {tk::vbYesNo, tk::vbYes},
                        {tk::vbYesNo | tk::vbDefaultButton2, tk::vbNo},
                        {tk::vbYesNoCancel | tk::vbDefaultButton3, tk::vbCancel},
                        {tk::vbOKCancel | tk::vbCritical | tk::vbDefaultButton2, tk::vbCancel}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.buttons);
    EXPECT_EQ(tk::DefaultMsgBoxResult(c.buttons), c.result);
  }
}

// Once the end is asked nobody answers: a box open when it came gives the answer that does nothing
// whatever closed it (here its default, as a user pressing Enter), and one asked afterwards is not
// shown and gives the same.
TEST_F(ServicesTest, TheEndAnswersEveryBoxWithWhatDoesNothing) {
  struct Case {
    const char* name;
    int buttons;
    int nothing;
  };
  // Cancel is the answer wherever the box has it, No for a plain Yes and No, Abort for Abort,
  // Retry, Ignore, and OK when it stands alone. The default button plays no part: both Yes and No
  // cases give No.
  const Case cases[] = {
      {"OK alone", tk::vbOKOnly | tk::vbInformation, tk::vbOK},
      {"OK, Cancel", tk::vbOKCancel, tk::vbCancel},
      {"Abort, Retry, Ignore by Ignore", tk::vbAbortRetryIgnore | tk::vbDefaultButton3, tk::vbAbort},
      {"Yes, No, Cancel", tk::vbYesNoCancel | tk::vbQuestion, tk::vbCancel},
      {"Yes, No by Yes", tk::vbYesNo | tk::vbQuestion, tk::vbNo},
      {"Yes, No by No", tk::vbYesNo | tk::vbDefaultButton2, tk::vbNo},
      {"Retry, Cancel", tk::vbRetryCancel, tk::vbCancel},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(tk::EndMsgBoxResult(c.buttons), c.nothing);
    // Made anew for each case, because each one asks for the end and the next must start without
    // it; otherwise its first box would not be shown.
    const pmtest::EndRequestCleared cleared;
    // The end comes while the box is open, and the box still closes with its default. In "Yes, No
    // by Yes" this callback returns vbYes, yet MsgBox must give vbNo.
    host.AnswerMsgBox([](int buttons) {
      platform::RequestEnd();
      return tk::DefaultMsgBoxResult(buttons);
    });
    EXPECT_EQ(tk::MsgBox("Delete every rating?", c.buttons), c.nothing);
    // Counted after the first box; an unchanged count shows that the second never reached the
    // host.
    const size_t asked = host.MsgBoxes().size();
    EXPECT_EQ(tk::MsgBox("Start the slideshow?", c.buttons), c.nothing);
    EXPECT_EQ(host.MsgBoxes().size(), asked);
  }
}

// Every dialog the same: Cancel, whether its choice was made as the end came or it is asked after.
TEST_F(ServicesTest, TheEndCancelsEveryDialog) {
  const pmtest::EndRequestCleared cleared;
  // Wraps an answer in a callable that asks for the end and then returns it, so an accepted choice
  // arrives together with the end. The answer is captured by value because the callable outlives
  // this call.
  auto endThen = [](auto answer) {
    return [answer] {
      platform::RequestEnd();
      return answer;
    };
  };
  host.AnswerOpenFileBy(endThen(tk::FileDialogResult{true, {"/comics/a.pmr"}, 1}));
  EXPECT_FALSE(tk::Dialogs().OpenFile({}).accepted);
  EXPECT_TRUE(tk::Dialogs().OpenFile({}).files.empty());
  // The end asked during the open dialog still holds; without clearing it the save dialog would be
  // cancelled before its scripted answer ran.
  platform::ClearEndRequest();
  host.AnswerSaveFileBy(endThen(tk::FileDialogResult{true, {"/videos/out.mp4"}, 1}));
  const tk::FileDialogResult saved = tk::Dialogs().SaveFile({});
  EXPECT_FALSE(saved.accepted);
  EXPECT_TRUE(saved.files.empty());
  EXPECT_FALSE(tk::Dialogs().SaveFile({}).accepted);
  // Asked after the end, no dialog comes; a folder's check box stays as it was asked.
  const tk::FolderDialogResult folder = tk::Dialogs().BrowseFolder({"Pick", "/", "Recursive", true, true});
  EXPECT_FALSE(folder.accepted);
  EXPECT_TRUE(folder.folder.empty());
  EXPECT_TRUE(folder.checkBoxValue);
  EXPECT_EQ(tk::InputBox("Name?", "", "x"), "");
  EXPECT_FALSE(tk::Dialogs().ChooseColor({}).accepted);
  EXPECT_FALSE(tk::Dialogs().ChooseFont({}).accepted);
  // Open and save were each asked twice but logged once, so whatever was asked after the end
  // stayed away from the host.
  EXPECT_EQ(host.Log(), (std::vector<std::string>{"OpenFile: ", "SaveFile: "}));
}

TEST(Services, SystemColoursAreTranslatedAndWindowColoursPassUnchanged) {
  tk::ResetSysColors();
  EXPECT_EQ(tk::TranslateColor(tk::vbButtonFace), tk::RGB(212, 208, 200));
  EXPECT_EQ(tk::TranslateColor(tk::vbWindowBackground), tk::RGB(255, 255, 255));
  EXPECT_EQ(tk::TranslateColor(tk::vbActiveTitleBar), tk::GetSysColor(2));
  EXPECT_EQ(tk::TranslateColor(0x00123456), 0x00123456u);
  EXPECT_EQ(tk::RGB(0x12, 0x34, 0x56), 0x00563412u);  // 0x00BBGGRR
  // Index 15 is the colour vbButtonFace refers to, so the change must show through TranslateColor
  // at once.
  tk::SetSysColor(15, tk::RGB(1, 2, 3));
  EXPECT_EQ(tk::TranslateColor(tk::vbButtonFace), tk::RGB(1, 2, 3));
  // The colours outlast this test, so the changed one is put back for those that follow.
  tk::ResetSysColors();
}

TEST(Services, ScreenAndAppWithoutADisplay) {
  EXPECT_EQ(tk::Screen::TwipsPerPixelX(), 15);
  EXPECT_EQ(tk::Screen::Width(), 1920 * 15);
  tk::FixedScreen twoMonitors({{0, 0, 1280, 1024, true}, {1280, 0, 800, 600, false}}, 12);
  tk::SetScreenService(&twoMonitors);
  EXPECT_EQ(tk::Screen::Monitors().size(), 2u);
  EXPECT_EQ(tk::TwipsPerPixelY(), 12);
  // Three settings but two applied: repeating the hourglass does not reach the screen service
  // again.
  tk::Screen::SetMousePointer(tk::vbHourglass);
  tk::Screen::SetMousePointer(tk::vbHourglass);
  tk::Screen::SetMousePointer(tk::vbDefault);
  EXPECT_EQ(twoMonitors.AppliedPointers(), (std::vector<int>{tk::vbHourglass, tk::vbDefault}));
  // The service is a local object known by its address, so it is detached before it goes out of
  // scope.
  tk::SetScreenService(nullptr);

  EXPECT_EQ(tk::App::ThreadID(), static_cast<int>(getpid()));
  // PELMORAD_PROGRAM_DIR must be set when the tests run, since a std::string cannot be built from
  // the null that getenv gives otherwise.
  EXPECT_EQ(tk::App::Path(), std::string(getenv("PELMORAD_PROGRAM_DIR")));
  EXPECT_FALSE(tk::App::PrevInstance());
  EXPECT_FALSE(tk::App::PrevInstance());  // our own lock does not count
}

TEST_F(ServicesTest, TheClipboardKeepsTextWithRtfOrABitmap) {
  tk::Clipboard().SetText("hello", "{\\rtf1 hello}");
  EXPECT_EQ(tk::Clipboard().GetText(), "hello");
  EXPECT_EQ(host.ClipboardContents().Rtf(), "{\\rtf1 hello}");
  // Setting a picture replaces the text, so GetText is empty afterwards.
  tk::Clipboard().SetImage(tk::Bitmap32{2, 1, {0x00FF0000, 0x0000FF00}});
  EXPECT_EQ(tk::Clipboard().GetText(), "");
  EXPECT_EQ(host.ClipboardContents().Image().Width(), 2);
}

TEST(Captions, AccessKeyMarksAreNotShown) {
  struct Case {
    const char* caption;
    const char* shown;
  };
  // A doubled mark shows as one ampersand and a single one vanishes, even at the end. In "a&&&b"
  // the first two give "&" and the third only marks the b, leaving "a&b".
  const Case cases[] = {{"&Open", "Open"}, {"Save && Exit", "Save & Exit"}, {"End&", "End"}, {"a&&&b", "a&b"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    EXPECT_EQ(tk::CaptionWithoutAccessKeys(c.caption), c.shown);
  }
  // Escaping and then stripping must give back the same name, so a file name with an ampersand can
  // serve as a caption.
  EXPECT_EQ(tk::CaptionWithoutAccessKeys(tk::EscapeAccessKeys("Tom & Jerry.cbz")), "Tom & Jerry.cbz");
}

}  // namespace
}  // namespace tktest
