// The double-page panel opened by the main window's settings command through the test host, its
// boxes running the window's real double-page commands (three of them recorded on their way): the
// boxes that follow double page, the re-read after a command that changes other items, the change
// of pairs, and the keys that close it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/modMainStartState.h"
#include "dialogs/frmDoublePageConfig.h"
#include "mainwindow/MainWindowFixture.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/Input.h"
#include "platform/toolkit/KeyCodes.h"
#include "platform/toolkit/TestHost.h"
#include "support/WatchedPageWindow.h"
#include "ui/modEscuchaba.h"

namespace {

using tk::vk::kEnter, tk::vk::kEscape;

// The window whose overridable double-page commands note that they ran, and whether the panel
// was enabled meanwhile.
class PanelMain : public frmMain {
 public:
  // The two lists run in parallel: entry i of panelEnabled belongs to the command named in entry i
  // of runs.
  std::vector<std::string> runs;
  std::vector<bool> panelEnabled;
  void menuDoublePage_Click() override {
    Note("double page");
    frmMain::menuDoublePage_Click();
  }
  void menuDoublePageChangePairs_Click() override {
    Note("pairs");
    frmMain::menuDoublePageChangePairs_Click();
  }
  void MenuMangaDoublePage_Click() override {
    Note("manga");
    frmMain::MenuMangaDoublePage_Click();
  }

 private:
  // Called before the real command, so it records the state in which the panel started the
  // command, not the one the command left behind.
  void Note(const std::string& name) {
    runs.push_back(name);
    panelEnabled.push_back(tk::FormOf<frmDoublePageConfig>().Enabled());
  }
};

// Pairs a box of the panel with the menu item it must reflect. Both are pointers to members, so
// one table serves whichever panel and main window a test has at hand.
struct Mirror {
  const char* name;
  tk::CheckBox frmDoublePageConfig::*box;
  tk::Menu frmMain::*item;
};
const Mirror kMirrors[] = {
    {"chkActivate", &frmDoublePageConfig::chkActivate, &frmMain::menuDoublePage},
    {"chkSeparation", &frmDoublePageConfig::chkSeparation, &frmMain::menudoublepagseparation},
    {"chkShadow", &frmDoublePageConfig::chkShadow, &frmMain::menudoublepagShadow},
    {"chkSameSize", &frmDoublePageConfig::chkSameSize, &frmMain::mnuDoublePageIgualarSize},
    {"ChkVertical", &frmDoublePageConfig::ChkVertical, &frmMain::menuDoublePageV},
    {"chkShowLast", &frmDoublePageConfig::chkShowLast, &frmMain::menuDoublePageShowLast},
    {"chkMangaMode", &frmDoublePageConfig::chkMangaMode, &frmMain::MenuMangaDoublePage},
    {"chkDoubleOrig", &frmDoublePageConfig::chkDoubleOrig, &frmMain::mnuDoublePageNativas},
};

class DoublePagePanel : public MainWindowTest {
 protected:
  // Existing forms are destroyed before PanelMain is fetched and loaded, so the recording window
  // is the one whose settings command opens the panel.
  DoublePagePanel() {
    modEscuchaba::ResetModalGuard();
    tk::DestroyAllForms();
    main = &tk::FormOf<PanelMain>();
    tk::Load(*main);
  }
  ~DoublePagePanel() override { modEscuchaba::ResetModalGuard(); }

  // Sets the tick, entry 74 and the dependent items directly instead of clicking the menu item, so
  // that runs stays empty until the panel itself starts a command.
  void SetMode(bool on) {
    main->menuDoublePage.SetChecked(on);
    SetSlot(74, on ? "1" : "0");
    main->ShowDoublePageState(on);
  }

  // The script is registered first because the click below returns only after the modal panel has
  // closed. Each script must therefore close the panel itself, and `played` makes the test fail if
  // the panel never opened.
  void Play(const std::function<void(frmDoublePageConfig&)>& script) {
    bool played = false;
    host.OnModal<frmDoublePageConfig>([&](frmDoublePageConfig& panel) {
      played = true;
      EXPECT_EQ(panel.Owner(), main);
      EXPECT_EQ(panel.Caption(), "Double page settings");
      script(panel);
    });
    main->menuDoublePageConfig.Click();
    EXPECT_TRUE(played);
    EXPECT_FALSE(tk::FormOf<frmDoublePageConfig>().IsLoaded());
  }

  // Every box shows its item's tick and enabled state, and the button the pairing item's.
  void ExpectMirrored(frmDoublePageConfig& panel) {
    // Both sides are read at the moment of the call, so calling this again after a command also
    // checks that the panel has re-read the items.
    for (const Mirror& m : kMirrors) {
      SCOPED_TRACE(m.name);
      EXPECT_EQ((panel.*m.box).Value() == tk::vbChecked, (main->*m.item).Checked());
      EXPECT_EQ((panel.*m.box).Enabled(), (main->*m.item).Enabled());
    }
    EXPECT_EQ(panel.Command1.Enabled(), main->menuDoublePageChangePairs.Enabled());
  }

