/*
 * Edits how far a line jump goes and a few related choices, and shows the shortcuts that belong to
 * it. ShowOver stores the opener's hooks before showing the form, because Uploadlanguage takes a
 * caption from the opener's zoom menu. Form_Load reads the settings into the controls, and the
 * presets and the bar both end in ShowValue, which prints the percentage. OK writes four settings
 * and hands the fit box to the opener through keepFit, whereas Cancel just unloads.
 */
#include "dialogs/frmNivelSalto.h"

#include <algorithm>
#include <string>
#include <utility>

#include "core/ConfigAccess.h"
#include "core/ConfigSlotNames.h"
#include "core/Steps.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "core/modShortcutKeys.h"
#include "language/CLanguage.h"
#include "platform/toolkit/KeyCodes.h"
#include "ui/DialogLayout.h"
#include "ui/frmResources.h"
#include "ui/modToFlat.h"
#include "viewer/PageWindow.h"

namespace {

// The setting stores the level on top of this base: a jump of 25% is kept as "125".
constexpr int kLevelBase = 100;
constexpr int kLevelMin = 1, kLevelMax = 100;
// Matched by index with the texts below: the third button reads "1/3" and sets 33.
constexpr int kPresets[] = {20, 25, 33, 50};
const char* const kPresetTexts[] = {"1/5", "1/4", "1/3", "1/2"};
constexpr int kNivelSaltoClientWidth = 400, kNivelSaltoClientHeight = 330;

// One line of the shortcut display: the two settings that hold a shortcut's modifier and key, and
// the text key of its command. A row marked alternative is a second shortcut for a command already
// listed, which is why two rows share a name.
struct ShortcutRow {
  int modifierSlot, keySlot;
  const char* nameKey;
  bool alternative;
};
constexpr ShortcutRow kShortcutRows[] = {{250, 255, "FRM1_MENUSALTOLINEASETTINGS", false},
                                         {141, 187, "FRM1_MENUSALTOLINEA", false},
                                         {142, 188, "FRM1_MENUSALTOLINEA", true},
                                         {252, 257, "FRM1_MENUSALTOLINEAINVERSO", false}};

tk::FontSpec PresetFont() {
  return ui::MakeFont("Tahoma", 6.75);
}

}  // namespace

frmNivelSalto::frmNivelSalto() : Form("frmNivelSalto") {
  ui::SetFixedDialogStyle(*this);
  PlaceControls();
  HScrollNivelSalto.SetMin(kLevelMin);
  HScrollNivelSalto.SetMax(kLevelMax);
  HScrollNivelSalto.SetLargeChange(5);
  lbl2.SetAlignment(tk::vbRightJustify);
  for (int i = 0; i < 4; ++i) {
    Command1[i].SetCaption(kPresetTexts[i]);
    Command1[i].SetFont(PresetFont());
    // A preset sets the value and leaves the focus where it was.
    Command1[i].SetTabStop(false);
  }
  fraHotkeys.SetCaption("");
  WireEvents();
  Expose("Uploadlanguage", [this] { Uploadlanguage(); });
}

void frmNivelSalto::PlaceControls() {
  SetWidth(kNivelSaltoClientWidth * ui::kDesignPixel + FrameWidth());
  SetHeight(kNivelSaltoClientHeight * ui::kDesignPixel + FrameHeight());
  // The buttons start at 232, 272, 312 and 352; the last one ends at 390, level with the right end
  // of the bar below.
  for (int i = 0; i < 4; ++i) ui::PlaceInPixels(Command1[i], 232 + i * 40, 8, 38, 18);
  ui::PlaceInPixels(lbl1, 10, 32, 250, 16);
  ui::PlaceInPixels(lbl2, 262, 32, 128, 16);
  ui::PlaceInPixels(HScrollNivelSalto, 10, 52, 380, 18);
  ui::PlaceInPixels(Option1[0], 10, 78, 185, 20);
  ui::PlaceInPixels(Option1[1], 205, 78, 185, 20);
  ui::PlaceInPixels(chkVerSalto, 10, 104, 380, 20);
  ui::PlaceInPixels(chkSuave, 10, 128, 380, 20);
  ui::PlaceInPixels(chkManga, 10, 152, 380, 20);
  ui::PlaceInPixels(fraHotkeys, 10, 178, 380, 110);
  // Rows 22 pixels apart put the last label at 86 to 102, inside the frame's height of 110. A
  // fifth row would need a taller frame.
  for (int i = 0; i < 4; ++i) {
    ui::PlaceInPixels(lblHt1[i], 10, 20 + i * 22, 150, 16);
    ui::PlaceInPixels(lblHt3[i], 165, 20 + i * 22, 210, 16);
  }
  ui::PlaceInPixels(cmdAceptar, 216, 296, 84, 26);
  ui::PlaceInPixels(cmdCancelar, 308, 296, 84, 26);
}

