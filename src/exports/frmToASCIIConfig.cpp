/*
 * Runs a modal dialog that tries an ASCII-art look and font size on the shown page, then keeps or
 * takes back what was tried. Form_Load notes the view's state and the two slots it finds, then
 * fills the controls with m_bFormLoaded false so that their handlers hold back. After that, edits
 * lead to cmdApply_Click, at once with Preview on or by the Apply button, which changes the slots
 * in memory and has the page shown again. OK stores what the controls show and Cancel restores the
 * noted values. Both end in CloseDialog, which runs the opener's switch if the view ends up
 * different from how it was found.
 */
#include "exports/frmToASCIIConfig.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "core/ConfigAccess.h"
#include "core/ConfigSlotNames.h"
#include "core/CoreHooks.h"
#include "core/Steps.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "imaging/ASCIIArtRules.h"
#include "language/CLanguage.h"
#include "platform/toolkit/KeyCodes.h"
#include "ui/DialogLayout.h"
#include "ui/PreviewDialogTexts.h"
#include "ui/frmResources.h"
#include "ui/modToFlat.h"
#include "viewer/PageWindow.h"
#include "viewer/modShowPage.h"

namespace {

// Must match the number of entries Uploadlanguage puts in cmbUseColours, because LookIndexOf
// accepts only indices below it.
constexpr int kLookCount = 3;
// The client area the window was drawn with, in twips.
constexpr double kToASCIIConfigClientWidth = 5070, kToASCIIConfigClientHeight = 2565;
constexpr const char* kMatrixLook = "CRT - Matrix mode";
constexpr const char* kPaletteCaption = "Change palette:";

// The main window's ASCII-art view, which the dialog ticks while it tries settings.
bool AsciiViewTicked() {
  return viewer::CurrentViewSettings().ascii;
}

// A stored look outside the list is the first one, as the start's validation reads it.
int LookIndexOf(const std::string& stored) {
  const std::optional<int32_t> index = modMainStart::NumberValue(stored, false);
  // With three looks a stored "2" gives 2, while "3", "-1" or a value without a number gives 0, so
  // the result can always be used as a list index.
  return index && *index >= 0 && *index < kLookCount ? *index : 0;
}

}  // namespace

frmToASCIIConfig::frmToASCIIConfig() : Form("frmToASCIIConfig") {
  SetBorderStyle(tk::vbFixedSingle);
  SetControlBox(false);
  SetMinButton(false);
  SetMaxButton(false);
  // Lets the form see keys before the focused control does; the Ctrl+Enter and Esc handlers depend
  // on it.
  SetKeyPreview(true);
  SetStartUpPosition(tk::vbStartUpOwner);
  PlaceControls();
  Frame1.SetCaption("");
  cmbUseColours.SetStyle(tk::vbComboDropdownList);
  txtFontSize.SetAlignment(tk::vbRightJustify);

  Load = [this] { Form_Load(); };
  Unload = [this](int& Cancel) { Form_Unload(Cancel); };
  KeyDown = [this](int& KeyCode, int Shift) { Form_KeyDown(KeyCode, Shift); };
  KeyPress = [this](int& KeyAscii) { Form_KeyPress(KeyAscii); };
  chkActivate.Click = [this] { chkActivate_Click(); };
  cmbUseColours.Click = [this] { cmbUseColours_Click(); };
  HScrollFontSize.Scroll = [this] { HScrollFontSize_Scroll(); };
  HScrollFontSize.Change = [this] { HScrollFontSize_Change(); };
  HScrollFontSize.GotFocus = [this] { HScrollFontSize_GotFocus(); };
  chkAutoApply.Click = [this] { chkAutoApply_Click(); };
  cmdApply.Click = [this] { cmdApply_Click(); };
  cmdAceptar.Click = [this] { cmdAceptar_Click(); };
  cmdCancelar.Click = [this] { cmdCancelar_Click(); };
  Expose("Uploadlanguage", [this] { Uploadlanguage(); });
}

