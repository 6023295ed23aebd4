#pragma once

#include <string>
#include <vector>

#include "dialogs/SettingsPartsForm.h"

// The import of a settings export file: its load reads the file named in sourcePath and merges
// its positions and ratings into the current ones, counting what would change; OK writes the
// ticked parts. A refused file is told and the dialog closes unseen.
class frmImportConfig : public SettingsPartsForm {
 public:
  frmImportConfig();

  // The file to import, set before the dialog is shown.
  std::string sourcePath;
  void Uploadlanguage() override;

  std::string m_sConfigSection;
  std::vector<std::string> m_asPositionLines;
  std::vector<std::string> m_asRatingLines;
  int m_iPositionsChanged = 0, m_iPositionsAdded = 0, m_iRatingsChanged = 0, m_iRatingsAdded = 0;

 private:
  void Form_Load();
  void cmdAceptar_Click();
};
