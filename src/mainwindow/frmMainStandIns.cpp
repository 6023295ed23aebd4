// Routines of the main window whose own work belongs to parts of the program still to come.
// Each does the least that keeps the window working; its real body replaces it here.
#include "core/modMainStart.h"
#include "mainwindow/WindowSteps.h"
#include "mainwindow/frmMain.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/Screen.h"
#include "ui/CoolMenu.h"
#include "ui/frmResources.h"

// The screen style: only the menus take it; the rest of the window keeps its design look.
void frmMain::UpdateCustomizedConf(int16_t NewType, bool /*ChangeBackColour*/) {
  SetMenuStyle(NewType);
}

// The pointer over the page or the magnifier (client twips of the main window): the magnifier lets
// go when no button holds it and follows, a hiding toolbar comes out near it, and so does the
// music strip near the bottom-left corner. The pictures report their own pixels, the boxes twips.
namespace {

void PointerOverPage(frmMain& main, int Button, double x, double y) {
  main.LetGoLupaWithoutButton(Button);
  main.MoverLupa(x, y);
  main.ToolbarFollowsPointer(x, y);
  main.PctWinampFollowsPointer(x, y);
}

}  // namespace

void frmMain::pctImageVisible_MouseMove(int Button, int /*Shift*/, double X, double Y) {
  PointerOverPage(*this, Button, X + pctImageVisible.Left(), Y + pctImageVisible.Top());
}

void frmMain::ImageVisible_MouseMove(int Button, int /*Shift*/, double X, double Y) {
  PointerOverPage(*this, Button, X * tk::Screen::TwipsPerPixelX() + ImageVisible.Left() + pctImageVisible.Left(),
                  Y * tk::Screen::TwipsPerPixelY() + ImageVisible.Top() + pctImageVisible.Top());
}

void frmMain::pctLupa_MouseMove(int Button, int /*Shift*/, double X, double Y) {
  PointerOverPage(*this, Button, X + pctLupa.Left(), Y + pctLupa.Top());
}

void frmMain::ImageLupa_MouseMove(int Button, int /*Shift*/, double X, double Y) {
  PointerOverPage(*this, Button, X * tk::Screen::TwipsPerPixelX() + ImageLupa.Left() + pctLupa.Left(),
                  Y * tk::Screen::TwipsPerPixelY() + ImageLupa.Top() + pctLupa.Top());
}

// Of the presses on the page only the right button's acts: it opens the picture's pop-up menu.
void frmMain::pctImageVisible_MouseDown(int Button, int /*Shift*/, double /*X*/, double /*Y*/) {
  if (Button == tk::vbRightButton) MostrarMenuPopup();
}

void frmMain::ImageVisible_MouseDown(int Button, int /*Shift*/, double /*X*/, double /*Y*/) {
  if (Button == tk::vbRightButton) MostrarMenuPopup();
}

// The commands that keys, pop-up menus and the mouse reach do nothing until their parts come.
void frmMain::ImageLupa_MouseDown(int /*Button*/, int /*Shift*/, double /*X*/, double /*Y*/) {}
void frmMain::pctLupa_MouseDown(int /*Button*/, int /*Shift*/, double /*X*/, double /*Y*/) {}
void frmMain::pctImageVisible_DblClick() {}
void frmMain::ImageVisible_DblClick() {}
void frmMain::ImageLupa_DblClick() {}
void frmMain::pctLupa_DblClick() {}
void frmMain::MenuListaArchivos_Click() {}
void frmMain::ComandoOculto() {}

// The menus of the bar shown and given the style; the two pop-ups are not converted yet.
void frmMain::SetMenuStyle(int16_t NewType) {
  if (MenuStyler == nullptr) return;
  for (tk::Menu* menu : {&MenuArchivo, &MenuAcciones, &MenuConfig, &MenuVer, &MenuInfo}) menu->SetVisible(true);
  if (mnuNewVersion.Enabled()) mnuNewVersion.SetVisible(true);
  frmResources& resources = tk::FormOf<frmResources>();
  const auto back = modMainStart::WholeNumberOf(mainwindow::Setting(22));
  MenuStyler->SetMenuType(NewType, *this, resources.GetLblFont(NewType), resources.GetpctIcon(NewType),
                          static_cast<uint32_t>(back.value_or(0)), true);
}
