// The picture's pop-up menu, the page buttons' pop-ups, the menu bar in full screen and the
// pointer over the toolbar.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/modMainStartState.h"
#include "mainwindow/KeysFixture.h"
#include "platform/toolkit/Cursor.h"
#include "platform/toolkit/Peer.h"
#include "ui/CoolMenu.h"
#include "viewer/modViewerState.h"

namespace {

// Closes the next pop-up without choosing, after noting what it showed.
void ClosePopup(tk::TestHost& host, std::string* shown = nullptr) {
  // The handler is called later, while the pop-up is open, so `shown` must still exist then. It
  // stays as it was when no pop-up opens.
  host.OnPopup([shown](tk::Menu& menu) -> tk::Menu* {
    if (shown != nullptr) *shown = menu.Name();
    return nullptr;
  });
}

// Main items and pop-up items start in opposite states, so a pop-up item that ends up equal to its
// main item was copied, and one that kept its state was not.
TEST_F(KeysTest, PopupCopiesTheMainItemsState) {
  struct Case {
    const char* name;
    bool mainOn;  // every main item enabled and checked, or none
    bool fullScreen;
    bool listChecked;
  };
  const Case cases[] = {
      {"all on, in a window", true, false, true},
      {"all off, in a window", false, false, false},
      {"all on, in full screen: the page list item is off", true, true, true},
      {"all off, in full screen, the list unchecked", false, true, false},
  };
  // Pop-up items with the main item whose enabled state, check mark or both they take.
  struct Mirror {
    const char *popup, *main;
    bool enabled, checked;
  };
  const Mirror mirrors[] = {
      {"mnuPopupCopyClipboard", "mnuCopiarPortapapeles", true, false},
      {"MnuPopupAnterior", "MenuAnterior", true, false},
      {"MnuPopupSiguiente", "MenuSiguiente", true, false},
      {"mnuPopupAumentar", "MenuAumentar", true, false},
      {"mnuPopupReducir", "MenuReducir", true, false},
      {"MnuPopupVerAncho", "MenuVerAncho", true, true},
      {"MnuPopupVerAlto", "MenuVerAlto", true, true},
      {"MnuPopupVerSAlto", "MenuVerSalto", true, true},
      {"MnuPopupVista100", "MenuVista100", true, true},
      {"MnuPopupVerAmbos", "menuVerAmbos", true, true},
      {"mnuPopupFullScreen", "MenuFullScreen", true, true},
      {"mnuPopupMostrarBarra", "mnuMostrarBarra", false, true},
      {"mnuPopupAutoOcultarBarra", "mnuAutoOcultarBarra", false, true},
      {"mnuPopupAutoOcultarBarraSoloFullScreen", "mnuAutoOcultarBarraSoloFullScreen", false, true},
  };
  // One window serves all the cases, so a case has to set whatever state it depends on, including
  // what an earlier one changed.
  RecordingMain& form = LoadWindow();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const Mirror& m : mirrors) {
      for (tk::Menu* item : {&Item(form, m.main), &Item(form, m.popup)}) {
        // The main item takes the case's state and its pop-up twin the opposite.
        const bool on = item->Name() == m.main ? c.mainOn : !c.mainOn;
        item->SetEnabled(on);
        item->SetChecked(on);
      }
    }
    for (tk::Menu* comic : {&form.mnuNextCBFile, &form.mnuPrevCBFile}) comic->SetEnabled(c.mainOn);
    form.menuVerLista.SetChecked(c.listChecked);
    form.m_bFullScreen = c.fullScreen;
    std::string shown;
    ClosePopup(host, &shown);
    form.MostrarMenuPopup();
    EXPECT_EQ(shown, "mnupopup");
    // Comparing the flag with mainOn gives the expected state for both kinds. With mainOn false, a
    // copied property expects true == false, which is off like the main item; one not copied
    // expects false == false, which is on, the opposite set above.
    for (const Mirror& m : mirrors) {
      // What is not copied keeps the opposite that was set before.
      EXPECT_EQ(Item(form, m.popup).Enabled(), m.enabled == c.mainOn) << m.popup;
      EXPECT_EQ(Item(form, m.popup).Checked(), m.checked == c.mainOn) << m.popup;
    }
    // Full screen overrides the main item here: in the third case menuVerLista is checked, yet its
    // pop-up twin must be both disabled and unchecked.
    EXPECT_EQ(form.mnuPopupVerLista.Enabled(), !c.fullScreen);
    EXPECT_EQ(form.mnuPopupVerLista.Checked(), c.listChecked && !c.fullScreen);
    // The items for the next and previous archive are hidden rather than greyed: their visibility
    // follows whether the main items are enabled.
    EXPECT_EQ(form.MnuPopupSiguienteCb.Visible(), c.mainOn);
    EXPECT_EQ(form.MnuPopupAnteriorCb.Visible(), c.mainOn);
  }
}

