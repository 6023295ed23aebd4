/*
 * Gives the shared number-setting form the parts that belong to this one dialog. The constructor
 * hands the base its settings record and places the controls. The overrides then add one more tick
 * box and one label to the base's texts, loading, storing and enabling.
 */
#include "dialogs/frmNumAttempsKey.h"

#include "core/modMainStartState.h"
#include "language/CLanguage.h"
#include "ui/DialogLayout.h"

namespace {

constexpr dialogs::SwitchSlot kWholePageSlot{304, false};
constexpr dialogs::NumberSetting kAttempts{
    .captionKey = "FRM1_PASARPAGINACURSORES",
    .wheelKey = "FRM1_PERMITIRPASAR",
    .wheel = {301, false},
    .numberSlot = 302,
    .range = {1, 50, 1},
    .unit = "",
};
constexpr int kNumAttempsKeyClientWidth = 420, kNumAttempsKeyClientHeight = 140;

}  // namespace

frmNumAttempsKey::frmNumAttempsKey() : NumberSettingForm("frmNumAttempsKey", kAttempts) {
  PlaceControls();
}

void frmNumAttempsKey::PlaceControls() {
  // The frame is added on top, so the full 420 by 140 pixels are left for the controls.
  SetWidth(kNumAttempsKeyClientWidth * ui::kDesignPixel + FrameWidth());
  SetHeight(kNumAttempsKeyClientHeight * ui::kDesignPixel + FrameHeight());
  ui::PlaceInPixels(chkWheel, 10, 10, 400, 20);
  ui::PlaceInPixels(Check1, 10, 34, 400, 20);
  ui::PlaceInPixels(lblAttemps, 28, 68, 300, 16);
  ui::PlaceInPixels(txtNumAtt, 334, 64, 50, 22);
  ui::PlaceInPixels(VScroll1, 386, 62, 18, 26);
  ui::PlaceInPixels(cmdAceptar, 236, 106, 84, 26);
  ui::PlaceInPixels(cmdCancelar, 326, 106, 84, 26);
}

void frmNumAttempsKey::UploadOwnTexts() {
  Check1.SetCaption(AppLanguage.GetString("FRM1_PERMITIRHOJACOMPLETA"));
  lblAttemps.SetCaption(AppLanguage.GetString("NUMBERATTEMPS_TURNPAGE"));
}

void frmNumAttempsKey::LoadOwnBoxes() {
  Check1.SetValue(dialogs::IsTicked(kWholePageSlot) ? tk::vbChecked : tk::vbUnchecked);
}

void frmNumAttempsKey::StoreOwnBoxes() {
  // Written through the same slot record that LoadOwnBoxes reads, so the box comes back as it was
  // stored.
  modMainStart::AppConfig.ChangeSetting(kWholePageSlot.slot,
                                        dialogs::SwitchText(kWholePageSlot, Check1.Value() == tk::vbChecked));
}

void frmNumAttempsKey::EnableOwnControls(bool on) {
  // Check1 is not touched here, whatever `on` is.
  lblAttemps.SetEnabled(on);
}
