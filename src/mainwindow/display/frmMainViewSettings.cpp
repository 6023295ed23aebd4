// The view menu's ticks as the page engine's settings.
#include "mainwindow/frmMain.h"
#include "viewer/ViewSettings.h"

namespace {

PageRotation TurnAllOf(const tk::Menu& clockwise, const tk::Menu& anticlockwise) {
  if (clockwise.Checked()) return PageRotation::QuarterClockwise;
  if (anticlockwise.Checked()) return PageRotation::QuarterAnticlockwise;
  return PageRotation::None;
}

}  // namespace

viewer::ViewSettings frmMain::Settings() {
  viewer::ViewSettings s;
  s.fits = {menuVerAmbos.Checked(), MenuVerAlto.Checked(), MenuVerAncho.Checked(), MenuVerSalto.Checked(),
            MenuVista100.Checked()};
  s.keepAspect = menuPermitirDeformarAlAjustar.Checked();
  s.doublePage = menuDoublePage.Checked();
  s.stackedPairs = menuDoublePageV.Checked();
  s.rightToLeft = MenuMangaDoublePage.Checked();
  s.pairGap = menudoublepagseparation.Checked();
  s.spineShadow = menudoublepagShadow.Checked();
  s.showLastOfPair = menuDoublePageShowLast.Checked();
  s.marginCrop = mnuReduceMargin.Checked();
  s.centreZoom = {menuVCentrarZoom.Checked(), menuHCentrarZoom.Checked()};
  s.turnAll = TurnAllOf(menuGirarTodasiHorario, menuGirarTodasAntiHorario);
  s.ascii = menuToASCII.Checked();
  s.normalColour = mnuNormColor.Checked();
  return s;
}