void frmNivelSalto::WireEvents() {
  Load = [this] { Form_Load(); };
  KeyDown = [this](int& KeyCode, int Shift) { Form_KeyDown(KeyCode, Shift); };
  KeyPress = [this](int& KeyAscii) { Form_KeyPress(KeyAscii); };
  Command1.Wire(
      [this](tk::CommandButton& button, int index) { button.Click = [this, index] { Command1_Click(index); }; });
  // Both options share one handler, as choosing either one can change whether the fit box is
  // enabled.
  Option1.Wire([this](tk::OptionButton& option, int) {
    option.Click = [this] { ShowVerSaltoEnabled(); };
    option.LostFocus = [this] { ShowVerSaltoEnabled(); };
  });
  HScrollNivelSalto.Change = [this] { ShowValue(); };
  // Scroll keeps the percentage up to date while the thumb is dragged, Change once it has settled.
  HScrollNivelSalto.Scroll = [this] { ShowValue(); };
  cmdAceptar.Click = [this] { cmdAceptar_Click(); };
  cmdCancelar.Click = [this] { cmdCancelar_Click(); };
}

void frmNivelSalto::ShowOver(tk::Form& owner, Opener mine) {
  // Has to precede Show: the load runs Uploadlanguage, which reads opener_.zoomMenu.
  opener_ = std::move(mine);
  Show(tk::vbModal, &owner);
}

void frmNivelSalto::Uploadlanguage() {
  SetCaption(AppLanguage.GetString("FRM1_MENUSALTOLINEA"));
  lbl1.SetCaption(AppLanguage.GetString("FRM1_MENU_VERTICALJUMP") + ":");
  Option1[0].SetCaption(AppLanguage.GetString("FRM_MENUNIVELSALTO_WINDOW"));
  Option1[1].SetCaption(AppLanguage.GetString("FRM_MENUNIVELSALTO_IMAGE"));
  // The fit box is named after the opener's zoom menu.
  const std::string zoomMenu = opener_.zoomMenu != nullptr ? opener_.zoomMenu->Caption() : std::string();
  chkVerSalto.SetCaption(zoomMenu + ": " + AppLanguage.GetString("FRM1_MENU_FITLINEJUMP"));
  chkSuave.SetCaption(AppLanguage.GetString("FRM1_MENUSALTOSUAVE"));
  chkManga.SetCaption(AppLanguage.GetString("FRM1_MENU_MANGA"));
  fraHotkeys.SetCaption(" " + AppLanguage.GetString("FRM7_TITLE") + " ");
  const std::string alternative = " (" + AppLanguage.GetString("ALTERNATIVE") + ")";
  for (int i = 0; i < 4; ++i) {
    const ShortcutRow& row = kShortcutRows[i];
    const std::string mark = row.alternative ? alternative : "";
    // Read from the settings on each call, so the text shows the shortcuts as they are stored,
    // with the alternative one marked in both columns.
    lblHt1[i].SetCaption(modShortcutKeys::ShortcutToText(modMainStart::Setting(row.modifierSlot),
                                                         modMainStart::Setting(row.keySlot), false) +
                         mark);
    lblHt3[i].SetCaption(AppLanguage.GetString(row.nameKey) + mark);
  }
  cmdAceptar.SetCaption(AppLanguage.GetString("OK"));
  cmdCancelar.SetCaption(AppLanguage.GetString("CANCEL"));
}