void frmToASCIIConfig::PlaceControls() {
  // The constants describe the client area while the form is sized from the outside, so the
  // borders are added.
  SetWidth(kToASCIIConfigClientWidth + FrameWidth());
  SetHeight(kToASCIIConfigClientHeight + FrameHeight());
  ui::PlaceInPixels(chkActivate, 10, 6, 318, 20);
  ui::PlaceInPixels(Frame1, 8, 28, 322, 76);
  // This control and the next four belong to Frame1, so their positions count from the frame's
  // corner and not from the window's.
  ui::PlaceInPixels(Label1, 10, 16, 110, 16);
  ui::PlaceInPixels(cmbUseColours, 124, 12, 186, 22);
  ui::PlaceInPixels(lblFontSize, 10, 48, 110, 16);
  ui::PlaceInPixels(HScrollFontSize, 124, 46, 144, 18);
  ui::PlaceInPixels(txtFontSize, 274, 48, 36, 16);
  ui::PlaceInPixels(chkAutoApply, 10, 112, 150, 20);
  ui::PlaceInPixels(cmdApply, 8, 139, 84, 26);
  ui::PlaceInPixels(cmdAceptar, 154, 139, 84, 26);
  ui::PlaceInPixels(cmdCancelar, 246, 139, 84, 26);
  chkActivate.SetTabIndex(0);
  cmbUseColours.SetTabIndex(1);
  HScrollFontSize.SetTabIndex(2);
  chkAutoApply.SetTabIndex(3);
  cmdApply.SetTabIndex(4);
  cmdAceptar.SetTabIndex(5);
  cmdCancelar.SetTabIndex(6);
}

void frmToASCIIConfig::ShowOver(tk::Form& owner, ViewSwitch view) {
  // Stored before Show, which is modal: the handlers that tick the item and run its switch do
  // their work before Show returns.
  view_ = std::move(view);
  Show(tk::vbModal, &owner);
}

void frmToASCIIConfig::Uploadlanguage() {
  SetCaption(AppLanguage.GetString("FRM_CONVERTOASCIICONFIG"));
  chkActivate.SetCaption(AppLanguage.GetString("FRM_CONVERTOASCIIENABLE"));
  Label1.SetCaption(kPaletteCaption);
  // The order of these entries is part of the stored format, since the list index itself is
  // written to the slot: 0 for black and white, 1 for colours, 2 for Matrix. Reordering them would
  // change what saved settings mean.
  ui::RefillKeepingSelection(cmbUseColours,
                             {AppLanguage.GetString("FRM1_MENU_FILTERAPPLYBLACKWHITE"),
                              AppLanguage.GetString("FRM_CONVERTOASCII_COLOURS"), kMatrixLook},
                             m_bFormLoaded);
  lblFontSize.SetCaption(AppLanguage.GetString("FRM_FONTSIZE"));
  ui::SetPreviewRowTexts(chkAutoApply, cmdApply, cmdAceptar, cmdCancelar);
  core::RunSkipping([this] { tk::FormOf<frmResources>().SetCommonFontsOf(*this); });
}

void frmToASCIIConfig::Form_Load() {
  chkActivate.SetValue(AsciiViewTicked() ? tk::vbChecked : tk::vbUnchecked);
  HScrollFontSize.SetMin(0);
  HScrollFontSize.SetMax(imaging::kAsciiLastFontStep);
  modMainStart::SettingsDialogOpen = true;
  // Filling the controls below can raise their events. While this is false the handlers neither
  // tick chkActivate, write the preview slot nor apply anything, so a mere opening changes no
  // setting.
  m_bFormLoaded = false;
  modToFlat::ToFlat(Controls(), 1, hWnd());
  Uploadlanguage();
  m_bChangesApplied = false;
  SetTopmost(core::CurrentCoreHooks().IsAlwaysOnTopChecked());
  m_bInitialAsciiOn = AsciiViewTicked();
  // Both slots are kept as the raw stored text, not as the index or step shown, so Cancel writes
  // back exactly what was found even when the controls show a corrected value.
  m_sInitialColourMode = modMainStart::Setting(cfg::kAsciiColourSlot);
  m_sInitialFontSize = modMainStart::Setting(cfg::kAsciiFontSizeSlot);
  chkAutoApply.SetValue(cfg::Is(cfg::kPreviewChangesSlot, 0) ? tk::vbUnchecked : tk::vbChecked);
  cmbUseColours.SetListIndex(LookIndexOf(modMainStart::Setting(cfg::kAsciiColourSlot)));
  HScrollFontSize.SetValue(1);
  const int step = imaging::AsciiFontStepOf(modMainStart::Setting(cfg::kAsciiFontSizeSlot));
  HScrollFontSize.SetValue(step);
  txtFontSize.SetCaption(std::to_string(imaging::AsciiFontSizeOfStep(step)));
  chkAutoApply.SetEnabled(modMainStart::DocumentOpen());
  ShowApplyButton();
  m_bFormLoaded = true;
}

