#pragma once

#include "dialogs/NumberSettingForm.h"

// Page turning by the Up and Down keys at the page's edge: whether they turn it (entry 301), after
// how many presses there (302, 1 to 50), and at once when the whole page is shown (304).
class frmNumAttempsKey : public dialogs::NumberSettingForm {
 public:
  frmNumAttempsKey();

  tk::CheckBox Check1{this, "Check1"};
  tk::Label lblAttemps{this, "lblAttemps"};

 private:
  void PlaceControls();
  void UploadOwnTexts() override;
  void LoadOwnBoxes() override;
  void StoreOwnBoxes() override;
  void EnableOwnControls(bool on) override;
};
