// The background around the page: a colour chosen by hand, or the automatic one the page engine
// takes from each shown page. Colours are window colours (0x00BBGGRR).
#include <cstdint>
#include <string>

#include "core/ConfigAccess.h"
#include "core/ConfigSlotNames.h"
#include "core/Steps.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "mainwindow/frmMain.h"
#include "ui/modColourHelpers.h"
#include "viewer/modViewMode.h"

void frmMain::WireBackColourMenu() {
  menuCambiarColor.Click = [this] { menuCambiarColor_Click(); };
  menuCambiarColorAutomatic.Click = [this] { menuCambiarColorAutomatic_Click(); };
}

// A prepared magnifier loses its picture with its colour, so it is prepared again on the new one.
void frmMain::RecomposeOnNewBackground() {
  viewer::RecomposeVisibleImage();
  if (LupaLoaded) RecargarLupa(true);
}

// The window, the viewport, the page and the magnifier take the colour.
void frmMain::PaintBackSurfaces(uint32_t colour) {
  SetBackColor(colour);
  pctImageVisible.SetVisible(false);
  for (tk::Control* surface :
       std::initializer_list<tk::Control*>{&pctImageVisible, &ImageVisible, &pctLupa, &ImageLupa})
    surface->SetBackColor(BackColor());
  pctImageVisible.SetVisible(true);
}

// The composed page is removed and, with a document open, composed again on the new background.
void frmMain::PaintBackColour(uint32_t colour) {
  ImageVisible.SetPicture(nullptr);
  PaintBackSurfaces(colour);
  if (modMainStart::OpenMode != modMainStart::OpenModes::Nothing) RecomposeOnNewBackground();
}

// A failure while the chosen colour is applied puts the earlier colour back on the surfaces; the
// settings already written stay.
void frmMain::menuCambiarColor_Click() {
  const uint32_t earlier = BackColor();
  const int64_t chosen = modColourHelpers::ShowColorDialog(this, true, true, earlier);
  if (chosen == -1) return;
  try {
    mnuPopupCambiarColorAutomatic.SetChecked(false);
    menuCambiarColorAutomatic.SetChecked(false);
    modMainStart::AppConfig.Slot(cfg::kAutoBackColourSlot) = std::string("0");
    PaintBackColour(static_cast<uint32_t>(chosen));
    modMainStart::AppConfig.Slot(cfg::kBackColourSlot) = std::to_string(chosen);
    modMainStart::AppConfig.ConfigDirty[cfg::kAutoBackColourSlot] = true;
    modMainStart::AppConfig.ConfigDirty[cfg::kBackColourSlot] = true;
    modMainStart::AppConfig.ConfigChanged = true;
  } catch (...) {
    core::RunSkipping([this, earlier] { PaintBackColour(earlier); });
  }
}

// Switched on, the next composition takes the page's colour; with nothing open the window keeps
// its colour until a page is shown.
void frmMain::menuCambiarColorAutomatic_Click() {
  const bool on = !menuCambiarColorAutomatic.Checked();
  menuCambiarColorAutomatic.SetChecked(on);
  mnuPopupCambiarColorAutomatic.SetChecked(on);
  cfg::SetFlag(cfg::kAutoBackColourSlot, on);
  core::RunSkipping([this, on] {
    if (!on) {
      PaintBackColour(
          static_cast<uint32_t>(modMainStart::WholeNumberOf(modMainStart::Setting(cfg::kBackColourSlot)).value_or(0)));
    } else if (modMainStart::OpenMode != modMainStart::OpenModes::Nothing) {
      ImageVisible.SetPicture(nullptr);
      RecomposeOnNewBackground();
    }
  });
}