void frmToASCIIConfig::Form_Unload(int& /*Cancel*/) {
  // Pairs with the flag raised in Form_Load; each way of closing must pass through the unload, or
  // the program would go on believing the dialog is open.
  modMainStart::SettingsDialogOpen = false;
}

void frmToASCIIConfig::Form_KeyDown(int& KeyCode, int Shift) {
  // The modifier must be Ctrl alone: Ctrl+Shift+Enter does not match.
  if (KeyCode == tk::vk::kEnter && Shift == tk::vbCtrlMask) cmdAceptar_Click();
}

// Once the page shows something tried, only OK or Cancel may close: Esc would leave it undecided.
void frmToASCIIConfig::Form_KeyPress(int& KeyAscii) {
  if (KeyAscii == tk::vk::kEscape && !m_bChangesApplied) CloseDialog();
}

bool frmToASCIIConfig::PreviewOn() const {
  return chkAutoApply.Value() == tk::vbChecked;
}

void frmToASCIIConfig::ShowApplyButton() {
  cmdApply.SetVisible(!PreviewOn() && modMainStart::DocumentOpen());
}

void frmToASCIIConfig::Busy(bool busy) {
  cmdAceptar.SetEnabled(!busy);
  cmdCancelar.SetEnabled(!busy);
  SetMousePointer(busy ? tk::vbHourglass : tk::vbDefault);
  // Apply's visibility is worked out afresh on the way back rather than remembered, so it follows
  // Preview and the open document as they are then.
  if (busy)
    cmdApply.SetVisible(false);
  else
    ShowApplyButton();
}

void frmToASCIIConfig::chkActivate_Click() {
  // No load check is needed here because cmdApply_Click returns while m_bFormLoaded is false.
  if (PreviewOn()) cmdApply_Click();
}

// Choosing a look means wanting to see it.
void frmToASCIIConfig::cmbUseColours_Click() {
  if (!m_bFormLoaded) return;
  chkActivate.SetValue(tk::vbChecked);
  // Needed even though ticking chkActivate may apply by itself: when the box was ticked already,
  // nothing else would apply the new look.
  if (PreviewOn()) cmdApply_Click();
}

// Only the figure follows the thumb while it is dragged; converting the page waits for the Change
// event.
void frmToASCIIConfig::HScrollFontSize_Scroll() {
  txtFontSize.SetCaption(std::to_string(imaging::AsciiFontSizeOfStep(HScrollFontSize.Value())));
}

void frmToASCIIConfig::HScrollFontSize_Change() {
  // Set before anything is applied, because cmdApply_Click takes the size from this caption and
  // not from the scroll bar.
  txtFontSize.SetCaption(std::to_string(imaging::AsciiFontSizeOfStep(HScrollFontSize.Value())));
  if (!m_bFormLoaded) return;
  chkActivate.SetValue(tk::vbChecked);
  if (!PreviewOn()) return;
  // No second move while the page is converted.
  HScrollFontSize.SetEnabled(false);
  cmdApply_Click();
  HScrollFontSize.SetEnabled(true);
}

void frmToASCIIConfig::HScrollFontSize_GotFocus() {
  SetFocus();
}

