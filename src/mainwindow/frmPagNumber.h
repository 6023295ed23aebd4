#pragma once

#include <cstdint>

#include "platform/toolkit/Toolkit.h"
#include "viewer/modShowPage.h"

// The go-to-page dialog. While the user types a page number or moves the bar, the main window
// already shows that page, 250 ms after the last change; OK keeps the page (asking for it once
// more, with the focus and the transition), Cancel goes back to the page shown at opening.
// The box takes three digits: pages above 999 are reached with the bar.
class frmPagNumber : public tk::Form {
 public:
  frmPagNumber();

  // The page OK or Cancel asks for (0: none), shown once the dialog has closed: the dialog leaves
  // the screen at once, and the window takes the keys while the page comes.
  struct Answer {
    int16_t page = 0;
    viewer::ShowPageOptions options;
  };
  // Shows the dialog modally over `owner`; what it answered.
  static Answer Ask(tk::Form* owner);

  // Caption, button captions and the common fonts.
  void Uploadlanguage();

  tk::Frame Frame1{this, "Frame1"};
  tk::TextBox txtPagina{&Frame1, "txtPagina"};
  tk::HScrollBar HScrollPag{&Frame1, "HScrollPag"};
  tk::CommandButton cmdAceptar{this, "cmdAceptar"};
  tk::CommandButton cmdCancelar{this, "cmdCancelar"};
  tk::TimerControl Timer1{this, "Timer1"};

 private:
  void Form_Load();
  void Form_KeyDown(int& KeyCode, int Shift);
  void Form_KeyPress(int& KeyAscii);
  void HScrollPag_Change();
  void HScrollPag_Scroll();
  void Timer1_Timer();
  void txtPagina_GotFocus();
  void txtPagina_LostFocus();
  void txtPagina_Change();
  void txtPagina_KeyPress(int& KeyAscii);
  void txtPagina_Validate(bool& Cancel);
  void cmdAceptar_Click();
  void cmdCancelar_Click();
  void PlaceControls();

  int16_t pageAtOpening_ = 0;
  bool boxHasFocus_ = false;
  Answer* answer_ = nullptr;
};