// Chooses the pop-up items one after another and compares the command that the recording window
// noted. Index -1 stands for an item outside any menu array; mnuPopupBarraPos is an array, and its
// index must reach the command.
TEST_F(KeysTest, PopupItemsRunTheirCommands) {
  struct Case {
    const char* item;
    int index;
    const char* runs;
  };
  const Case cases[] = {
      {"mnuPopupCopyClipboard", -1, "mnuCopiarPortapapeles_Click"},
      {"mnuPopUpCopiarPortapapelesASCII", -1, "mnuCopiarPortapapelesASCII_Click"},
      {"mnuPopupCambiarColorAutomatic", -1, "menuCambiarColorAutomatic_Click"},
      {"mnuPopupCambiarColor", -1, "menuCambiarColor_Click"},
      {"mnuPopupFullScreen", -1, "PantallaCompleta on"},
      {"mnuPopupMostrarBarra", -1, "mnuMostrarBarra_Click"},
      {"mnuPopupAutoOcultarBarra", -1, "mnuAutoOcultarBarra_Click"},
      {"mnuPopupAutoOcultarBarraSoloFullScreen", -1, "mnuAutoOcultarBarraSoloFullScreen_Click"},
      {"mnuPopupBarraPos", 0, "mnuBarraPos_Click 0"},
      {"mnuPopupBarraPos", 3, "mnuBarraPos_Click 3"},
      {"mnuPopupVerLista", -1, "menuVerLista_Click"},
      {"mnuPopUpBarraAumentar", -1, "mnuBarraAumentar_Click"},
      {"MnuPopupVerAmbos", -1, "menuVerAmbos_Click"},
      {"MnuPopupVerAncho", -1, "MenuVerAncho_Click"},
      {"MnuPopupVerAlto", -1, "MenuVerAlto_Click"},
      {"MnuPopupVerSAlto", -1, "MenuVerSalto_Click"},
      {"MnuPopupVista100", -1, "MenuVista100_Click"},
      {"mnuPopupAumentar", -1, "MenuAumentar_Click"},
      {"mnuPopupReducir", -1, "MenuReducir_Click"},
      {"mnuPopupRotateAll", -1, "menuGirarTodasiHorario_Click"},
      {"mnuPopupRotateAllCounter", -1, "menuGirarTodasAntiHorario_Click"},
      {"MnuPopupSiguiente", -1, "MenuSiguiente_Click"},
      {"MnuPopupAnterior", -1, "MenuAnterior_Click"},
      {"MnuPopupSiguienteCb", -1, "mnuNextCBFile_Click"},
      {"MnuPopupAnteriorCb", -1, "mnuPrevCBFile_Click"},
  };
  RecordingMain& form = LoadWithArchive();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.item) + " " + std::to_string(c.index));
    form.calls.clear();
    // A round starts in a window because full screen switches the page list item off, and because
    // the full-screen item is expected to turn the mode on, not off.
    form.m_bFullScreen = false;
    tk::Menu* item = &Item(form, c.item, c.index);
    // The choice is arranged beforehand because the pop-up is answered inside MostrarMenuPopup;
    // the chosen command has already run when that call returns.
    host.OnPopup([item](tk::Menu&) { return item; });
    form.MostrarMenuPopup();
    EXPECT_EQ(form.Calls(), c.runs);
  }

  // The previous page asks its main item again when chosen.
  form.calls.clear();
  // The main item is disabled while the pop-up is already open, after its state was copied. The
  // pop-up item can still be chosen, so the command itself has to look at the main item again and
  // do nothing.
  host.OnPopup([&form](tk::Menu&) {
    form.MenuAnterior.SetEnabled(false);
    return &form.MnuPopupAnterior;
  });
  form.MostrarMenuPopup();
  EXPECT_EQ(form.Calls(), "");

  // The page buttons' one-item pop-ups.
  const std::pair<tk::Menu*, tk::Menu*> buttonPopups[] = {{&form.mnupopupnextcb0, &form.mnupopupnextcb},
                                                          {&form.mnupopupprevcb0, &form.mnupopupprevcb}};
  for (const auto& [holder, item] : buttonPopups) {
    // The init-capture makes a plain pointer of the structured binding, which C++17 does not let a
    // lambda capture directly.
    host.OnPopup([item = item](tk::Menu&) { return item; });
    form.PopupMenu(*holder);
  }
  // The calls were not cleared between the two pop-ups, so one comparison covers both commands and
  // their order.
  EXPECT_EQ(form.Calls(), "mnuNextCBFile_Click, mnuPrevCBFile_Click");
}

