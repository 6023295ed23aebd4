// The view menu and the room as the page engine reads them: each tick of the main window lands in
// its own field of the view settings, each part of its state in its own field of the room, and only
// the attached window is asked.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/modMainStartState.h"
#include "imaging/modVisualFunctions.h"
#include "mainwindow/MainWindowFixture.h"
#include "viewer/PageWindow.h"
#include "viewer/ViewSettings.h"
#include "viewer/ZoomGeometry.h"

namespace {

using viewer::ViewSettings;
using viewer::WindowRoom;

TEST_F(MainWindowTest, EachViewItemTicksItsOwnSetting) {
  struct Case {
    const char* name;
    // Pointers to members let the table name menu items before the window is loaded; they are
    // applied to the real window inside the loop.
    std::vector<tk::Menu frmMain::*> ticked;
    std::function<void(ViewSettings&)> expect;
  };
  // Each row changes one field, and the whole structure is compared, so a tick that lands in a
  // neighbouring field or in two fields fails. In centreZoom, entry 0 is vertical and entry 1
  // horizontal. The row with both turn items ticked fixes which of them has priority.
  const Case cases[] = {
      {"fit page", {&frmMain::menuVerAmbos}, [](ViewSettings& s) { s.fits.page = true; }},
      {"fit height", {&frmMain::MenuVerAlto}, [](ViewSettings& s) { s.fits.height = true; }},
      {"fit width", {&frmMain::MenuVerAncho}, [](ViewSettings& s) { s.fits.width = true; }},
      {"line jump", {&frmMain::MenuVerSalto}, [](ViewSettings& s) { s.fits.lineJump = true; }},
      {"actual size", {&frmMain::MenuVista100}, [](ViewSettings& s) { s.fits.actualSize = true; }},
      {"keep the aspect", {&frmMain::menuPermitirDeformarAlAjustar}, [](ViewSettings& s) { s.keepAspect = true; }},
      {"double page", {&frmMain::menuDoublePage}, [](ViewSettings& s) { s.doublePage = true; }},
      {"stacked pairs", {&frmMain::menuDoublePageV}, [](ViewSettings& s) { s.stackedPairs = true; }},
      {"right to left", {&frmMain::MenuMangaDoublePage}, [](ViewSettings& s) { s.rightToLeft = true; }},
      {"gap between a pair", {&frmMain::menudoublepagseparation}, [](ViewSettings& s) { s.pairGap = true; }},
      {"spine shadow", {&frmMain::menudoublepagShadow}, [](ViewSettings& s) { s.spineShadow = true; }},
      {"show the last of a pair", {&frmMain::menuDoublePageShowLast}, [](ViewSettings& s) { s.showLastOfPair = true; }},
      {"margin crop", {&frmMain::mnuReduceMargin}, [](ViewSettings& s) { s.marginCrop = true; }},
      {"centre the zoom vertically", {&frmMain::menuVCentrarZoom}, [](ViewSettings& s) { s.centreZoom[0] = true; }},
      {"centre the zoom horizontally", {&frmMain::menuHCentrarZoom}, [](ViewSettings& s) { s.centreZoom[1] = true; }},
      {"turn all clockwise",
       {&frmMain::menuGirarTodasiHorario},
       [](ViewSettings& s) { s.turnAll = PageRotation::QuarterClockwise; }},
      {"turn all anticlockwise",
       {&frmMain::menuGirarTodasAntiHorario},
       [](ViewSettings& s) { s.turnAll = PageRotation::QuarterAnticlockwise; }},
      {"both turn-all items: clockwise wins",
       {&frmMain::menuGirarTodasiHorario, &frmMain::menuGirarTodasAntiHorario},
       [](ViewSettings& s) { s.turnAll = PageRotation::QuarterClockwise; }},
      {"ASCII art", {&frmMain::menuToASCII}, [](ViewSettings& s) { s.ascii = true; }},
      {"normal colour", {&frmMain::mnuNormColor}, [](ViewSettings& s) { s.normalColour = true; }},
  };
  frmMain& main = LoadMain();
  std::vector<tk::Menu frmMain::*> all;
  // Collects every item the table names, so a new row is covered by the clearing step without
  // further work. The two turn-all items appear more than once, which only means they are unticked
  // again.
  for (const Case& c : cases) all.insert(all.end(), c.ticked.begin(), c.ticked.end());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All rows share one window, so the ticks of the row before, and any the window has after
    // loading, must be cleared first. Otherwise they would show up as extra settings.
    for (tk::Menu frmMain::*item : all) (main.*item).SetChecked(false);
    for (tk::Menu frmMain::*item : c.ticked) (main.*item).SetChecked(true);
    // A default ViewSettings stands for a menu with nothing ticked, and the row then writes the
    // one field it expects to differ.
    ViewSettings expected;
    c.expect(expected);
    EXPECT_EQ(main.Settings(), expected);
    // Asks through the engine's own route, which goes to the attached window. It has to give the
    // same answer as asking the window directly.
    EXPECT_EQ(viewer::CurrentViewSettings(), expected);
  }
}

