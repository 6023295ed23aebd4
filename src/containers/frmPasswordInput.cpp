/*
 * Asks for an archive's password and leaves the answer in modMainStart: PasswordGiven tells
 * whether there is one, ArchivePassword holds it. The constructor sets up the window and ties the
 * events to the methods. Loading fills in a remembered password and activation picks the focus to
 * match. OK and Cancel both store their result before they unload the form, and Enter and Escape
 * are turned into presses of those two buttons.
 */
#include "containers/frmPasswordInput.h"

#include <optional>
#include <string>

#include "containers/modPasswords.h"
#include "core/ConfigAccess.h"
#include "core/ConfigSlotNames.h"
#include "core/CoreHooks.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "language/CLanguage.h"
#include "platform/toolkit/KeyCodes.h"
#include "ui/DialogLayout.h"
#include "ui/LookPictures.h"
#include "ui/frmResources.h"
#include "ui/modColourHelpers.h"
#include "ui/modSetIcon.h"
#include "ui/modToFlat.h"

namespace {

constexpr int kCapsLockPollMs = 500;
constexpr int kIconSize = 32;

}  // namespace

frmPasswordInput::frmPasswordInput() : Form("frmPasswordInput") {
  SetBorderStyle(tk::vbFixedDialog);
  SetControlBox(false);
  SetMinButton(false);
  SetMaxButton(false);
  SetShowInTaskbar(false);
  // Form_KeyPress relies on this: the form sees a key before the control that has the focus.
  SetKeyPreview(true);
  SetStartUpPosition(tk::vbStartUpOwner);
  PlaceControls();
  Label1.SetWordWrap(true);
  txtPassword.SetPasswordChar("*");
  txtPassword.SetMaxLength(modPasswords::kMaxPasswordLength);
  // Hidden until the timer first finds Caps Lock on.
  lblBloqMay.SetVisible(false);
  tmrDetectaBloqMay.SetInterval(kCapsLockPollMs);

  Load = [this] { Form_Load(); };
  Unload = [this](int&) { Form_Unload(); };
  Activate = [this] { Form_Activate(); };
  KeyPress = [this](int& KeyAscii) { Form_KeyPress(KeyAscii); };
  // The flag follows the focus. With the focus on a button Enter is left to that button, so that
  // Enter on Cancel does not confirm.
  txtPassword.GotFocus = [this] { enterMeansOk_ = true; };
  txtPassword.LostFocus = [this] { enterMeansOk_ = false; };
  chkRemPassw.GotFocus = [this] { enterMeansOk_ = true; };
  chkRemPassw.LostFocus = [this] { enterMeansOk_ = false; };
  tmrDetectaBloqMay.Timer = [this] { tmrDetectaBloqMay_Timer(); };
  cmdAceptar.Click = [this] { cmdAceptar_Click(); };
  cmdCancelar.Click = [this] { cmdCancelar_Click(); };
  Expose("Uploadlanguage", [this] { Uploadlanguage(); });
}

void frmPasswordInput::PlaceControls() {
  // The size is that of the inner area with the frame added. The right-hand controls end at 360 of
  // 372 (140 + 220, 276 + 84), which leaves the same margin of 12 as on the left.
  SetWidth(372 * ui::kDesignPixel + FrameWidth());
  SetHeight(164 * ui::kDesignPixel + FrameHeight());
  ui::PlaceInPixels(imgIcon, 12, 12, kIconSize, kIconSize);
  ui::PlaceInPixels(Label1, 56, 12, 304, 34);
  ui::PlaceInPixels(Label2, 56, 56, 80, 20);
  ui::PlaceInPixels(txtPassword, 140, 52, 220, 24);
  ui::PlaceInPixels(lblBloqMay, 140, 80, 220, 18);
  ui::PlaceInPixels(chkRemPassw, 56, 100, 304, 22);
  ui::PlaceInPixels(cmdAceptar, 184, 130, 84, 26);
  ui::PlaceInPixels(cmdCancelar, 276, 130, 84, 26);
}

