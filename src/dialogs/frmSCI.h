#pragma once

#include "platform/toolkit/Toolkit.h"

// The hidden code box: one word of at most 25 characters. OK (also Enter in the box and
// Ctrl+Enter) stores it as typed in SecretCodeTyped; Cancel, Esc or a close leaves that empty,
// as each opening makes it.
class frmSCI : public tk::Form {
 public:
  frmSCI();

  // Caption, button texts and the common fonts.
  void Uploadlanguage();

  tk::TextBox txtSecretCode{this, "txtSecretCode"};
  tk::CommandButton cmdAceptar{this, "cmdAceptar"};
  tk::CommandButton cmdCancelar{this, "cmdCancelar"};

 private:
  void PlaceControls();
  void Form_Load();
  void Form_Activate();
  void Form_KeyDown(int& KeyCode, int Shift);
  void Form_KeyPress(int& KeyAscii);
  void txtSecretCode_KeyPress(int& KeyAscii);
  void cmdAceptar_Click();
  void cmdCancelar_Click();
};
