#pragma once

#include <cstdint>

#include "platform/toolkit/Toolkit.h"

// The modal dialog that asks for an archive's password (see modPasswords::AskArchivePassword).
// It opens with the password remembered for the archive, if any, filled in and the focus on OK;
// OK with an empty box does nothing.
class frmPasswordInput : public tk::Form {
 public:
  frmPasswordInput();

  // Captions from the language catalogue.
  void Uploadlanguage();

  tk::Image imgIcon{this, "imgIcon"};
  tk::Label Label1{this, "Label1"};
  tk::Label Label2{this, "Label2"};
  tk::TextBox txtPassword{this, "txtPassword"};
  tk::Label lblBloqMay{this, "lblBloqMay"};
  tk::CheckBox chkRemPassw{this, "chkRemPassw"};
  tk::CommandButton cmdAceptar{this, "cmdAceptar"};
  tk::CommandButton cmdCancelar{this, "cmdCancelar"};
  tk::TimerControl tmrDetectaBloqMay{this, "tmrDetectaBloqMay"};

 private:
  void Form_Load();
  void Form_Unload();
  void Form_Activate();
  void Form_KeyPress(int& KeyAscii);
  void tmrDetectaBloqMay_Timer();
  void cmdAceptar_Click();
  void cmdCancelar_Click();
  void PlaceControls();

  // Enter presses OK only while the focus is in the password box or the check box.
  bool enterMeansOk_ = false;
  // The program's icon on this window (big, small).
  std::intptr_t bigIcon_ = 0, smallIcon_ = 0;
};
