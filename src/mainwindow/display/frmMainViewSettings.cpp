// What the page engine reads of the window: the view menu's ticks as its settings, and the room
// the window leaves the page.
#include "core/ConfigSlotNames.h"
#include "core/modMainStartState.h"
#include "mainwindow/frmMain.h"
#include "viewer/LayoutGeometry.h"
#include "viewer/ViewSettings.h"
#include "viewer/ZoomGeometry.h"

namespace {

// If both items are ticked, clockwise wins.
PageRotation TurnAllOf(const tk::Menu& clockwise, const tk::Menu& anticlockwise) {
  if (clockwise.Checked()) return PageRotation::QuarterClockwise;
  if (anticlockwise.Checked()) return PageRotation::QuarterAnticlockwise;
  return PageRotation::None;
}

}  // namespace

// Returns a copy of the ticks as they are now, so a later menu change is seen only by calling this
// again.
viewer::ViewSettings frmMain::Settings() {
  viewer::ViewSettings s;
  // Filled by position: page, height, width, line jump, actual size. Height comes before width
  // here, unlike in WireZoomMenu.
  s.fits = {menuVerAmbos.Checked(), MenuVerAlto.Checked(), MenuVerAncho.Checked(), MenuVerSalto.Checked(),
            MenuVista100.Checked()};
  // A tick here means the proportions are kept, whatever the item's name suggests; its click
  // handler stores it under kKeepAspectSlot.
  s.keepAspect = menuPermitirDeformarAlAjustar.Checked();
  s.doublePage = menuDoublePage.Checked();
  s.stackedPairs = menuDoublePageV.Checked();
  s.rightToLeft = MenuMangaDoublePage.Checked();
  s.pairGap = menudoublepagseparation.Checked();
  s.spineShadow = menudoublepagShadow.Checked();
  s.showLastOfPair = menuDoublePageShowLast.Checked();
  s.marginCrop = mnuReduceMargin.Checked();
  // Vertical comes first, as in ScrollScale.
  s.centreZoom = {menuVCentrarZoom.Checked(), menuHCentrarZoom.Checked()};
  s.turnAll = TurnAllOf(menuGirarTodasiHorario, menuGirarTodasAntiHorario);
  s.ascii = menuToASCII.Checked();
  s.normalColour = mnuNormColor.Checked();
  return s;
}

// Passes on raw measurements and flags; nothing is subtracted here for the toolbar, panel or
// scroll bars.
viewer::WindowRoom frmMain::Room() {
  viewer::WindowRoom room;
  room.scaleWidth = ScaleWidth();
  room.scaleHeight = ScaleHeight();
  room.windowHeight = Height();
  room.toolbarDocked = modMainStart::ToolbarFixed;
  room.toolbarSide = viewer::ToolbarSideOf(modMainStart::Setting(cfg::kToolbarSideSlot));
  room.frameWidth = frmControles.Width();
  room.frameHeight = frmControles.Height();
  room.fullScreen = m_bFullScreen;
  room.menuBarShown = MenuArchivo.Visible();
  // The form's own flag and the control's actual visibility are handed over separately, as two
  // different facts.
  room.panelShown = pct_FPVisible;
  room.panelVisible = pct_FP.Visible();
  room.panelWidth = pct_FP.Width();
  room.vscrollWidth = VScroll1.Width();
  room.hscrollHeight = HScroll1.Height();
  return room;
}
