// The main window's load, its recent-file menu, its option states and its focus events.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/modMainStartState.h"
#include "language/CLanguage.h"
#include "mainwindow/MainWindowFixture.h"
#include "platform/toolkit/Forms.h"
#include "ui/CoolMenu.h"
#include "ui/frmResources.h"
#include "viewer/modViewerState.h"

namespace {

// Runs the load with the fixture's settings, apart from the extraction folder. The sizes follow
// from the test screen of 28,800 x 16,200 twips, which is 1920 x 1080 pixels at 15 twips each.
TEST_F(MainWindowTest, LoadSetsTheWindowUpAndOpensNothing) {
  // Set to something other than Nothing, so that the check below proves the load resets it.
  modMainStart::OpenMode = modMainStart::OpenModes::Archive;
  SetSlot(65, "/srv/comics/Extracted");
  frmMain& form = LoadMain();
  EXPECT_EQ(form.Caption(), "Pelmorad 2.82.00");
  EXPECT_EQ(modMainStart::OpenMode, modMainStart::OpenModes::Nothing);
  // The validated settings keep the design size, maximised.
  EXPECT_EQ(form.Width(), 12720);
  // The design size remains the window's own size although its state is maximised.
  EXPECT_EQ(form.Height(), 8925);
  EXPECT_EQ(form.WindowState(), tk::vbMaximized);
  EXPECT_EQ(form.ImageLupa.Width(), 1);
  EXPECT_EQ(form.ImageLupa.Height(), 1);
  // Parked exactly its own width to the left of the window's edge, and hidden as well.
  EXPECT_EQ(form.frmControles.Left(), -form.frmControles.Width());
  EXPECT_FALSE(form.frmControles.Visible());
  EXPECT_EQ(viewer::ZoomFactor, (std::array<double, 2>{1, 1}));
  // 245,745 twips are 16,383 pixels of 15 twips.
  EXPECT_EQ(viewer::MaxControlWidth, 245745);
  EXPECT_EQ(viewer::MaxControlHeight, 245745);
  // The list panel from the 28,800 x 16,200-twip screen.
  EXPECT_EQ(form.pct_FP.Width(), 2880);
  // The panel's 2,880 twips are a tenth of the screen's width. The list's offsets come to 28,800 /
  // 300 = 96 and 16,200 / 200 = 81.
  EXPECT_EQ(form.List_FP.Left(), 96);
  EXPECT_EQ(form.List_FP.Top(), 81);
  // Half of what the frame and the bars take from the height, rounded to a whole twip. The next
  // check holds it to at least 1.
  EXPECT_EQ(form.MenuBarHeight, static_cast<int32_t>(std::nearbyint((form.Height() - form.ScaleHeight()) / 2)));
  EXPECT_GE(form.MenuBarHeight, 1);
  EXPECT_TRUE(form.bListReleaseDone);
  // An ASSERT, because the next line reads through the pointer.
  ASSERT_NE(MenuStyler, nullptr);
  EXPECT_EQ(MenuStyler->m_iType, 0);
  frmResources& resources = tk::FormOf<frmResources>();
  for (tk::TimerControl* timer :
       {&resources.tmrReWriteCfg, &resources.tmrWinampCaption, &resources.tmrShowTitle, &resources.TimerCursorNull})
    EXPECT_TRUE(timer->Enabled()) << timer->Name();
  // The window is the page list's home from its load on.
  resources.ListFilesToLoad.AddItem("/a.jpg");
  // The item was added to the list on the resource window and is counted through FileList(), which
  // shows that both are the same list.
  EXPECT_EQ(modMainStart::FileList().ListCount(), 1);
  // The menus read in the selected language.
  EXPECT_EQ(form.MenuArchivo.Caption(), AppLanguage.GetString("FRM1_MENU_FILE"));
  // The pop-up item takes its caption from the menu bar's item, so the two must not drift apart in
  // any language.
  EXPECT_EQ(form.mnuPopupRotateAll.Caption(), form.menuGirarTodasiHorario.Caption());
  EXPECT_FALSE(form.MenuUnaImagen.Caption().empty());
  // The quick extraction names its folder.
  EXPECT_EQ(form.menuListFPExtraerDirect.Caption().rfind("Quickly Extract image files /Extracted/\t", 0), 0u);
}

// Slot 110 at "0" asks for a window that is not maximised; slots 111 to 114 are left, top, width
// and height in twips. The width is raised to 15 % of the screen, 28,800 x 0.15 = 4,320, and the
// height cut to 16,200. A window that high fits only at the top, so the stored 750 gives way to 0,
// while the left edge keeps its 1,500.
TEST_F(MainWindowTest, StoredSizeAndPositionAtLoad) {
  SetSlot(110, "0");
  SetSlot(111, "1500");
  SetSlot(112, "750");
  SetSlot(113, "2000");  // below 15 % of the screen's width
  SetSlot(114, "99999");
  frmMain& form = LoadMain();
  EXPECT_EQ(form.WindowState(), tk::vbNormal);
  EXPECT_EQ(form.Left(), 1500);
  // As high as the screen, so kept on the desktop at its top.
  EXPECT_EQ(form.Top(), 0);
  EXPECT_EQ(form.Width(), 4320);
  EXPECT_EQ(form.Height(), 16200);
}

// The menu reads slots 12 to 21 and goes on at 345, and stops at the first empty one. An item
// shows the last part of its path, without a folder's closing slash; the root, which has no such
// part, shows as "/".
TEST_F(MainWindowTest, RecentFileMenu) {
  // 71 characters, just too long for a caption: the first 67 are kept and "..." follows, 70 in
  // all.
  const std::string long71 = std::string(67, 'x') + ".cbz";
  struct Case {
    const char* name;
    std::map<int, std::string> slots;
    std::vector<std::string> shown;  // the visible items' captions, in order
    bool clearShown;
  };
  // In the second row slots 15 and 345 are filled but never reached, since slot 14 is empty.
  const Case cases[] = {
      {"root, folder, file, long name",
       {{12, "/"}, {13, "/home/ann/Comics/"}, {14, "/home/ann/a.cbz"}, {15, "/c/" + long71}},
       {"/", "Comics", "a.cbz", std::string(67, 'x') + "..."},
       true},
      {"an empty slot 14 ends the menu",
       {{12, "/a.cbz"}, {13, "/b.cbz"}, {15, "/d.cbz"}, {345, "/k.cbz"}},
       {"a.cbz", "b.cbz"},
       true},
      {"the second ten follow the first",
       {{12, "/a"},
        {13, "/b"},
        {14, "/c"},
        {15, "/d"},
        {16, "/e"},
        {17, "/f"},
        {18, "/g"},
        {19, "/h"},
        {20, "/i"},
        {21, "/j"},
        {345, "/k"}},
       {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k"},
       true},
      {"all empty", {}, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The slots outlive a row, so each one a row may fill is emptied first; otherwise an old path
    // would lengthen the next menu.
    for (int slot : {12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 345}) SetSlot(slot, "");
    for (const auto& [slot, path] : c.slots) SetSlot(slot, path);
    frmMain& form = LoadMain();
    std::vector<std::string> shown;
    // Two runs of ten items. Hidden ones are passed over, so the captions are compared in menu
    // order.
    for (int k = 0; k < 20; ++k) {
      if (form.MenuReciente[k].Visible()) shown.push_back(form.MenuReciente[k].Caption());
    }
    EXPECT_EQ(shown, c.shown);
    // The clearing command and its separator appear only with something to clear, while the item
    // that stops the recording stays visible even over an empty list.
    EXPECT_EQ(form.menuBorrarRecientes.Visible(), c.clearShown);
    EXPECT_EQ(form.menuBarra1d.Visible(), c.clearShown);
    EXPECT_TRUE(form.mnuDoNotSaveRecent.Visible());
  }
}

// What one menu item must show after the load.
struct ItemState {
  const char* name;
  // The place in a menu array, or -1 for an item that stands alone.
  int index;
  bool checked;
};

// Each row changes one slot, loads the window and reads the marks of the items that depend on it.
// Where the choices exclude each other, rows also name items that must stay unchecked, since a
// mark left on beside the right one would otherwise pass.
TEST_F(MainWindowTest, OptionStatesFromTheSettings) {
  struct Case {
    const char* name;
    int slot;
    const char* value;
    std::vector<ItemState> items;
  };
  // Settings differ in how they read odd values, and the rows hold them to it. An empty slot means
  // off for 100 but on for 79 and 64; "2" is off for the page list in 25 but on for the gap in 91.
  // The magnifier's values count from zero while its items count from one, so "2" in 93 marks
  // menuLupaZoom3 and "0" in 94 marks menuLupaSize1. A position beyond the last, "4" in 108, marks
  // nothing.
  const Case cases[] = {
      {"big buttons on",
       293,
       "1",
       {{"mnuBarraAumentar", -1, true},
        {"mnuPopUpBarraAumentar", -1, true},
        {"menuListFPBarraAumentar", -1, true},
        {"mnuBarraAumentar2", -1, true}}},
      {"big buttons off", 293, "0", {{"mnuBarraAumentar", -1, false}, {"mnuPopUpBarraAumentar", -1, false}}},
      {"loading overlay", 296, "1", {{"mnuFullLoading", -1, true}}},
      {"page list", 25, "1", {{"menuVerLista", -1, true}}},
      {"page list: only \"1\"", 25, "2", {{"menuVerLista", -1, false}}},
      {"margins of all pages", 290, "1", {{"mnuReduceMargin", -1, true}, {"mnuReduceMarginOnlyCb", -1, false}}},
      {"margins of comics", 290, "2", {{"mnuReduceMargin", -1, false}, {"mnuReduceMarginOnlyCb", -1, true}}},
      {"margins off", 290, "0", {{"mnuReduceMargin", -1, false}, {"mnuReduceMarginOnlyCb", -1, false}}},
      {"magnifier on click", 298, "1", {{"mnuLupaZoomOnClick", -1, true}}},
      {"turn all clockwise",
       109,
       "1",
       {{"mnuPopupRotateAll", -1, true},
        {"menuGirarTodasiHorario", -1, true},
        {"mnuPopupRotateAllCounter", -1, false},
        {"menuGirarTodasAntiHorario", -1, false}}},
      {"turn all anticlockwise",
       109,
       "2",
       {{"mnuPopupRotateAllCounter", -1, true},
        {"menuGirarTodasAntiHorario", -1, true},
        {"menuGirarTodasiHorario", -1, false}}},
      {"109 \"0\": no turn-all item",
       109,
       "0",
       {{"mnuPopupRotateAll", -1, false},
        {"menuGirarTodasiHorario", -1, false},
        {"mnuPopupRotateAllCounter", -1, false},
        {"menuGirarTodasAntiHorario", -1, false}}},
      {"toolbar at the bottom",
       108,
       "3",
       {{"mnuBarraPos", 3, true}, {"mnuPopupBarraPos", 3, true}, {"mnuBarraPos", 0, false}}},
      {"108 \"4\": no position item",
       108,
       "4",
       {{"mnuBarraPos", 0, false},
        {"mnuBarraPos", 1, false},
        {"mnuBarraPos", 2, false},
        {"mnuBarraPos", 3, false},
        {"mnuPopupBarraPos", 0, false}}},
      {"slideshow by line jump", 210, "1", {{"menuAutoShowByLine", -1, true}}},
      {"page number never",
       27,
       "0",
       {{"menuVerNumeroPagNo", -1, true}, {"menuVerNumeroPagYes", -1, false}, {"menuVerNumeroPagAuto", -1, false}}},
      {"page number always", 27, "1", {{"menuVerNumeroPagYes", -1, true}, {"menuVerNumeroPagAuto", -1, false}}},
      {"page number for a while", 27, "2", {{"menuVerNumeroPagAuto", -1, true}, {"menuVerNumeroPagNo", -1, false}}},
      {"centre across", 37, "1", {{"menuHCentrarZoom", -1, true}}},
      {"centre down", 38, "1", {{"menuVCentrarZoom", -1, true}}},
      {"show last page alone", 100, "1", {{"menuDoublePageShowLast", -1, true}}},
      {"100 \"\" is off", 100, "", {{"menuDoublePageShowLast", -1, false}}},
      {"vertical pairs", 75, "1", {{"menuDoublePageV", -1, true}}},
      {"same size", 300, "1", {{"mnuDoublePageIgualarSize", -1, true}}},
      {"79 \"\" is on", 79, "", {{"MenuMangaDoublePage", -1, true}}},
      {"79 \"0\" is off", 79, "0", {{"MenuMangaDoublePage", -1, false}}},
      {"gap \"2\" is on", 91, "2", {{"menudoublepagseparation", -1, true}}},
      {"shadow", 334, "1", {{"menudoublepagShadow", -1, true}}},
      {"spreads", 245, "1", {{"mnuDoublePageNativas", -1, true}}},
      {"magnifier zoom", 93, "2", {{"menuLupaZoom3", -1, true}, {"menuLupaZoom1", -1, false}}},
      {"magnifier size", 94, "0", {{"menuLupaSize1", -1, true}, {"menuLupaSize2", -1, false}}},
      {"colour normalisation", 86, "1", {{"mnuNormColor", -1, true}}},
      {"file information", 64, "", {{"mnuShowFileInfo", -1, true}}},
      {"file information off", 64, "0", {{"mnuShowFileInfo", -1, false}}},
      {"same instance", 292, "1", {{"mnuOpenCbInSameInstance", -1, true}}},
      {"all monitors", 231, "1", {{"MenuFullScreenMultiMonitor", -1, true}}},
      {"automatic background",
       232,
       "1",
       {{"mnuPopupCambiarColorAutomatic", -1, true}, {"menuCambiarColorAutomatic", -1, true}}},
      {"automatic background off", 232, "0", {{"menuCambiarColorAutomatic", -1, false}}},
      {"full screen at start", 80, "1", {{"mnuInitFullScreen", -1, true}}},
      {"stretch at fit", 213, "1", {{"menuPermitirDeformarAlAjustar", -1, true}}},
      {"reopen the last document", 95, "1", {{"mnuContinuarUltVisionado", -1, true}}},
      {"reading positions", 287, "1", {{"mnuGuardarPosicion", -1, true}}},
      {"no recent files", 207, "1", {{"mnuDoNotSaveRecent", -1, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Kept so the slot can be put back at the end of the row: the next row must differ from the
    // usual settings in its own slot alone.
    const std::string before = Slot(c.slot);
    SetSlot(c.slot, c.value);
    frmMain& form = LoadMain();
    for (const ItemState& item : c.items) {
      SCOPED_TRACE(item.name);
      // The item is found by name and index, which lets one table cover single items and menu
      // arrays alike.
      EXPECT_EQ(Item(form, item.name, item.index).Checked(), item.checked);
    }
    SetSlot(c.slot, before);
  }
}

// Slot 7 picks exactly one of three items. Only "1" leaves the toolbar unfixed; "2" hides it in
// full screen alone, so it counts as fixed, and an empty slot is read like "0".
TEST_F(MainWindowTest, ToolbarModeAndFixedToolbar) {
  struct Case {
    const char* value;
    const char* checkedItem;
    bool fixed;
  };
  const Case cases[] = {
      {"1", "mnuAutoOcultarBarra", false},
      {"2", "mnuAutoOcultarBarraSoloFullScreen", true},
      {"0", "mnuMostrarBarra", true},
      {"", "mnuMostrarBarra", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("7 = \"") + c.value + "\"");
    SetSlot(7, c.value);
    // Starts at the opposite of the expected value, so a load that failed to write it would be
    // caught.
    modMainStart::ToolbarFixed = !c.fixed;
    frmMain& form = LoadMain();
    // Walks through all three items, so a second check mark fails as surely as a missing one.
    for (const char* item : {"mnuAutoOcultarBarra", "mnuAutoOcultarBarraSoloFullScreen", "mnuMostrarBarra"})
      EXPECT_EQ(Item(form, item).Checked(), std::string(item) == c.checkedItem) << item;
    EXPECT_EQ(modMainStart::ToolbarFixed, c.fixed);
  }
}

// The options are enabled and disabled with double page itself, but their marks come from their
// own slots. With slot 74 at "0" the manga order therefore stays checked though it cannot be
// clicked.
TEST_F(MainWindowTest, DoublePageModeEnablesItsOptionsAndColoursItsButton) {
  const char* const options[] = {"menuDoublePageChangePairs", "MenuMangaDoublePage",   "menudoublepagseparation",
                                 "menudoublepagShadow",       "menuDoublePageV",       "mnuDoublePageNativas",
                                 "mnuDoublePageIgualarSize",  "menuDoublePageShowLast"};
  for (const char* value : {"1", "0"}) {
    SCOPED_TRACE(std::string("74 = ") + value);
    const bool on = std::string(value) == "1";
    SetSlot(74, value);
    SetSlot(79, "1");  // an option that is on keeps its mark while disabled
    frmMain& form = LoadMain();
    EXPECT_EQ(form.menuDoublePage.Checked(), on);
    EXPECT_EQ(form.cmdDoublePagePairs.Enabled(), on);
    for (const char* option : options) EXPECT_EQ(Item(form, option).Enabled(), on) << option;
    EXPECT_TRUE(form.MenuMangaDoublePage.Checked());
    const uint32_t plain = form.cmdSig.BackColor();
    EXPECT_EQ(form.cmdDoublePage.BackColor(), on ? frmResources::GetColorActivado(plain) : plain);
    // Guards the comparison above: were the lit colour equal to the plain one, both rows would
    // pass whatever the load did.
    EXPECT_NE(frmResources::GetColorActivado(plain), plain);
  }
}

// Slot 86 lights the filter button at load, and slot 104 saves turned pages by itself, which
// leaves the command for saving them by hand without a use, so it is hidden. The other mode
// buttons start plain.
TEST_F(MainWindowTest, ButtonColoursAndVisibilityAtLoad) {
  SetSlot(86, "1");
  SetSlot(104, "1");
  frmMain& form = LoadMain();
  const uint32_t plain = form.cmdSig.BackColor();
  EXPECT_EQ(form.cmdFilter.BackColor(), frmResources::GetColorActivado(plain));
  for (tk::CommandButton* button :
       {&form.cmdFullScreen, &form.cmdAuto, &form.cmdAjustar, &form.cmd100, &form.cmdAjustarAmbos, &form.cmdModoZoom})
    EXPECT_EQ(button->BackColor(), plain) << button->Name();
  EXPECT_TRUE(form.mnuAutoSaveRotated.Checked());
  EXPECT_FALSE(form.menuGuardarGirada.Visible());
  EXPECT_FALSE(form.mnuLupaActivate.Checked());
  EXPECT_FALSE(form.mnuSiempreEncima.Checked());

  // A second load with both slots reversed shows that colour and visibility are set in both
  // directions. From here on the checks go through `again`, the window of that load.
  SetSlot(86, "0");
  SetSlot(104, "0");
  frmMain& again = LoadMain();
  EXPECT_EQ(again.cmdFilter.BackColor(), again.cmdSig.BackColor());
  EXPECT_TRUE(again.menuGuardarGirada.Visible());
}

// Exactly one language is checked, and with none chosen it is English.
TEST_F(MainWindowTest, LanguageCheckMark) {
  struct Case {
    int16_t language;  // -1: none chosen
    const char* caption;
  };
  const Case cases[] = {{0, "English"}, {1, "Español"},    {2, "Português Brasileiro"},
                        {5, "Deutsch"}, {8, "Nederlands"}, {-1, "English"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    // Forgets the language of the row before; without it the last row, which chooses none, would
    // still find Dutch selected.
    AppLanguage.Init();
    if (c.language >= 0) AppLanguage.SetLanguageSelected(c.language);
    frmMain& form = LoadMain();
    std::vector<std::string> checked;
    for (int i = 0; i < 9; ++i) {
      if (form.mnuIdiomaItem[i].Checked()) checked.push_back(form.mnuIdiomaItem[i].Caption());
    }
    // Comparing the whole list catches a second mark as well as a wrong one.
    EXPECT_EQ(checked, std::vector<std::string>{c.caption});
  }
}

// Activation reads six double page options from their slots again: 100, 75, 79, 91, 334 and 245.
// The other two slots written here, 74 and 300, contradict the marks set by hand, which shows that
// activation does not read them back into their items.
TEST_F(MainWindowTest, ActivationChecksTheDoublePageOptionsAgain) {
  frmMain& form = LoadMain();
  form.menuDoublePage.SetChecked(true);
  form.mnuDoublePageIgualarSize.SetChecked(true);
  const std::map<int, std::string> slots = {{100, "1"}, {75, "1"},  {79, "0"},  {91, "0"},
                                            {334, "1"}, {245, "0"}, {300, "0"}, {74, "0"}};
  // Written after the load, so the marks can only follow them through the activation raised below.
  for (const auto& [slot, value] : slots) SetSlot(slot, value);
  // Double page is off in slot 74, so a routine that worked out the enabled states again would
  // switch this item off.
  form.menuDoublePageChangePairs.SetEnabled(true);
  form.Raise(form.Activate);
  EXPECT_TRUE(form.menuDoublePageShowLast.Checked());
  EXPECT_TRUE(form.menuDoublePageV.Checked());
  EXPECT_FALSE(form.MenuMangaDoublePage.Checked());
  EXPECT_FALSE(form.menudoublepagseparation.Checked());
  EXPECT_TRUE(form.menudoublepagShadow.Checked());
  EXPECT_FALSE(form.mnuDoublePageNativas.Checked());
  // Neither double page itself, the same-size option nor any enabled state is touched.
  EXPECT_TRUE(form.menuDoublePage.Checked());
  EXPECT_TRUE(form.mnuDoublePageIgualarSize.Checked());
  EXPECT_TRUE(form.menuDoublePageChangePairs.Enabled());
}

// The order matters: each event must turn the flag over from what the one before left, so none of
// the four checks can pass by chance. Activation and focus both set it, and losing either clears
// it.
TEST_F(MainWindowTest, FocusEventsKeepMainHasFocus) {
  frmMain& form = LoadMain();
  form.Raise(form.Activate);
  EXPECT_TRUE(viewer::MainHasFocus);
  form.Raise(form.Deactivate);
  EXPECT_FALSE(viewer::MainHasFocus);
  form.Raise(form.GotFocus);
  EXPECT_TRUE(viewer::MainHasFocus);
  form.Raise(form.LostFocus);
  EXPECT_FALSE(viewer::MainHasFocus);
}

// Full screen at start needs both slot 80 at "1" and a command line naming a path that exists.
TEST_F(MainWindowTest, FullScreenAtStartMovesThePanelOutOfSightAndCoversTheScreen) {
  SetSlot(80, "1");
  modMainStart::CommandLine = "/";  // a path that exists
  frmMain& form = LoadMain();
  // The screen's full width: the list panel begins where the screen ends, so none of it shows.
  EXPECT_EQ(form.pct_FP.Left(), 28800);
  EXPECT_TRUE(form.m_bFullScreen);
  EXPECT_TRUE(form.FullScreen());
  EXPECT_EQ(form.Width(), 28800);
  // Slot 80 is still "1", so only the missing path keeps this second load out of full screen and
  // the panel in its place.
  modMainStart::CommandLine = "/no/such/path.cbz";
  frmMain& missing = LoadMain();
  EXPECT_NE(missing.pct_FP.Left(), 28800);
  EXPECT_FALSE(missing.m_bFullScreen);
}

}  // namespace