  PanelMain* main = nullptr;
  tk::TestHost host{[](const std::string& message) { ADD_FAILURE() << message; }};
};

TEST_F(DoublePagePanel, TickingActivateSwitchesDoublePageOnAndShowsTheTicksTheSwitchSet) {
  SetMode(false);
  main->menudoublepagseparation.SetChecked(true);
  main->menudoublepagShadow.SetChecked(false);  // each box shows its own item
  main->MenuMangaDoublePage.SetChecked(false);
  main->menuDoublePageShowLast.SetChecked(false);
  // Entries 100 and 79 say 1 while their menu items were just cleared. If those boxes are ticked
  // after the switch, the command has set the items from the entries and the panel has read them
  // again.
  SetSlot(100, "1");  // advance one page
  SetSlot(75, "1");   // vertical
  SetSlot(79, "1");   // manga
  SetSlot(245, "0");  // original spreads not detected
  Play([&](frmDoublePageConfig& panel) {
    ExpectMirrored(panel);
    EXPECT_TRUE(panel.chkActivate.Enabled());
    EXPECT_FALSE(panel.Command1.Enabled());
    // With double page off, only the activate box may be used. Comparing the member pointers picks
    // it out of the table.
    for (const Mirror& m : kMirrors) {
      const bool enabled = (panel.*m.box).Enabled();
      EXPECT_EQ(enabled, m.box == &frmDoublePageConfig::chkActivate) << m.name;
    }
    // A disabled box still shows its item's tick.
    EXPECT_EQ(panel.chkSeparation.Value(), tk::vbChecked);

    panel.chkActivate.UserToggled();
    // The re-read changed the manga box, whose Click ran no command.
    EXPECT_EQ(main->runs, std::vector<std::string>{"double page"});
    // The panel is disabled while the command runs and enabled again once it has returned.
    EXPECT_EQ(main->panelEnabled, std::vector<bool>{false});
    EXPECT_TRUE(panel.Enabled());
    ExpectMirrored(panel);
    EXPECT_TRUE(panel.Command1.Enabled());
    EXPECT_EQ(panel.chkShowLast.Value(), tk::vbChecked);
    EXPECT_EQ(panel.ChkVertical.Value(), tk::vbChecked);
    EXPECT_EQ(panel.chkMangaMode.Value(), tk::vbChecked);
    EXPECT_EQ(panel.chkDoubleOrig.Value(), tk::vbUnchecked);

    // The second toggle goes back to single pages, which disables the dependent boxes again and
    // leaves entry 74 at 0 after two runs of the command.
    panel.chkActivate.UserToggled();
    ExpectMirrored(panel);
    EXPECT_FALSE(panel.chkSeparation.Enabled());
    EXPECT_FALSE(panel.Command1.Enabled());
    panel.cmdAceptar.Click();
  });
  EXPECT_EQ(main->runs, (std::vector<std::string>{"double page", "double page"}));
  EXPECT_EQ(Slot(74), "0");
}

TEST_F(DoublePagePanel, ChangePairsAndTheOwnItemBoxesTouchNoOtherBox) {
  SetMode(true);
  std::vector<int16_t> shown;
  // A show can report several stages. Only the choice of pages is noted, which is enough to tell
  // that the command showed something.
  pmtest::WatchedPageWindow pages{[&](const viewer::PagesNotice& notice) {
    if (notice.stage == viewer::PagesNotice::Stage::Chosen) shown.push_back(notice.first);
  }};
  // Pages 5 and 6 of a list of eight pictures on screen; only the pages each show chooses are heard.
  modMainStart::OpenMode = modMainStart::OpenModes::Images;
  modMainStart::FileList().Clear();
  for (int page = 1; page <= 8; ++page)
    modMainStart::FileList().AddItem("/pictures/p" + std::to_string(page) + ".jpg", -1);
  // The pair stands in the middle of the list, with pictures left on both sides of it.
  modMainStart::CurrentPage = {5, 6};
  // Entry 81 starts at 0, so the 1 expected below can only come from the change of pairs.
  SetSlot(81, "0");
  SetSlot(100, "0");
  main->menuDoublePageShowLast.SetChecked(false);
  Play([&](frmDoublePageConfig& panel) {
    // The values are compared with this copy rather than with the menu items, since a box and its
    // item changing together would still agree.
    std::vector<int> before;
    for (const Mirror& m : kMirrors) before.push_back((panel.*m.box).Value());
    panel.Command1.Click();
    EXPECT_EQ(main->runs, std::vector<std::string>{"pairs"});
    EXPECT_EQ(main->panelEnabled, std::vector<bool>{false});
    EXPECT_EQ(Slot(81), "1");
    EXPECT_FALSE(shown.empty());
    std::vector<int> after;
    for (const Mirror& m : kMirrors) after.push_back((panel.*m.box).Value());
    EXPECT_EQ(after, before);

    // This box changes its own item and entry 100, from 0 to 1, and the panel must still match the
    // menu afterwards.
    panel.chkShowLast.UserToggled();
    EXPECT_EQ(Slot(100), "1");
    ExpectMirrored(panel);
    panel.cmdAceptar.Click();
  });
}

TEST_F(DoublePagePanel, EveryCloseKeyClosesWithTheChangesKept) {
  struct Case {
    const char* name;
    std::function<void(frmDoublePageConfig&)> close;
  };
  const Case cases[] = {
      {"Close", [](frmDoublePageConfig& p) { p.cmdAceptar.Click(); }},
      {"Enter", [](frmDoublePageConfig& p) { tk::input::KeyPress(p, kEnter); }},
      {"Esc", [](frmDoublePageConfig& p) { tk::input::KeyPress(p, kEscape); }},
      {"Ctrl+Enter", [](frmDoublePageConfig& p) { tk::input::KeyDown(p, kEnter, tk::vbCtrlMask); }},
  };
  SetMode(true);
  // The rounds share one main window and each toggles the shadow, so its tick alternates. The
  // expectation is therefore taken from the state at the start of the round: if it was ticked,
  // entry 334 must end as 0, otherwise as 1.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const bool shadow = main->menudoublepagShadow.Checked();
    Play([&](frmDoublePageConfig& panel) {
      panel.chkShadow.UserToggled();
      c.close(panel);
    });
    EXPECT_NE(main->menudoublepagShadow.Checked(), shadow);
    EXPECT_EQ(Slot(334), shadow ? "0" : "1");
  }
}

}  // namespace
