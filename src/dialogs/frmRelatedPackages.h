#pragma once

#include <array>
#include <string>

#include "platform/toolkit/Toolkit.h"

// The related programs window: five outside programs that add to what the viewer can do, each
// with a line that says what for and, below it, a link to the page where it can be had. A link's
// address is worked out again at each click (the language may have changed). Close, Enter, Esc
// and Ctrl+Enter close it; it has no close box and changes no setting.
class frmRelatedPackages : public tk::Form {
 public:
  frmRelatedPackages();

  // Caption, the five descriptions and the button's text, and the common fonts.
  void Uploadlanguage();

  // The address of row 1 to 5, as shown and opened.
  static std::string RowAddress(int row);

  tk::Label lblDesc1{this, "lblDesc1"};
  tk::TextBox lblweb1{this, "lblweb1"};
  tk::Label lblDesc2{this, "lblDesc2"};
  tk::TextBox lblweb2{this, "lblweb2"};
  tk::Label lblDesc3{this, "lblDesc3"};
  tk::TextBox lblweb3{this, "lblweb3"};
  tk::Label lblDesc4{this, "lblDesc4"};
  tk::TextBox lblweb4{this, "lblweb4"};
  tk::Label lblDesc5{this, "lblDesc5"};
  tk::TextBox lblweb5{this, "lblweb5"};
  tk::CommandButton cmdAceptar{this, "cmdAceptar"};

 private:
  std::array<tk::Label*, 5> Descriptions() { return {&lblDesc1, &lblDesc2, &lblDesc3, &lblDesc4, &lblDesc5}; }
  std::array<tk::TextBox*, 5> Links() { return {&lblweb1, &lblweb2, &lblweb3, &lblweb4, &lblweb5}; }
  void PlaceControls();
  void Form_Load();
  void Form_KeyDown(int& KeyCode, int Shift);
  void Form_KeyPress(int& KeyAscii);
  void cmdAceptar_Click();
};
