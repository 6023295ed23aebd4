#pragma once

#include <string>
#include <vector>

#include "platform/toolkit/Toolkit.h"

// The frame the import and the reset dialogs share: three parts to tick (the configuration, the
// reading positions, the ratings), the restart note, OK and Cancel. OK is enabled while a part is
// ticked; Esc and Cancel close without writing. After OK, the parts written say what to skip at
// closing and that the program starts again.
class SettingsPartsForm : public tk::Form {
 public:
  enum Part { kConfig = 0, kPositions = 1, kRatings = 2 };

  explicit SettingsPartsForm(const char* name);

  // The paths of the three parts: the configuration file, "cbpos.pmp", "managcbstate.pmr".
  static std::string PartPath(Part part);

  // What OK wrote, for the command that showed the dialog (the dialog itself does not outlive
  // its closing).
  struct Written {
    bool config = false, positions = false, ratings = false;
    bool keptProgramPaths = false;  // the imported configuration's outside programs replaced by ours
  };
  Written* written = nullptr;

  tk::Frame Frame1{this, "Frame1"};
  tk::ControlArray<tk::CheckBox> Check1{&Frame1, "Check1", 3};
  tk::Label lblRestart{this, "lblRestart"};
  tk::CommandButton cmdAceptar{this, "cmdAceptar"};
  tk::CommandButton cmdCancelar{this, "cmdCancelar"};

 protected:
  bool Ticked(Part part) { return Check1[part].Value() == tk::vbChecked; }
  // Common look, texts, the counted boxes enabled when they change something, nothing ticked.
  void ShowParts(bool positionsEnabled, bool ratingsEnabled);
  // The captions shared by both dialogs, then the common fonts.
  void SetTexts(const char* titleKey, const char* restartKey);
  // A fixed English error text in a critical box.
  void ShowError(const std::string& text);
  // Writes the ticked parts' contents as one (the configuration's after the settings writer has
  // run once and been switched off); a failure writes nothing and shows the failed part's error.
  // Sets the parts written, then closes.
  void CommitTicked(const std::string (&contents)[3], const char* const (&errors)[3]);
  // Pending settings reach the file, and the writer stays off until the command restarts it.
  static void StopSettingsWriter();
  virtual void Uploadlanguage() = 0;

 private:
  void PlaceControls();
  void Check1_Click();
  void cmdCancelar_Click();
  std::string title_;
};
