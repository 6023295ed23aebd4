#pragma once

#include "platform/toolkit/Toolkit.h"

// The slideshow interval dialog: the seconds every page of the open document stays while the
// slideshow runs. It opens on page 1's time; "+" and "-" step by whole seconds (from 998 "+" does
// nothing; at 1 or below "-" gives 0.5), and leaving the box puts its number between 0.5 and 999.
// OK gives every page the number (a box left by Enter is taken as typed), sets the loop flag and
// stores the number for the next start; Cancel changes nothing.
class frmAutoTime : public tk::Form {
 public:
  frmAutoTime();

  // Caption, button captions and the common fonts.
  void Uploadlanguage();

  tk::Frame Frame1{this, "Frame1"};
  tk::CommandButton cmdMenos{&Frame1, "cmdMenos"};
  tk::TextBox txtTime{&Frame1, "txtTime"};
  tk::CommandButton cmdMas{&Frame1, "cmdMas"};
  tk::CommandButton cmdAceptar{this, "cmdAceptar"};
  tk::CommandButton cmdCancelar{this, "cmdCancelar"};

 private:
  void PlaceControls();
  void Form_Load();
  void Form_KeyDown(int& KeyCode, int Shift);
  void Form_KeyPress(int& KeyAscii);
  void txtTime_GotFocus();
  void txtTime_LostFocus();
  void txtTime_KeyPress(int& KeyAscii);
  void txtTime_Validate(bool& Cancel);
  void cmdMenos_Click();
  void cmdMas_Click();
  void cmdAceptar_Click();
  void cmdCancelar_Click();
  // The box's number; page 1's time when it holds none.
  double TimeInBox() const;

  bool TimeBoxHasFocus = false;
};
