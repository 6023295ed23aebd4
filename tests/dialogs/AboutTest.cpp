// The about window through the test host: what it shows, where its clicks lead for each language,
// its keys and its icons.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/ProgramBuild.h"
#include "core/modPUC.h"
#include "dialogs/DialogsFixture.h"
#include "dialogs/LinkFields.h"
#include "dialogs/frmAbout.h"
#include "language/CLanguage.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/Input.h"
#include "platform/toolkit/KeyCodes.h"
#include "support/RecordingOpener.h"
#include "ui/modSetIcon.h"

namespace {

using modMainStart::BuildVariant;

using tk::vk::kEnter, tk::vk::kEscape;
const std::string kSite = "https://" + std::string(modPUC::kMakerHost);

class AboutTest : public DialogsTest {
 protected:
  // Opens the window modally and runs the script inside it. The script is registered before Show,
  // which returns only when the window has closed, so capturing it by reference is enough.
  void Open(const std::function<void(frmAbout&)>& script) {
    host.OnModal<frmAbout>([&script](frmAbout& about) {
      script(about);
      // A script may have closed the window itself, as the key tests do. Otherwise it is unloaded
      // here, or the modal Show would not end.
      if (about.IsLoaded()) tk::Unload(about);
    });
    tk::FormOf<frmAbout>().Show(tk::vbModal, &main);
  }
};

// Each mark brings its own blanks: " BETA " and " FOR WINE " have one on both sides, " DEBUG" and
// " PORTABLE" only in front. That is why two blanks follow BETA and WINE when another mark comes
// next, and why the beta text ends in one.
TEST_F(AboutTest, TheVersionNamesTheBuildsVariantInItsFixedOrder) {
  struct Case {
    const char* name;
    BuildVariant variant;
    const char* text;
  } cases[] = {
      {"release", {}, "Pelmorad v2.82 r00"},
      {"beta", {.beta = true}, "Pelmorad v2.82 r00 BETA "},
      {"debug", {.debug = true}, "Pelmorad v2.82 r00 DEBUG"},
      {"portable debug", {.debug = true, .portable = true}, "Pelmorad v2.82 r00 DEBUG PORTABLE"},
      {"every mark", {true, true, true, true}, "Pelmorad v2.82 r00 BETA  DEBUG FOR WINE  PORTABLE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(modMainStart::AboutVersionText(c.variant), c.text);
  }
}

TEST_F(AboutTest, ItShowsTheVersionTextsAndAddressesWithTheLinksLook) {
  // Set before the window opens, which is expected to come up topmost because of it.
  hooks.alwaysOnTop = true;
  // Declared outside the script so that the handles can still be looked up once the window is
  // gone.
  std::intptr_t big = 0, small = 0;
  Open([&](frmAbout& about) {
    EXPECT_EQ(about.Owner(), &main);
    EXPECT_TRUE(about.Topmost());
    EXPECT_TRUE(about.KeyPreview());
    EXPECT_TRUE(about.ControlBox());
    EXPECT_FALSE(about.MinButton() || about.MaxButton());
    EXPECT_EQ(about.Caption(), "About Pelmorad / Donations");
    const BuildVariant build = modMainStart::ThisBuildVariant();
    EXPECT_EQ(about.Label2.Caption(), modMainStart::AboutVersionText(build));
    if (!build.beta && !build.debug && !build.portable) {
      EXPECT_EQ(about.Label2.Caption(), "Pelmorad v2.82 r00");
    }
    EXPECT_EQ(about.Label5.Caption(), "Orvel  11/2023");
    EXPECT_EQ(about.Label3.Caption(),
              AppLanguage.GetString("FRM4_DESCRIPTION2") + " " + AppLanguage.GetString("FRM4_DESCRIPTION"));
    EXPECT_EQ(about.Label9.Caption(), "Feel free to contact with the author:");
    EXPECT_EQ(about.lblFacebook.Caption(), AppLanguage.GetString("FRM4_DONATION"));
    EXPECT_EQ(about.Label6.Text(), kSite + "/");
    EXPECT_EQ(about.txtlinkDonate.Text(), kSite + "/donate.html");
    // The mail address is decoded without the web scheme's switch.
    EXPECT_EQ(about.Label7.Text(), "orvel@pelmorad.org");
    // All three fields are locked, flat and bold to look like labels, but only the two web
    // addresses are underlined; the mail address is not in the list of link cursors below either.
    struct Field {
      tk::TextBox* box;
      bool underlined;
    } fields[] = {{&about.Label7, false}, {&about.txtlinkDonate, true}, {&about.Label6, true}};
    for (const Field& f : fields) {
      SCOPED_TRACE(f.box->Name());
      EXPECT_TRUE(f.box->Locked());
      EXPECT_EQ(f.box->BorderStyle(), 0);
      EXPECT_EQ(f.box->BackColor(), tk::vbButtonFace);
      EXPECT_TRUE(f.box->Font().Bold);
      EXPECT_EQ(f.box->Font().Underline, f.underlined);
    }
    for (tk::Control* pointing : std::vector<tk::Control*>{&about.Label2, &about.lblFacebook, &about.Picture1,
                                                           &about.txtlinkDonate, &about.Label6}) {
      SCOPED_TRACE(pointing->Name());
      EXPECT_EQ(pointing->MousePointer(), tk::vbCustom);
      EXPECT_EQ(pointing->MouseIcon(), dialogs::LinkCursor());
    }
    // On failure this leaves only the script, before the null picture is used; the checks after
    // Open still run.
    ASSERT_NE(about.Picture1.Picture(), nullptr);
    EXPECT_EQ(about.Picture1.Picture()->Width(), 218);
    EXPECT_EQ(about.Picture1.Picture()->Height(), 47);
    big = about.BigIcon();
    small = about.SmallIcon();
    EXPECT_NE(modSetIcon::IconPicture(big), nullptr);
    EXPECT_NE(modSetIcon::IconPicture(small), nullptr);
  });
  // The same handles gave pictures while the window was open. That they give none now shows that
  // closing it releases its icons.
  EXPECT_EQ(modSetIcon::IconPicture(big), nullptr);
  EXPECT_EQ(modSetIcon::IconPicture(small), nullptr);
  host.ExpectAllUsed();
}

TEST_F(AboutTest, InSpanishTheHomeFieldShowsTheDefaultFormWhileClicksOpenTheSpanishPages) {
  AppLanguage.SetLanguageSelected(1);
  pmtest::RecordingOpener opener;
  Open([](frmAbout& about) {
    EXPECT_EQ(about.Label6.Text(), kSite + "/");
    EXPECT_EQ(about.txtlinkDonate.Text(), kSite + "/es/donar.html");
    // A release that ends a selection in a field only selects.
    about.Label6.SetSelStart(0);
    about.Label6.SetSelLength(5);
    // With five characters selected, the release must open nothing. The selection is then cleared,
    // since it would keep the following click from opening the page too.
    tk::input::MouseRelease(about.Label6, tk::vbLeftButton, 0, 1, 1);
    about.Label6.SetSelLength(0);
    ClickOn(about.Label6);
    ClickOn(about.Label2);
    ClickOn(about.txtlinkDonate);
    ClickOn(about.lblFacebook);
    ClickOn(about.Picture1);
  });
  const std::string home = kSite + "/es/", donation = kSite + "/es/donar.html";
  // Five clicks give five targets: Label6 and Label2 lead to the home page, the other three to the
  // donation page.
  std::vector<std::string> opened = opener.WaitForTargets(5);
  // Sorted because the order of arrival is not fixed. The home address is the beginning of the
  // donation address, so it comes first.
  std::sort(opened.begin(), opened.end());
  EXPECT_EQ(opened, (std::vector<std::string>{home, home, donation, donation, donation}));
}

// Enter and Esc are sent as key presses, the combinations with Ctrl as key downs with a mask.
// Shift added to Ctrl+Enter must leave the window open, so the mask has to match exactly.
TEST_F(AboutTest, EnterEscAndCtrlEnterCloseItFromAnyControl) {
  struct Case {
    const char* name;
    std::function<void(frmAbout&)> keys;
    bool closes;
  } cases[] = {
      {"Enter in the home field", [](frmAbout& a) { tk::input::KeyPress(a.Label6, kEnter); }, true},
      {"Esc in the mail field", [](frmAbout& a) { tk::input::KeyPress(a.Label7, kEscape); }, true},
      {"Ctrl+Enter in the donation field",
       [](frmAbout& a) { tk::input::KeyDown(a.txtlinkDonate, kEnter, tk::vbCtrlMask); }, true},
      {"Ctrl+Shift+Enter", [](frmAbout& a) { tk::input::KeyDown(a.Label6, kEnter, tk::vbCtrlMask | tk::vbShiftMask); },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open([&c](frmAbout& about) {
      c.keys(about);
      // Checked inside the script, because Open unloads a window that is still loaded as soon as
      // the script returns.
      EXPECT_EQ(about.IsLoaded(), !c.closes);
    });
  }
}

}  // namespace
