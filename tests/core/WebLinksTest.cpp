// The web links: the connection test over a stand-in network state, and what reaches the desktop's
// opener (a recording xdg-open on the PATH) for each language and each kind of target.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/modMainStartState.h"
#include "core/modPUC.h"
#include "core/modWeb.h"
#include "language/CLanguage.h"
#include "platform/net/Network.h"
#include "platform/toolkit/TestHost.h"
#include "support/RecordingOpener.h"
#include "support/TestFolders.h"

namespace {

using platform::NetworkReachability;

const std::string kSite = "https://" + std::string(modPUC::kMakerHost);

class WebLinksTest : public testing::Test {
 protected:
  WebLinksTest() {
    modMainStart::ResetCoreState();
    AppLanguage.Init();
  }
  ~WebLinksTest() override {
    AppLanguage.SetLanguageSelected(0);
    modMainStart::ResetCoreState();
  }
  tk::TestHost host{[](const std::string& message) { ADD_FAILURE() << message; }};
};

TEST_F(WebLinksTest, TheConnectionIsTheDesktopsAnswerOrTheCallersWhenItCannotTell) {
  struct Case {
    const char* name;
    std::optional<NetworkReachability> state;
    bool assumed;
    bool connected;
  } cases[] = {
      {"no backend, assumed connected", std::nullopt, true, true},
      {"no backend, assumed not", std::nullopt, false, false},
      {"an unknown state", NetworkReachability::Unknown, true, true},
      {"disconnected", NetworkReachability::Disconnected, true, false},
      {"the local network only", NetworkReachability::Local, true, false},
      {"a site's network only", NetworkReachability::Site, true, false},
      {"online", NetworkReachability::Online, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::ScopedNetworkReachability network(c.state);
    EXPECT_EQ(modWeb::IsInternetConnected(c.assumed), c.connected);
  }
}

TEST_F(WebLinksTest, SpanishTakesTheSpanishFormsAndEveryOtherLanguageTheDefaultOnes) {
  struct Case {
    const char* name;
    int16_t language;
    std::string home, donation;
  } cases[] = {
      {"English", 0, kSite + "/", kSite + "/donate.html"},
      {"Spanish", 1, kSite + "/es/", kSite + "/es/donar.html"},
      {"language 5", 5, kSite + "/", kSite + "/donate.html"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AppLanguage.SetLanguageSelected(c.language);
    pmtest::RecordingOpener opener;
    EXPECT_EQ(modWeb::GetLinkWebAddress(), c.donation);
    // Whatever the language, the about window shows the default home form.
    EXPECT_EQ(modWeb::DefaultHomeWebAddress(), kSite + "/");
    modWeb::OpenHomeWebPage();
    EXPECT_EQ(opener.WaitForTargets(1), std::vector<std::string>{c.home});
    modWeb::OpenLinkWebPage();
    EXPECT_EQ(opener.WaitForTargets(2), (std::vector<std::string>{c.home, c.donation}));
  }
}

TEST_F(WebLinksTest, OnlyAbsoluteAddressesAndExistingPathsReachTheOpener) {
  const std::string folder = pmtest::FreshFolder("to open");
  struct Case {
    std::string target;
    bool opened;
  } cases[] = {
      {"ERROR", false},      // an address that did not decode
      {"page.html", false},  // a name in the working folder
      {"-x", false},         // an option of the opener
      {"", false},
      {"http://", false},
      {"javascript:alert(1)", false},
      {"https://example.org/a\nb", false},  // a line break inside
      {"https://example.org/a b", false},
      {folder + "/missing", false},
      {"./page.html", false},
      {"https://example.org/page", true},
      {"HTTP://example.org/", true},
      {"mailto:someone@example.org", true},
      {"file:///tmp/", true},
      {folder, true},  // an existing folder, blank in its name
  };
  pmtest::RecordingOpener opener;
  std::vector<std::string> expected;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    EXPECT_EQ(modWeb::IsTargetToOpen(c.target), c.opened);
    modWeb::OpenWithShell(c.target);
    if (c.opened) expected.push_back(c.target);
  }
  // The openers run detached, so they may write in any order.
  std::vector<std::string> seen = opener.WaitForTargets(expected.size());
  std::sort(seen.begin(), seen.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(seen, expected);
}

TEST_F(WebLinksTest, WithoutTheOpenerTheUserIsToldOncePerRunWhichPackageBringsIt) {
  pmtest::RecordingOpener missing(pmtest::RecordingOpener::Missing);
  modWeb::OpenWithShell("ERROR");  // dropped before the opener is looked for
  EXPECT_TRUE(host.MsgBoxes().empty());
  host.AnswerMsgBox(tk::vbOK);
  modWeb::OpenHomeWebPage();
  modWeb::OpenLinkWebPage();
  ASSERT_EQ(host.MsgBoxes().size(), 1u);
  EXPECT_NE(host.MsgBoxes()[0].prompt.find("xdg-utils"), std::string::npos) << host.MsgBoxes()[0].prompt;
  EXPECT_EQ(host.MsgBoxes()[0].buttons, tk::vbExclamation);
  host.ExpectAllUsed();
}

}  // namespace