// The full screen is the window's own mode, not its window state; the panel's shown flag and its
// control's visibility are read apart.
TEST_F(MainWindowTest, EachPartOfTheWindowLandsInItsOwnFieldOfTheRoom) {
  // Each row pairs a change to the window with the matching change to the expected room. A row
  // that needs more than one step does them all before the room is read.
  struct Case {
    const char* name;
    std::function<void(frmMain&)> change;
    std::function<void(WindowRoom&)> expect;
  };
  // The first row changes nothing and checks the starting state itself, so a failure there points
  // to the setup and not to a single field.
  const Case cases[] = {
      {"as set up", [](frmMain&) {}, [](WindowRoom&) {}},
      {"its own full screen", [](frmMain& f) { f.m_bFullScreen = true; }, [](WindowRoom& r) { r.fullScreen = true; }},
      {"the menu bar hidden", [](frmMain& f) { f.MenuArchivo.SetVisible(false); },
       [](WindowRoom& r) { r.menuBarShown = false; }},
      {"the panel shown", [](frmMain& f) { f.pct_FPVisible = true; }, [](WindowRoom& r) { r.panelShown = true; }},
      {"the panel's control visible", [](frmMain& f) { f.pct_FP.SetVisible(true); },
       [](WindowRoom& r) { r.panelVisible = true; }},
      {"a wider panel", [](frmMain& f) { f.pct_FP.SetWidth(2345); }, [](WindowRoom& r) { r.panelWidth = 2345; }},
      {"a larger toolbar frame",
       [](frmMain& f) {
         // Width and height get different numbers, 777 and 555, so a room that swaps the two is
         // noticed.
         f.frmControles.SetWidth(777);
         f.frmControles.SetHeight(555);
       },
       [](WindowRoom& r) {
         r.frameWidth = 777;
         r.frameHeight = 555;
       }},
      {"wider bars",
       [](frmMain& f) {
         // The vertical bar takes room by its width and the horizontal bar by its height, so just
         // these two sides are part of the room.
         f.VScroll1.SetWidth(333);
         f.HScroll1.SetHeight(222);
       },
       [](WindowRoom& r) {
         r.vscrollWidth = 333;
         r.hscrollHeight = 222;
       }},
      {"a toolbar that hides itself", [](frmMain&) { modMainStart::ToolbarFixed = false; },
       [](WindowRoom& r) { r.toolbarDocked = false; }},
      {"the toolbar at the bottom", [](frmMain&) { SetSlot(108, "3"); }, [](WindowRoom& r) { r.toolbarSide = 3; }},
  };
  frmMain& main = LoadMain();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each pass rebuilds the whole starting state, because the changes of the row before stay on
    // the shared window. That includes ToolbarFixed and slot 108, which lie outside the window and
    // would not be reset by loading a new one.
    main.SetWindowState(tk::vbNormal);
    main.SetWidth(11000);
    main.SetHeight(8000);
    main.m_bFullScreen = false;
    main.MenuArchivo.SetVisible(true);
    main.pct_FPVisible = false;
    main.pct_FP.SetVisible(false);
    main.pct_FP.SetWidth(1000);
    main.frmControles.SetWidth(600);
    main.frmControles.SetHeight(400);
    main.VScroll1.SetWidth(255);
    main.HScroll1.SetHeight(255);
    modMainStart::ToolbarFixed = true;
    SetSlot(108, "0");
    // The inner sizes are read from the window, since they depend on its borders, while the other
    // values repeat what was set above. They are read before the row's change, so the row that
    // hides the menu bar also expects them to stay as they were.
    WindowRoom expected{.scaleWidth = main.ScaleWidth(),
                        .scaleHeight = main.ScaleHeight(),
                        .windowHeight = 8000,
                        .toolbarDocked = true,
                        .toolbarSide = 0,
                        .frameWidth = 600,
                        .frameHeight = 400,
                        .fullScreen = false,
                        .menuBarShown = true,
                        .panelShown = false,
                        .panelVisible = false,
                        .panelWidth = 1000,
                        .vscrollWidth = 255,
                        .hscrollHeight = 255};
    // The same row alters the window and the expectation, and every other field must still match
    // the starting state.
    c.change(main);
    c.expect(expected);
    EXPECT_EQ(main.Room(), expected);
    // Holds in every row, including the one that sets m_bFullScreen. FullScreen() therefore cannot
    // stand in for that flag when the room is filled.
    EXPECT_FALSE(main.FullScreen());
  }
}