void frmPasswordInput::Uploadlanguage() {
  tk::FormOf<frmResources>().SetCommonFontsOf(*this);
  Label1.SetCaption(AppLanguage.GetString("FRMPASSWORDINPUT_ENTERPASSWORD"));
  Label2.SetCaption(AppLanguage.GetString("FRMPASSWORD_ENTERPASSWORD"));
  lblBloqMay.SetCaption(AppLanguage.GetString("FRMPASSWORD_CAPSLOCK"));
  chkRemPassw.SetCaption(AppLanguage.GetString("FRMPASSWORD_REMPASSWORD"));
  cmdAceptar.SetCaption(AppLanguage.GetString("OK"));
  cmdCancelar.SetCaption(AppLanguage.GetString("CANCEL"));
}

void frmPasswordInput::Form_Load() {
  modToFlat::ToFlat(Controls(), 1, hWnd());
  modSetIcon::SetIcon(hWnd(), bigIcon_, smallIcon_);
  // Drawn on the window's own face, which the flat look may have changed.
  imgIcon.SetPicture(LookPictures::DrawPadlockIcon(
      kIconSize, modColourHelpers::SwapRedBlue(frmResources::TranslateColor(BackColor()))));
  Uploadlanguage();
  SetTopmost(core::CurrentCoreHooks().IsAlwaysOnTopChecked());
  // A remembered password that cannot be looked up leaves the box empty and the check cleared.
  std::optional<std::string> remembered = modPasswords::FindRememberedPassword(modMainStart::PasswordArchivePath);
  // Past this point a password was found, and only then does the check box follow the setting.
  if (!remembered) return;
  txtPassword.SetText(*remembered);
  const bool remember = !cfg::Is(cfg::kRememberPasswordsSlot, 0);
  chkRemPassw.SetValue(remember ? tk::vbChecked : tk::vbUnchecked);
}

void frmPasswordInput::Form_Unload() {
  // The counterpart of SetIcon in Form_Load, which filled both handles.
  modSetIcon::DestroyIcons(bigIcon_, smallIcon_);
}

void frmPasswordInput::Form_Activate() {
  if (!txtPassword.Text().empty()) {
    // The caret goes behind the last character, so typing after a click into the box's end adds to
    // the password.
    txtPassword.SetSelStart(tk::CharCount(txtPassword.Text()));
    cmdAceptar.SetFocus();
  } else {
    txtPassword.SetFocus();
  }
}

void frmPasswordInput::Form_KeyPress(int& KeyAscii) {
  if (KeyAscii == tk::vk::kEnter && enterMeansOk_) {
    // A key set to 0 is used up and does not reach the control.
    KeyAscii = 0;
    cmdAceptar.SetValue(true);
  } else if (KeyAscii == tk::vk::kEscape) {
    KeyAscii = 0;
    cmdCancelar.SetValue(true);
  }
}

void frmPasswordInput::tmrDetectaBloqMay_Timer() {
  const bool on = modMainStart::IsCapsLockOn();
  // Touched only on a change, as the timer comes round twice a second.
  if (lblBloqMay.Visible() != on) lblBloqMay.SetVisible(on);
}

void frmPasswordInput::cmdAceptar_Click() {
  const std::string password = txtPassword.Text();
  // The dialog stays open and PasswordGiven is not touched.
  if (password.empty()) return;
  modMainStart::ArchivePassword = password;
  modMainStart::PasswordGiven = true;
  // Called with the box cleared too, so modPasswords learns that the password is not to be
  // remembered.
  modPasswords::StoreArchivePassword(modMainStart::PasswordArchivePath, password, chkRemPassw.Value() == tk::vbChecked);
  tk::Unload(*this);
}

void frmPasswordInput::cmdCancelar_Click() {
  // ArchivePassword keeps its earlier value, so a caller has to go by PasswordGiven.
  modMainStart::PasswordGiven = false;
  tk::Unload(*this);
}