void frmToASCIIConfig::chkAutoApply_Click() {
  if (!m_bFormLoaded) return;
  ShowApplyButton();
  // Written straight away and not touched by cmdCancelar_Click, so the Preview choice survives a
  // cancelled dialog.
  cfg::SetFlag(cfg::kPreviewChangesSlot, PreviewOn());
  if (PreviewOn()) cmdApply_Click();
}

// Tried settings stay in memory only: OK or Cancel decides what is written.
void frmToASCIIConfig::cmdApply_Click() {
  if (!m_bFormLoaded) return;
  const std::string look = std::to_string(cmbUseColours.ListIndex());
  const std::string size = txtFontSize.Caption();
  const bool active = chkActivate.Value() == tk::vbChecked;
  // Compares what the controls ask for with the view and slots in use, so a repeated call need not
  // convert the page again.
  if (!imaging::AsciiSettingsToApply(AsciiViewTicked(), active, look, size,
                                     modMainStart::Setting(cfg::kAsciiColourSlot),
                                     modMainStart::Setting(cfg::kAsciiFontSizeSlot)))
    return;
  // From here on Esc no longer closes the dialog and Cancel shows the page again.
  m_bChangesApplied = true;
  SetEnabled(false);
  // The tick and both slots change before the page is shown again, so that it can be drawn with
  // the new values.
  TickAsciiView(active);
  modMainStart::Setting(cfg::kAsciiColourSlot) = look;
  modMainStart::Setting(cfg::kAsciiFontSizeSlot) = size;
  Busy(true);
  if (modMainStart::DocumentOpen()) core::RunSkipping([] { viewer::ShowPageAgain(); });
  // Undoes the lock set above; a path that left before these two lines would leave the dialog
  // unusable.
  Busy(false);
  SetEnabled(true);
}

void frmToASCIIConfig::cmdAceptar_Click() {
  cmdApply_Click();
  // Repeated here because cmdApply_Click may return early, and the values are stored below in that
  // case too: what was tried so far went only to the slots in memory.
  TickAsciiView(chkActivate.Value() == tk::vbChecked);
  modMainStart::AppConfig.ChangeSetting(cfg::kAsciiColourSlot, std::to_string(cmbUseColours.ListIndex()));
  modMainStart::AppConfig.ChangeSetting(cfg::kAsciiFontSizeSlot, txtFontSize.Caption());
  CloseDialog();
}

void frmToASCIIConfig::cmdCancelar_Click() {
  TickAsciiView(m_bInitialAsciiOn);
  modMainStart::Setting(cfg::kAsciiColourSlot) = m_sInitialColourMode;
  modMainStart::Setting(cfg::kAsciiFontSizeSlot) = m_sInitialFontSize;
  // Not reversed afterwards, since CloseDialog unloads the window.
  Busy(true);
  if (PreviewOn()) SetEnabled(false);
  // The restored slots must already be in place here. If nothing was applied, the page still looks
  // as it did and is left alone.
  if (m_bChangesApplied && modMainStart::DocumentOpen()) core::RunSkipping([] { viewer::ShowPageAgain(); });
  modMainStart::AppConfig.ChangeSetting(cfg::kAsciiColourSlot, m_sInitialColourMode);
  modMainStart::AppConfig.ChangeSetting(cfg::kAsciiFontSizeSlot, m_sInitialFontSize);
  CloseDialog();
}

// Switching the view by its check alone would leave the copy items as they were and the library
// due to be freed under a live view; a missing library switches it off again with its message.
void frmToASCIIConfig::CloseDialog() {
  // Decided and copied before the unload, so the last step uses a local and no member of a form
  // that is already unloaded. A view found off and left on runs the switch; one tried and then
  // cancelled is back at its first state and does not.
  const std::function<void()> apply = AsciiViewTicked() != m_bInitialAsciiOn ? view_.apply : nullptr;
  tk::Unload(*this);
  if (apply) apply();
}

void frmToASCIIConfig::TickAsciiView(bool on) {
  // Without an item, as when the form is shown without ShowOver, there is nothing to tick.
  if (view_.item != nullptr) view_.item->SetChecked(on);
}
