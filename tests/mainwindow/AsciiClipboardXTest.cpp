// The ASCII-art copy on a real X display (run by the ascii-clipboard check under xvfb-run): the
// display's clipboard, read back by xclip, offers the rich text and the plain text. On any other
// display the check fails: it is run nowhere else.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <future>
#include <string>

#include <QGuiApplication>

#include "core/modMainStartState.h"
#include "mainwindow/MainWindowFixture.h"
#include "platform/toolkit/EventLoop.h"
#include "support/QtApplication.h"
#include "viewer/modPageCache.h"

namespace {

// What `xclip -selection clipboard -t <target> -o` prints.
std::string ReadClipboard(const std::string& target) {
  const std::string command = "xclip -selection clipboard -t " + target + " -o 2>/dev/null";
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    pclose(pipe);
  }
  return out;
}

class AsciiClipboardXTest : public MainWindowTest {
 protected:
  static void SetUpTestSuite() { pmtest::EnsureQtApplication(); }

  // Reads while this process keeps answering the display, as the clipboard's owner must.
  static std::string ReadWhileServing(const std::string& target) {
    auto reading = std::async(std::launch::async, ReadClipboard, target);
    while (reading.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) tk::DoEvents();
    return reading.get();
  }
};

TEST_F(AsciiClipboardXTest, ThePairIsOnTheDisplaysClipboardAsRichAndPlainText) {
  ASSERT_EQ(QGuiApplication::platformName().toStdString(), "xcb")
      << "needs an X display: run tests/mainwindow/ascii-clipboard";
  ASSERT_EQ(std::system("command -v xclip >/dev/null"), 0) << "needs xclip";
  frmMain& form = LoadMain();
  modMainStart::FileList().AddItem("p/1.jpg", -1);
  modMainStart::FileList().AddItem("p/2.jpg", -1);
  modMainStart::OpenMode = modMainStart::OpenModes::Archive;
  modMainStart::CurrentPage = {1, 2};
  viewer::PageCacheSlots[0].mPagNumber = 1;
  viewer::PageCacheSlots[0].ascii_text = "ab\r\n";
  viewer::PageCacheSlots[0].ascii_rtftext = "{\\rtf1 ab}";
  viewer::PageCacheSlots[1].mPagNumber = 2;
  viewer::PageCacheSlots[1].ascii_text = "cd\r\n";
  viewer::PageCacheSlots[1].ascii_rtftext = "{\\rtf1 cd}";
  form.menuToASCII.SetChecked(true);
  form.menuDoublePage.SetChecked(true);
  form.mnuCopiarPortapapelesASCII_Click();
  EXPECT_EQ(ReadWhileServing("text/rtf"), "{\\rtf1 ab\\rtf1 cd}");
  EXPECT_EQ(ReadWhileServing("UTF8_STRING"), "ab\r\ncd\r\n");
}

}  // namespace
