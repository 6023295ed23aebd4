#pragma once

#include <cstdint>

#include "platform/toolkit/Toolkit.h"

// The question at the end of a comic archive (see modRatingOnLeave::CheckAskRating): the open
// archive's rating, preselected with its stored rating when that is 2 or more, else finished.
// OK stores the chosen rating (not seen removes it); Cancel marks a comic that was not seen or
// only started as finished. Enter and Ctrl+Enter press OK, Esc presses Cancel. The check box
// switches the question on or off for the next comics (cfg::kAskRatingSlot).
class frmAskRating : public tk::Form {
 public:
  frmAskRating();

  // Captions and the eight ratings from the language catalogue, then the common fonts.
  void Uploadlanguage();

  tk::Label lblPuntuacion{this, "lblPuntuacion"};
  tk::Label lblPuntuacioninfo{this, "lblPuntuacioninfo"};
  tk::ComboBox cmbRating{this, "cmbRating"};
  tk::CommandButton cmdAceptar{this, "cmdAceptar"};
  tk::CommandButton cmdCancelar{this, "cmdCancelar"};
  tk::CheckBox chkAskRating{this, "chkAskRating"};

  // The comic's rating when the dialog loaded.
  int16_t InitialRating = 0;

 private:
  void Form_Load();
  void Form_KeyDown(int& KeyCode, int Shift);
  void Form_KeyPress(int& KeyAscii);
  void cmdAceptar_Click();
  void cmdCancelar_Click();
  void chkAskRating_Click();
  void PlaceControls();

  // Form_Load sets the check box without it counting as the user's change.
  bool loading_ = false;
};