// What the page loader's callers hand down of the view: the ASCII-art view and the colour
// improvement always, the turn-all only when the caller takes it; the rest of the options stays.
TEST(ViewSettingsForTheLoader, TheSwitchesAlwaysGoDownAndTheTurnAllOnlyWhenTaken) {
  using modVisualFunctions::PageLoadOptions;
  // Two different turns, neither of them None, so the result shows whether it came from the
  // caller's options or from the view.
  constexpr PageRotation kGiven = PageRotation::Half, kViewed = PageRotation::QuarterAnticlockwise;
  struct Case {
    const char* name;
    ViewSettings view;
    bool withTurnAll;
    bool ascii, normalColour;
    PageRotation turnAll;
  };
  // In the first row the view has no turn, yet taking it replaces the given half turn with None.
  // Taking the view's turn is thus a plain overwrite, not a merge that keeps the caller's value
  // when the view has none. The last two rows differ only in withTurnAll and end with the viewed
  // and the given turn.
  const Case cases[] = {
      {"nothing on, turn-all taken", {}, true, false, false, PageRotation::None},
      {"the ASCII-art view", {.ascii = true}, false, true, false, kGiven},
      {"the colour improvement", {.normalColour = true}, false, false, true, kGiven},
      {"every page turned, taken", {.turnAll = kViewed}, true, false, false, kViewed},
      {"every page turned, left", {.turnAll = kViewed}, false, false, false, kGiven},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both switches start as the opposite of what the row expects, so they come out right only if
    // the view's values are really written, whether on or off.
    const PageLoadOptions given{.thumbnailSize = 7,
                                .applyFilters = true,
                                .turnAll = kGiven,
                                .toAscii = !c.ascii,
                                .normalColour = !c.normalColour};
    const PageLoadOptions options = viewer::WithViewSettings(given, c.view, c.withTurnAll);
    EXPECT_EQ(options.toAscii, c.ascii);
    EXPECT_EQ(options.normalColour, c.normalColour);
    EXPECT_EQ(options.turnAll, c.turnAll);
    // The thumbnail size and the filter switch have no counterpart among the view values passed
    // here, so they must come through unchanged.
    EXPECT_EQ(options.thumbnailSize, 7);
    EXPECT_TRUE(options.applyFilters);
  }
}

// The main window is the engine's from its load until its unload; without it nothing is ticked.
TEST_F(MainWindowTest, TheMainWindowIsAttachedWhileItIsLoaded) {
  // The fixture alone attaches nothing; the attachment comes with the load below.
  EXPECT_EQ(viewer::AttachedPageWindow(), nullptr);
  frmMain& main = LoadMain();
  EXPECT_EQ(viewer::AttachedPageWindow(), &main);
  main.menuDoublePage.SetChecked(true);
  EXPECT_TRUE(viewer::CurrentViewSettings().doublePage);
  tk::Unload(main);
  EXPECT_EQ(viewer::AttachedPageWindow(), nullptr);
  // The double-page item was ticked just before the unload, so getting the defaults back shows
  // that the unloaded window is no longer asked. Callers get a usable value even with no window
  // attached.
  EXPECT_EQ(viewer::CurrentViewSettings(), ViewSettings{});
}

}  // namespace
