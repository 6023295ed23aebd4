// The creation options dialog's OK, Cancel and keys.
#include <string>

#include "containers/PresentationPreviewHooks.h"
#include "containers/ZipProgramMessages.h"
#include "containers/jobs/frmFileInfo.h"
#include "core/ConfigSlotNames.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "language/CLanguage.h"
#include "platform/toolkit/KeyCodes.h"

namespace {

using modMainStart::AppConfig;

// The entry changes and is marked for the settings writer; OK tells the writer once at its end.
void WriteEntry(int slot, const std::string& text) {
  AppConfig.Slot(slot) = text;
  AppConfig.ConfigDirty[static_cast<size_t>(slot)] = true;
}

std::string Flag(bool on) {
  return on ? "1" : "0";
}

}  // namespace

void frmFileInfo::cmdAceptar_Click() {
  // A mismatch returns before anything is stored, and the dialog stays open for another try.
  if (!StorePasswordChoice()) return;
  StoreImageChoices();
  // CreateRequestCancelled still holds the true set by Form_Load at this point, so leaving the
  // preview without OK does not count as an accepted request.
  if (!RunPresentationPreview()) return;
  StoreInfoChoices();
  WriteEntry(cfg::kNoBannerSlot, Flag(IsTicked(chkBanner)));
  // The setting keeps the box as shown while this value is its opposite: ticked gives "1" in the
  // setting and false here.
  modMainStart::CreateAddBanner = !IsTicked(chkBanner);
  modMainStart::CreatePresentation = IsTicked(chkPresentation);
  AppConfig.ConfigChanged = true;
  // Set before the unload, so the answer stands by the time the dialog is gone.
  modMainStart::CreateRequestCancelled = false;
  tk::Unload(*this);
}

// Compared exactly: two entries differing only in letter case are two passwords.
bool frmFileInfo::StorePasswordChoice() {
  if (!IsTicked(chkPassw)) {
    // Mode 1 means no password and 2 means that CreatePassword holds one; Cancel sets 0.
    modMainStart::CreatePasswordMode = 1;
    return true;
  }
  if (txtPassword.Text() != txtPassword2.Text()) {
    modMainStart::ShowGuardedBox(AppLanguage.GetString("FRMMSGBOX_PASSWORDNOTMATCH"), tk::vbOKOnly,
                                 AppLanguage.GetString("ERROR"));
    return false;
  }
  // Two empty entries pass the comparison above and count as no password, even though the box is
  // ticked.
  if (txtPassword.Text().empty()) {
    modMainStart::CreatePasswordMode = 1;
  } else {
    modMainStart::CreatePasswordMode = 2;
    modMainStart::CreatePassword = txtPassword.Text();
  }
  return true;
}

void frmFileInfo::StoreImageChoices() {
  // A hidden list is not a choice, so the saved quality stays as it was.
  if (cmbCalidadGuardado.Visible()) WriteEntry(cfg::kSaveQualitySlot, std::to_string(cmbCalidadGuardado.ListIndex()));
  modMainStart::CreateImageFormat =
      static_cast<int16_t>(cmbFormatoImagenes.ListIndex() < 0 ? 0 : cmbFormatoImagenes.ListIndex());
  // A disabled box shows what the rules imposed, not what the user picked, so its tick must not
  // replace the saved setting. The mark box below is treated alike.
  if (chkUsarMejoraDeColores.Enabled()) WriteEntry(cfg::kWriteImprovedSlot, Flag(IsTicked(chkUsarMejoraDeColores)));
  if (chkUsarMejoraDeColores2.Enabled()) WriteEntry(cfg::kCreatedMarkerSlot, Flag(IsTicked(chkUsarMejoraDeColores2)));
}

bool frmFileInfo::RunPresentationPreview() {
  // PresentationMode is true only while the preview runs; it is reset here too, so skipping the
  // slideshow leaves it off.
  modMainStart::PresentationMode = false;
  if (!IsTicked(chkPresentation)) return true;
  modMainStart::PresentationMode = true;
  containers::CurrentPresentationPreviewHooks().ShowPreview(*this);
  if (!modMainStart::WorkerMode) SetFocus();
  modMainStart::PresentationMode = false;
  return modMainStart::PresentationAccepted;
}

void frmFileInfo::StoreInfoChoices() {
  // When Check1 is unticked all four fields are emptied, so texts loaded earlier do not get into
  // the new archive.
  for (int i = 0; i < Text1.Count(); ++i)
    modMainStart::CreateInfoFields[static_cast<size_t>(i)] = IsTicked(Check1) ? Text1[i].Text() : std::string();
}

void frmFileInfo::cmdCancelar_Click() {
  modMainStart::CreatePasswordMode = 0;
  modMainStart::CreateRequestCancelled = true;
  tk::Unload(*this);
}

void frmFileInfo::Form_KeyDown(int& KeyCode, int Shift) {
  // Ctrl+Enter accepts even from the comment box, where plain Enter starts a new line. The mask
  // must match exactly, so Ctrl+Shift+Enter does not count.
  if (KeyCode == tk::vk::kEnter && Shift == tk::vbCtrlMask) {
    KeyCode = 0;
    cmdAceptar_Click();
  }
}

// Enter accepts only while the info texts are off, so Enter in the comment starts a new line.
void frmFileInfo::Form_KeyPress(int& KeyAscii) {
  if (KeyAscii == tk::vk::kEnter && !IsTicked(Check1)) {
    KeyAscii = 0;
    cmdAceptar_Click();
  } else if (KeyAscii == tk::vk::kEscape) {
    KeyAscii = 0;
    cmdCancelar_Click();
  }
}