// With a style, the pop-up's holder is visible while the pop-up is open and the menu colour comes
// from the styler. In the plain look the holder stays hidden and the colour is left alone. In both
// cases the holder is hidden again afterwards.
TEST_F(KeysTest, AStyledPopupIsPaintedFirstThePlainOneIsNot) {
  constexpr uint32_t kUntouched = 0x123456;
  struct Case {
    const char* name;
    const char* style;
    bool painted;
  };
  const Case cases[] = {{"the plain look", "0", false}, {"style 3", "3", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetSlot(99, c.style);
    RecordingMain& form = LoadWindow();
    // Sets a recognisable colour with the drop-down flag off, so the plain case can tell that
    // neither was touched.
    form.SetMenuBackColor(kUntouched, false);
    bool holderShownMeanwhile = false;
    host.OnPopup([&](tk::Menu&) -> tk::Menu* {
      // Visibility has to be read inside the handler; once MostrarMenuPopup returns, the holder is
      // hidden in both cases.
      holderShownMeanwhile = form.mnupopup.Visible();
      return nullptr;
    });
    form.MostrarMenuPopup();
    EXPECT_EQ(holderShownMeanwhile, c.painted);
    EXPECT_FALSE(form.mnupopup.Visible());
    EXPECT_EQ(form.MenuBackColor(), c.painted ? MenuStyler->GetSysColor2(4) : kUntouched);
    EXPECT_EQ(form.MenuBackColorInDropDowns(), c.painted);
  }
}

// The order of these flags is what the before and after lists of the next test rely on: the five
// regular menus first, mnuNewVersion last.
std::vector<bool> BarShown(frmMain& form) {
  return {form.MenuArchivo.Visible(), form.MenuAcciones.Visible(), form.MenuVer.Visible(),
          form.MenuConfig.Visible(),  form.MenuInfo.Visible(),     form.mnuNewVersion.Visible()};
}

// mnuNewVersion takes part in showing and hiding only while it is enabled; otherwise it keeps its
// visibility. A request made during a running switch is dropped when it comes from Alt and carried
// out when it does not.
TEST_F(KeysTest, MenuBarShownAndHidden) {
  const std::vector<bool> none(6, false);
  const std::vector<bool> fiveMenus = {true, true, true, true, true, false};
  const std::vector<bool> all(6, true);
  struct Case {
    const char* name;
    const char* style;
    bool newVersion;  // mnuNewVersion enabled
    bool switching, byAlt;
    bool hide;
    std::vector<bool> before, after;
  };
  const Case cases[] = {
      {"hiding takes the new version with it while enabled", "0", true, false, false, true, all, none},
      {"hiding leaves a disabled new version alone",
       "0",
       false,
       false,
       false,
       true,
       all,
       {false, false, false, false, false, true}},
      {"showing shows the new version while enabled", "0", true, false, false, false, none, all},
      {"showing leaves a disabled new version hidden", "0", false, false, false, false, none, fiveMenus},
      {"showing in a style", "2", false, false, false, false, none, fiveMenus},
      {"a lone Alt's request during a switch returns at once", "0", false, true, true, false, none, none},
      {"the pointer's request during a switch runs", "0", false, true, false, false, none, fiveMenus},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetSlot(99, c.style);
    RecordingMain& form = LoadWindow();
    form.mnuNewVersion.SetEnabled(c.newVersion);
    tk::Menu* const bar[] = {&form.MenuArchivo, &form.MenuAcciones, &form.MenuVer,
                             &form.MenuConfig,  &form.MenuInfo,     &form.mnuNewVersion};
    for (size_t k = 0; k < std::size(bar); ++k) bar[k]->SetVisible(c.before[k]);
    // These two flags imitate a call that arrives while another switch is under way; they are set
    // after the visibilities so that nothing before the tested call sees them.
    form.m_bMostrandoMenu = c.switching;
    form.MenuBarByAlt = c.byAlt;
    form.MostrarMenuPrincipal(c.hide);
    EXPECT_EQ(BarShown(form), c.after);
    // A completed switch clears the flag. It survives only the early return, where it belongs to
    // the switch still running.
    EXPECT_EQ(form.m_bMostrandoMenu, c.switching && c.byAlt);
    EXPECT_TRUE(form.pctImageVisible.Visible());
    // Among these cases only showing in style 2 expects a number other than 0: hiding and the
    // early return expect 0, and the other showings use style "0".
    EXPECT_EQ(MenuStyler->m_iType, (c.hide || (c.switching && c.byAlt)) ? 0 : std::stoi(c.style));
  }
}

// Notes the order in which the bar's menus appear and go.
class VisibilityPeer : public tk::Peer {
 public:
  // Holds references only, so both the menu and the log must outlive the peer.
  VisibilityPeer(const tk::Menu& menu, std::vector<std::string>& log) : menu_(menu), log_(log) {}
  void Sync(tk::Aspect aspect) override {
    if (aspect == tk::Aspect::Visible) log_.push_back(menu_.Name());
  }

 private:
  const tk::Menu& menu_;
  std::vector<std::string>& log_;
};

TEST_F(KeysTest, TheMenusOfThePlainBarChangeInTheirOrder) {
  const std::vector<std::string> order = {"MenuInfo",     "MenuArchivo", "MenuVer",
                                          "MenuAcciones", "MenuConfig",  "mnuNewVersion"};
  SetSlot(99, "0");
  RecordingMain& form = LoadWindow();
  // A disabled mnuNewVersion would be passed over and be missing from the log.
  form.mnuNewVersion.SetEnabled(true);
  // The bar is hidden before the peers are attached, so this change is not logged and the showing
  // that comes first in the loop has all six menus to change.
  form.MostrarMenuPrincipal(true);
  std::vector<std::string> changed;
  for (const std::string& name : order) {
    tk::Menu& menu = Item(form, name);
    menu.SetPeer(std::make_unique<VisibilityPeer>(menu, changed));
  }
  for (const bool hide : {false, true}) {
    SCOPED_TRACE(hide ? "hiding" : "showing");
    changed.clear();
    form.MostrarMenuPrincipal(hide);
    // Comparing the whole list checks the order and also that no menu reports its visibility
    // twice. Showing and hiding use the same order, which is not the order on the bar.
    EXPECT_EQ(changed, order);
  }
  // The peers refer to the local log, while the window lives on until the fixture destroys it, so
  // they are taken off before the log goes.
  for (const std::string& name : order) Item(form, name).SetPeer(nullptr);
}

TEST_F(KeysTest, ALoneAltInFullScreenShowsTheMenuBarAndOpensFile) {
  struct Case {
    const char* name;
    bool fullScreen;
    std::vector<std::pair<int, int>> keys;  // key, shift; negative keys are releases
    bool opened;
  };
  // Key 18 is Alt, 17 Ctrl and 88 X; in the shift state 4 stands for Alt and 2 for Ctrl, so 6 is
  // both. A release carries the state that remains: Alt let go with 2 means Ctrl is still down,
  // which spoils a lone Alt. The third case shows that an earlier Alt with X does not spoil the
  // next lone Alt.
  const Case cases[] = {
      {"Alt alone", true, {{18, 4}, {-18, 0}}, true},
      {"Alt with X", true, {{18, 4}, {88, 4}, {-88, 4}, {-18, 0}}, false},
      {"Alt alone after Alt with X", true, {{18, 4}, {88, 4}, {-88, 4}, {-18, 0}, {18, 4}, {-18, 0}}, true},
      {"Alt let go while Ctrl is held", true, {{17, 2}, {18, 6}, {-18, 2}, {-17, 0}}, false},
      {"Alt alone in a window", false, {{18, 4}, {-18, 0}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingMain& form = LoadWindow();
    form.m_bFullScreen = c.fullScreen;
    form.MostrarMenuPrincipal(true);
    // The length is noted so that an entry logged before the keys cannot pass for File being
    // opened by them.
    const size_t logged = host.Log().size();
    for (const auto& [key, shift] : c.keys) {
      if (key > 0)
        Press(form, key, shift);
      else
        Release(form, -key, shift);
    }
    EXPECT_EQ(form.MenuArchivo.Visible(), c.opened);
    const bool fileOpened = host.Log().size() > logged && host.Log().back() == "OpenMenu: MenuArchivo";
    EXPECT_EQ(fileOpened, c.opened);
    // The mark for a request by Alt must not outlast the keys, whether the bar opened or not.
    EXPECT_FALSE(form.MenuBarByAlt);
  }
}

TEST_F(KeysTest, PointerOverTheToolbarInFullScreen) {
  // The margin button stands at 58 and is 390 wide: the narrow band reaches x 838. The menu bar
  // is 120 high; it hides from y 162 (1 % of the screen) down.
  struct Case {
    const char* name;
    const char* side;
    bool fullScreen;
    double x, y;
    bool shownBefore, shownAfter;
  };
  // Sides are 0 left, 1 right, 2 top and 3 bottom. The limits follow from the numbers above: 58
  // plus twice 390 is 838, and 1 % of a screen of 1080 pixels at 15 twips, or 16200, is 162.
  // Between 120 and 162 the bar keeps its state, so y 140 is tried with the bar shown and hidden.
  const Case cases[] = {
      {"left: the top edge shows the bar", "0", true, 100, 0, false, true},
      {"left: within the bar's height", "0", true, 100, 120, false, true},
      {"left: between the bar and 1 % nothing changes", "0", true, 100, 140, true, true},
      {"left: between, a hidden bar stays hidden", "0", true, 100, 140, false, false},
      {"left: below 1 % the bar hides", "0", true, 100, 162, true, false},
      {"top: beside the buttons only the first twip shows it", "2", true, 837, 1, false, true},
      {"top: beside the buttons the second twip does not", "2", true, 837, 2, false, false},
      {"top: past the margin button the bar's height shows it", "2", true, 838, 120, false, true},
      {"right: the bar's height shows it", "1", true, 5000, 100, false, true},
      {"bottom: the top edge changes nothing", "3", true, 100, 0, false, false},
      {"bottom: far down changes nothing", "3", true, 100, 5000, true, true},
      {"in a window nothing changes", "0", false, 100, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetSlot(108, c.side);
    RecordingMain& form = LoadWindow();
    form.m_bFullScreen = c.fullScreen;
    // The height and the margin button are fixed by hand after the load, so the limits in the
    // table do not depend on the real layout.
    form.MenuBarHeight = 120;
    form.CmdReduceMargin.SetLeft(58);
    form.CmdReduceMargin.SetWidth(390);
    // The argument means hide, hence the negation.
    form.MostrarMenuPrincipal(!c.shownBefore);
    form.calls.clear();
    form.frmControles_MouseMove(0, 0, c.x, c.y);
    EXPECT_EQ(form.MenuArchivo.Visible(), c.shownAfter);
    // Bringing out the toolbar and marking it as shown by hovering do not depend on the menu bar;
    // they are expected even where the bar stays as it was, and in a window too.
    EXPECT_EQ(form.Calls(), "SacarfrmControles");
    EXPECT_TRUE(form.ToolbarShownByHover);
  }
}

TEST_F(KeysTest, PointerOverTheToolbarPutsBarsAndStripBack) {
  struct Case {
    const char* name;
    const char* side;
    double vertical, horizontal;  // scroll scales
    bool vShown, hShown;
    double stripTop;  // -1: not moved
  };
  RecordingMain& form = LoadWindow();
  // With the toolbar on the right, the strip stands directly above the horizontal scroll bar at
  // the window's lower edge; with it at the bottom, directly above the toolbar.
  const double byRight = form.ScaleHeight() - form.pctWinamp.Height() - form.HScroll1.Height();
  const double byBottom = form.frmControles.Top() - form.pctWinamp.Height();
  // Read before any pointer move, this is the position expected where the strip must stay put.
  const double stripDesignTop = form.pctWinamp.Top();
  const Case cases[] = {
      {"right, both scroll", "1", 10, 10, true, true, byRight},
      {"bottom, both scroll", "3", 10, 10, true, true, byBottom},
      {"bottom, only vertically", "3", 10, 0, true, false, stripDesignTop},
      {"left: the bars stay hidden", "0", 10, 10, false, false, stripDesignTop},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetSlot(108, c.side);
    // The window is shared by the cases, so bars and strip go back to their start; otherwise an
    // earlier case could supply the expected result.
    form.VScroll1.SetVisible(false);
    form.HScroll1.SetVisible(false);
    form.pctWinamp.SetTop(stripDesignTop);
    // A scale of 0 means there is nothing to scroll in that direction, so that bar stays hidden.
    // On the left side both bars stay hidden even with scales of 10.
    viewer::ScrollScale = {c.vertical, c.horizontal};
    form.frmControles_MouseMove(0, 0, 100, 3000);
    EXPECT_EQ(form.VScroll1.Visible(), c.vShown);
    EXPECT_EQ(form.HScroll1.Visible(), c.hShown);
    EXPECT_EQ(form.pctWinamp.Top(), c.stripTop);
  }

  // The page list's sizing pointer goes back to the arrow, and a magnifier meant only while a
  // button is held goes off.
  form.SetMousePointer(tk::vbSizeWE);
  form.bResizingFP = true;
  form.m_bModoZoom = true;
  SetSlot(298, "1");
  form.calls.clear();
  // The first argument, the mouse buttons, is 0: no button is held, so the magnifier has to go
  // off.
  form.frmControles_MouseMove(0, 0, 100, 3000);
  EXPECT_EQ(form.MousePointer(), tk::vbArrow);
  EXPECT_FALSE(form.bResizingFP);
  EXPECT_EQ(form.Calls(), "DesactivarLupa");
}

}  // namespace
