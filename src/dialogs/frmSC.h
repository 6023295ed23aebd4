#pragma once

#include <string>

#include "platform/toolkit/Toolkit.h"

// The hidden picture window: one of four pictures compiled into the program, chosen by a code id,
// with its caption below it, on the desktop's active-caption colours; "Wrong code" and no picture
// for any other id. Esc or its close box closes it.
class frmSC : public tk::Form {
 public:
  frmSC();

  // Shows the picture of `a_sCodeID` (ids compared whole and case-sensitively) modally over the
  // main window, captioned with the typed `a_sCode`; a running slideshow waits for it. Returns when
  // the window has closed.
  void OpenSecret(const std::string& a_sCode, const std::string& a_sCodeID);

  tk::Image ImageSecret{this, "ImageSecret"};
  tk::Label lblSecret{this, "lblSecret"};

 private:
  void PlaceControls();
  void Form_Load();
  void Form_KeyPress(int& KeyAscii);
};