void frmNivelSalto::Form_Load() {
  modToFlat::ToFlat(Controls(), 1, hWnd());
  Uploadlanguage();
  // A stored "100" (no jump) still lands on the bar, at its smallest step.
  const int level =
      modMainStart::WholeNumberOf(modMainStart::Setting(cfg::kLineJumpSizeSlot)).value_or(kLevelBase + kLevelMin) -
      kLevelBase;
  // "125" gives 25, "100" gives 0 and is raised to 1, and "250" gives 150 and is cut to 100. A
  // text that is no whole number counts as 101 and gives 1.
  HScrollNivelSalto.SetValue(std::clamp(level, kLevelMin, kLevelMax));
  ShowValue();
  // Only a stored 0 chooses the window as measure; any other value chooses the image.
  Option1[cfg::Is(cfg::kLineJumpMeasureSlot, 0) ? 0 : 1].SetValue(true);
  chkSuave.SetValue(cfg::Is(cfg::kSoftJumpSlot, 0) ? tk::vbUnchecked : tk::vbChecked);
  chkManga.SetValue(cfg::Flag(cfg::kRightToLeftSlot) ? tk::vbChecked : tk::vbUnchecked);
  ShowVerSaltoEnabled();
  // Comes from the view in use rather than from a setting read here, and goes back the same way,
  // through the opener's keepFit.
  chkVerSalto.SetValue(viewer::CurrentViewSettings().fits.lineJump ? tk::vbChecked : tk::vbUnchecked);
  // This also reaches the preset buttons, so their font has to be set again afterwards.
  core::RunSkipping([this] { tk::FormOf<frmResources>().SetCommonFontsOf(*this); });
  // The presets keep their small font.
  for (int i = 0; i < 4; ++i) Command1[i].SetFont(PresetFont());
}

void frmNivelSalto::Form_KeyDown(int& KeyCode, int Shift) {
  if (KeyCode == tk::vk::kEnter && Shift == tk::vbCtrlMask) cmdAceptar_Click();
}

void frmNivelSalto::Form_KeyPress(int& KeyAscii) {
  if (KeyAscii == tk::vk::kEscape)
    cmdCancelar_Click();
  else if (KeyAscii == tk::vk::kEnter)
    cmdAceptar_Click();
}

void frmNivelSalto::Command1_Click(int Index) {
  // Index comes from the wiring of Command1 and runs from 0 to 3; it is not checked here, so a
  // further button needs its own entry in kPresets and kPresetTexts.
  HScrollNivelSalto.SetValue(kPresets[Index]);
  ShowValue();
}

// The box keeps its tick while disabled; OK still stores it.
void frmNivelSalto::ShowVerSaltoEnabled() {
  // The fit box can be changed only while the jump is measured by the image.
  chkVerSalto.SetEnabled(!Option1[0].Value());
}

void frmNivelSalto::ShowValue() {
  lbl2.SetCaption(std::to_string(HScrollNivelSalto.Value()) + "%");
}

void frmNivelSalto::cmdAceptar_Click() {
  // Puts back the base that Form_Load took off: a bar at 33 is stored as "133".
  modMainStart::AppConfig.ChangeSetting(cfg::kLineJumpSizeSlot, std::to_string(HScrollNivelSalto.Value() + kLevelBase));
  modMainStart::AppConfig.ChangeSetting(cfg::kLineJumpMeasureSlot, Option1[0].Value() ? "0" : "1");
  cfg::SetFlag(cfg::kSoftJumpSlot, chkSuave.Value() == tk::vbChecked);
  cfg::SetFlag(cfg::kRightToLeftSlot, chkManga.Value() == tk::vbChecked);
  // Runs before the unload, while the box can still be read. Without ShowOver the hook is empty
  // and the fit choice goes nowhere.
  if (opener_.keepFit) opener_.keepFit(chkVerSalto.Value() == tk::vbChecked);
  tk::Unload(*this);
}

void frmNivelSalto::cmdCancelar_Click() {
  tk::Unload(*this);
}
