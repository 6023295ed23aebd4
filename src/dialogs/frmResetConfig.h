#pragma once

#include "dialogs/SettingsPartsForm.h"

// The reset of the settings, the reading positions and the ratings. Its load counts the stored
// positions and ratings (making their files when missing); OK writes the ticked parts empty.
class frmResetConfig : public SettingsPartsForm {
 public:
  frmResetConfig();

  void Uploadlanguage() override;

  int m_iPositionCount = 0;
  int m_iRatingCount = 0;

 private:
  void Form_Load();
  void cmdAceptar_Click();
};
