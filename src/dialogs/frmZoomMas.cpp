/*
 * Describes one percentage setting as a constant, hands it to the NumberSettingForm base class and
 * then sizes the form and places its inherited controls.
 */
#include "dialogs/frmZoomMas.h"

#include "ui/DialogLayout.h"

namespace {

constexpr dialogs::NumberSetting kEnlargeLimit{
    .captionKey = "FRM1_AMPLIARALAJUSTAR",
    .wheelKey = "FRM1_AMPLIARALAJUSTARLIMITAR",
    .wheel = {70, true},
    .numberSlot = 303,
    .range = {100, 900, 10},
    .unit = "%",
};
constexpr int kZoomMasClientWidth = 420, kZoomMasClientHeight = 84;

}  // namespace

frmZoomMas::frmZoomMas() : NumberSettingForm("frmZoomMas", kEnlargeLimit) {
  PlaceControls();
}

void frmZoomMas::PlaceControls() {
  // The client size gets the frame added, so the pixel positions below fit inside it: the buttons
  // end at 326 + 84 = 410 of 420.
  SetWidth(kZoomMasClientWidth * ui::kDesignPixel + FrameWidth());
  SetHeight(kZoomMasClientHeight * ui::kDesignPixel + FrameHeight());
  ui::PlaceInPixels(chkWheel, 10, 14, 318, 20);
  ui::PlaceInPixels(txtNumAtt, 330, 12, 54, 22);
  ui::PlaceInPixels(VScroll1, 386, 10, 18, 26);
  ui::PlaceInPixels(cmdAceptar, 236, 50, 84, 26);
  ui::PlaceInPixels(cmdCancelar, 326, 50, 84, 26);
}
