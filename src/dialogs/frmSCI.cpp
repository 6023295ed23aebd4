/*
 * Asks for a short code and hands it over through the shared SecretCodeTyped instead of a return
 * value. Form_Load empties that string and cmdAceptar_Click fills it, so an empty string after
 * closing means that the user cancelled or typed nothing. The keyboard routes end in the same two
 * click handlers as the buttons.
 */
#include "dialogs/frmSCI.h"

#include "core/CoreHooks.h"
#include "core/modMainStartState.h"
#include "language/CLanguage.h"
#include "platform/toolkit/KeyCodes.h"
#include "ui/DialogLayout.h"
#include "ui/frmResources.h"
#include "ui/modToFlat.h"

namespace {

constexpr int kLongestCode = 25;

}  // namespace

frmSCI::frmSCI() : Form("frmSCI") {
  ui::SetFixedDialogStyle(*this);
  PlaceControls();
  txtSecretCode.SetMaxLength(kLongestCode);

  Load = [this] { Form_Load(); };
  Activate = [this] { Form_Activate(); };
  KeyDown = [this](int& KeyCode, int Shift) { Form_KeyDown(KeyCode, Shift); };
  KeyPress = [this](int& KeyAscii) { Form_KeyPress(KeyAscii); };
  txtSecretCode.KeyPress = [this](int& KeyAscii) { txtSecretCode_KeyPress(KeyAscii); };
  cmdAceptar.Click = [this] { cmdAceptar_Click(); };
  cmdCancelar.Click = [this] { cmdCancelar_Click(); };
  Expose("Uploadlanguage", [this] { Uploadlanguage(); });
}

void frmSCI::PlaceControls() {
  SetWidth(228 * ui::kDesignPixel + FrameWidth());
  SetHeight(80 * ui::kDesignPixel + FrameHeight());
  ui::PlaceInPixels(txtSecretCode, 12, 12, 204, 22);
  ui::PlaceInPixels(cmdAceptar, 26, 44, 84, 26);
  ui::PlaceInPixels(cmdCancelar, 118, 44, 84, 26);
  // Tab goes from the box to OK and then to Cancel.
  txtSecretCode.SetTabIndex(0);
  cmdAceptar.SetTabIndex(1);
  cmdCancelar.SetTabIndex(2);
}

void frmSCI::Uploadlanguage() {
  SetCaption(AppLanguage.GetString("FRMSECRETCODE_TITTLE"));
  cmdAceptar.SetCaption(AppLanguage.GetString("OK"));
  cmdCancelar.SetCaption(AppLanguage.GetString("CANCEL"));
  tk::FormOf<frmResources>().SetCommonFontsOf(*this);
}

void frmSCI::Form_Load() {
  modToFlat::ToFlat(Controls(), 1, hWnd());
  Uploadlanguage();
  SetTopmost(core::CurrentCoreHooks().IsAlwaysOnTopChecked());
  // Emptied at each load, so that a code from an earlier opening cannot pass for the answer when
  // this one is cancelled.
  modMainStart::SecretCodeTyped.clear();
}

void frmSCI::Form_Activate() {
  // Done on activation because the window is not yet shown during its load and could not take the
  // focus then.
  txtSecretCode.SetFocus();
}

void frmSCI::Form_KeyDown(int& KeyCode, int Shift) {
  if (KeyCode == tk::vk::kEnter && Shift == tk::vbCtrlMask) cmdAceptar_Click();
}

// Enter is left to the control that has the focus: a button presses itself, the box confirms.
void frmSCI::Form_KeyPress(int& KeyAscii) {
  if (KeyAscii == tk::vk::kEscape) cmdCancelar_Click();
}

void frmSCI::txtSecretCode_KeyPress(int& KeyAscii) {
  if (KeyAscii != tk::vk::kEnter) return;
  // Zero drops the character; a single-line Windows edit box would otherwise answer Enter with a
  // beep.
  KeyAscii = 0;
  cmdAceptar_Click();
}

void frmSCI::cmdAceptar_Click() {
  // The text is read while the window is still loaded, so this must stay ahead of the unload.
  modMainStart::SecretCodeTyped = txtSecretCode.Text();
  tk::Unload(*this);
}

void frmSCI::cmdCancelar_Click() {
  tk::Unload(*this);
}
