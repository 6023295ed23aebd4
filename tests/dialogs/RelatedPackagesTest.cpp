// The related programs window through the test host: its rows by language, the addresses its links
// open, worked out at the click, and its keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/modPUC.h"
#include "dialogs/DialogsFixture.h"
#include "dialogs/frmRelatedPackages.h"
#include "language/CLanguage.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/Input.h"
#include "platform/toolkit/KeyCodes.h"
#include "support/RecordingOpener.h"

namespace {

using tk::vk::kEnter, tk::vk::kEscape;
// Shows the related programs window modally and checks its texts in three language settings, the
// addresses its links open and the keys that close it. Open is the common path: it runs a test's
// script inside the shown window and then closes the window if the script has not. The selected
// language is shared state in AppLanguage, so the moment it is set, before Open or within the
// script, decides what a test proves. The host is kept as a std::string so that literals can be
// joined to it.
const std::string kHost(modPUC::kMakerHost);

class RelatedPackagesTest : public DialogsTest {
 protected:
  void Open(const std::function<void(frmRelatedPackages&)>& script) {
    // Registered before Show, since the modal call runs the script. OK is pressed only while the
    // window is still loaded, which lets a script close it by itself.
    host.OnModal<frmRelatedPackages>([&script](frmRelatedPackages& window) {
      script(window);
      if (window.IsLoaded()) window.cmdAceptar.SetValue(true);
    });
    tk::FormOf<frmRelatedPackages>().Show(tk::vbModal, &main);
  }
};

TEST_F(RelatedPackagesTest, TheRowsFollowTheLanguageExceptTheOutsideProjectsPages) {
  // Language 1 has its own tools page under /es. Language 5 shows the fallback: the address
  // without a language part, and a 7zip text that is only the list of file types.
  struct Case {
    const char* name;
    int16_t language;
    const char* sevenZip;
    std::string toolsPage;
  } cases[] = {
      {"English", 0, "7zip: Needed to open some cb7, 7z, cbt, tar files:", "https://" + kHost + "/toolslinks"},
      {"Spanish", 1,
       "7zip: Necesario para abrir algunos ficheros cb7, 7z, cbt, tar:", "https://" + kHost + "/es/toolslinks"},
      {"language 5", 5, "7zip: cb7, 7z, cbt, tar:", "https://" + kHost + "/toolslinks"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Has to come before Open, as the window takes its texts while loading.
    AppLanguage.SetLanguageSelected(c.language);
    Open([&c](frmRelatedPackages& window) {
      EXPECT_EQ(window.Caption(), AppLanguage.GetString("FRMPACK"));
      EXPECT_FALSE(window.ControlBox());
      EXPECT_EQ(window.cmdAceptar.Caption(), AppLanguage.GetString("CLOSE"));
      EXPECT_EQ(window.lblDesc1.Caption(), AppLanguage.GetString("FRMPACK_CBXSHELLDESC"));
      EXPECT_EQ(window.lblDesc4.Caption(), c.sevenZip);
      EXPECT_EQ(window.lblDesc5.Caption(), "ffmpeg: " + AppLanguage.GetString("RELATEDAPPS_FFMPEG"));
      // Our own pages: row 1 taken to https, row 3 left as stored.
      EXPECT_EQ(window.lblweb1.Text(), "https://" + kHost + "/thumbnails.html");
      // Only this address varies with the language; the other four are compared with the same text
      // in each case.
      EXPECT_EQ(window.lblweb2.Text(), c.toolsPage);
      EXPECT_EQ(window.lblweb3.Text(), "http://" + kHost + "/pdfprinter.html");
      EXPECT_EQ(window.lblweb4.Text(), "https://www.7-zip.org/");
      EXPECT_EQ(window.lblweb5.Text(), "https://ffmpeg.org/download.html");
    });
  }
}

TEST_F(RelatedPackagesTest, ALinkOpensItsAddressAsTheLanguageIsAtTheClick) {
  pmtest::RecordingOpener opener;
  std::vector<std::string> shown;
  Open([&shown](frmRelatedPackages& window) {
    // Changed after the fields were filled, so that the text shown and the address opened can
    // differ.
    AppLanguage.SetLanguageSelected(1);
    for (tk::TextBox* link : {&window.lblweb1, &window.lblweb2, &window.lblweb3, &window.lblweb4, &window.lblweb5}) {
      shown.push_back(link->Text());
      ClickOn(*link);
    }
  });
  // The second field still shows the address from before the switch, so the texts are not rebuilt
  // while the window is open.
  EXPECT_EQ(shown[1], "https://" + kHost + "/toolslinks");
  std::vector<std::string> expected = shown;
  // The click works out the Spanish address anew; the other links open just what they show.
  expected[1] = "https://" + kHost + "/es/toolslinks";
  // Waits for all five targets and sorts both lists, so the order in which the openings arrive
  // does not matter.
  std::vector<std::string> opened = opener.WaitForTargets(5);
  std::sort(opened.begin(), opened.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(opened, expected);
}

// The keys are sent to the link fields and not to the button, so the window has to act on them
// wherever the focus is.
TEST_F(RelatedPackagesTest, EscEnterAndCtrlEnterCloseItFromALinkField) {
  struct Case {
    const char* name;
    std::function<void(frmRelatedPackages&)> keys;
  } cases[] = {
      {"Esc", [](frmRelatedPackages& w) { tk::input::KeyPress(w.lblweb2, kEscape); }},
      {"Enter", [](frmRelatedPackages& w) { tk::input::KeyPress(w.lblweb4, kEnter); }},
      {"Ctrl+Enter", [](frmRelatedPackages& w) { tk::input::KeyDown(w.lblweb5, kEnter, tk::vbCtrlMask); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open([&c](frmRelatedPackages& window) {
      c.keys(window);
      // Checked inside the script, before Open's own closing step could hide a key that did
      // nothing.
      EXPECT_FALSE(window.IsLoaded());
    });
  }
}

}  // namespace
