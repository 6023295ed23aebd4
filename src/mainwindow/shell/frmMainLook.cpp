// The main window's screen style: the menus drawn in the style's palette and font, the panels,
// list, music strip and overlays coloured to match, and the style dialog opened from the menu.
#include <cmath>
#include <initializer_list>
#include <string>

#include "core/ConfigAccess.h"
#include "core/ConfigSlotNames.h"
#include "core/Steps.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "mainwindow/frmMain.h"
#include "platform/toolkit/Forms.h"
#include "ui/CoolMenu.h"
#include "ui/frmMainScreenStyle.h"
#include "ui/frmResources.h"
#include "ui/modColourHelpers.h"
#include "viewer/modViewMode.h"

namespace {

// Palette indexes of the menu styler.
constexpr int kMenuBack = 4, kText = 7, kViewBack = 40, kControlBack = 41;

constexpr double kBigButtonsFontScale = 1.65;

uint32_t StoredColour(int slot) {
  return static_cast<uint32_t>(modMainStart::WholeNumberOf(modMainStart::Setting(slot)).value_or(0));
}

// The custom style's grey text and highlight, from its text and menu colours.
void ComputeCustomMenuColours() {
  using modColourHelpers::ShadeColour;
  using modColourHelpers::TranslateOleColour;
  modMainStart::CustomMenuColours[0] =
      static_cast<int32_t>(ShadeColour(TranslateOleColour(StoredColour(cfg::kCustomTextColourSlot)), 80, true));
  modMainStart::CustomMenuColours[1] =
      static_cast<int32_t>(ShadeColour(TranslateOleColour(StoredColour(cfg::kCustomMenuColourSlot)), 50, false));
}

// Charset, name and size of `from`; bold, italic and the rest stay.
void TakeFace(tk::FontSpec& font, const tk::FontSpec& from) {
  font.Charset = from.Charset;
  font.Name = from.Name;
  font.Size = from.Size;
}

}  // namespace

void frmMain::SetMenuStyle(int16_t NewType) {
  if (MenuStyler == nullptr) return;
  // Hidden and shown again, the menus lose any earlier conversion.
  for (bool shown : {false, true}) {
    for (tk::Menu* menu : {&MenuArchivo, &MenuAcciones, &MenuConfig, &MenuVer, &MenuInfo}) menu->SetVisible(shown);
    if (mnuNewVersion.Enabled()) mnuNewVersion.SetVisible(shown);
    MenuListFPPopUp.SetVisible(shown);
    mnupopup.SetVisible(shown);
  }
  frmResources& resources = tk::FormOf<frmResources>();
  MenuStyler->SetMenuType(NewType, *this, resources.GetLblFont(NewType), resources.GetpctIcon(NewType),
                          StoredColour(cfg::kBackColourSlot), true);
  MenuListFPPopUp.SetVisible(false);
  mnupopup.SetVisible(false);
}

void frmMain::UpdateCustomizedConf(int16_t NewType, bool ChangeBackColour) {
  SetMenuStyle(NewType);
  if (MenuStyler == nullptr) return;
  if (NewType == 6) ComputeCustomMenuColours();
  const uint32_t back = NewType == 0 ? StyleControlsPlain() : StyleControls(NewType, ChangeBackColour);
  // The strip and the overlays follow the list and the title.
  for (tk::Control* box : std::initializer_list<tk::Control*>{&pctWinamp, &pctNumeroImagen, &pctLoading})
    box->SetBackColor(List_FP.BackColor());
  imgWinamp.SetForeColor(LblWinamptitulo.ForeColor());
  for (tk::Label* label : {&lblNumeroImagen, &lblLoading}) {
    label->SetFont(LblWinamptitulo.Font());
    label->SetForeColor(LblWinamptitulo.ForeColor());
  }
  // With the automatic background on, the page engine chooses it while something is shown.
  if (cfg::Is(cfg::kAutoBackColourSlot, 0) || modMainStart::OpenMode == modMainStart::OpenModes::Nothing) {
    PaintBackSurfaces(back);
    modMainStart::AppConfig.ChangeSetting(cfg::kBackColourSlot, std::to_string(BackColor()));
  }
  modMainStart::AppConfig.ChangeSetting(cfg::kScreenStyleSlot, std::to_string(NewType));
  tk::FormOf<frmResources>().SetButtonIcons();
  for (tk::ScrollBar* bar : std::initializer_list<tk::ScrollBar*>{&VScroll1, &HScroll1}) {
    if (!bar->Visible()) continue;
    bar->SetVisible(false);
    bar->SetVisible(true);
  }
  if (modMainStart::OpenMode != modMainStart::OpenModes::Nothing) viewer::RecomposeVisibleImage();
  LblWinamptitulo_Change();
  // The size was just reset from the style, so repeated calls do not grow it.
  if (mnuBarraAumentar.Checked()) {
    tk::FontSpec font = List_FP.Font();
    font.Size = std::nearbyint(font.Size * kBigButtonsFontScale);  // halves to even
    List_FP.SetFont(font);
  }
  modMainStart::AppConfig.ConfigChanged = true;
}

// Styles 1 to 6: the style's palette and font. Returns the viewing area's back colour.
uint32_t frmMain::StyleControls(int16_t NewType, bool ChangeBackColour) {
  const CoolMenu& palette = *MenuStyler;
  frmControles.SetBackColor(palette.GetSysColor2(kControlBack));
  pct_FP.SetBackColor(palette.GetSysColor2(kControlBack));
  List_FP.SetBackColor(palette.GetSysColor2(kMenuBack));
  const tk::FontSpec& styleFont = tk::FormOf<frmResources>().GetLblFont(NewType)->Font();
  tk::FontSpec listFont = List_FP.Font();
  TakeFace(listFont, styleFont);
  List_FP.SetFont(listFont);
  LblWinamptitulo.SetFont(styleFont);
  List_FP.SetForeColor(palette.GetSysColor2(kText));
  LblWinamptitulo.SetForeColor(palette.GetSysColor2(kText));
  return ChangeBackColour ? palette.GetSysColor2(kViewBack) : StoredColour(cfg::kBackColourSlot);
}

// Style 0: the desktop's colours and the common font, plain.
uint32_t frmMain::StyleControlsPlain() {
  frmResources& resources = tk::FormOf<frmResources>();
  frmControles.SetBackColor(tk::vbButtonFace);
  pct_FP.SetBackColor(tk::vbButtonFace);
  List_FP.SetBackColor(resources.FileSourceFolderCommand.BackColor());
  for (tk::Control* control : std::initializer_list<tk::Control*>{&List_FP, &LblWinamptitulo}) {
    tk::FontSpec font = control->Font();
    resources.SetCommonFont(font);
    font.Bold = false;
    font.Italic = false;
    control->SetFont(font);
    control->SetForeColor(tk::vbWindowText);
  }
  return StoredColour(cfg::kBackColourSlot);
}

// Only the slideshow and the pointer hider wait for the dialog, which restyles the window itself.
void frmMain::menuCustom_Click() {
  ShowDialogWithSlideshowHeld([this] { tk::FormOf<frmMainScreenStyle>().Show(tk::vbModal, this); });
  if (!modMainStart::WorkerMode) core::RunSkipping([this] { SetFocus(); });
}
