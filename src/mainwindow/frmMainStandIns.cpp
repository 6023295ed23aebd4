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
