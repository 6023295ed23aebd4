#pragma once

#include <cstdint>
#include <string>

#include "platform/toolkit/Toolkit.h"

// The screen-style dialog: the look of the main window (menus, controls, back colour, text font)
// among seven styles, with the colours and font of the seventh, custom one. The main window is
// restyled live; OK keeps the changes (marks them for the settings writer), Cancel puts back the
// seven settings of the opening and restyles. Its font picker is a mode inside the dialog that
// covers it, during which OK and Cancel act on the picker only.
class frmMainScreenStyle : public tk::Form {
 public:
  frmMainScreenStyle();

  void Uploadlanguage();
  void ShowFont();

  // The font button's caption: the whole name below 14 characters, else its first 10 and "...".
  static std::string FontCaption(const std::string& name);

  tk::ComboBox Combo1{this, "Combo1"};
  tk::Image Image1{this, "Image1"};
  tk::Frame Frame1{this, "Frame1"};
  tk::Frame frmBackColour{this, "frmBackColour"};
  tk::Label Label2{&frmBackColour, "Label2"};
  tk::CheckBox chkColorAuto{&frmBackColour, "chkColorAuto"};
  // 0 menu colour, 1 control colour, 2 back colour, 3 text colour, 4 text font; 2 stands over the
  // back-colour frame, the others over Frame1.
  tk::ControlArray<tk::Label> Label1{this, "Label1", 5};
  tk::ControlArray<tk::CommandButton> Command1{this, "Command1", 5};
  tk::CommandButton cmdAceptar{this, "cmdAceptar"};
  tk::CommandButton cmdCancelar{this, "cmdCancelar"};
  tk::Frame frmFont{this, "frmFont"};
  tk::ListBox ListFont{&frmFont, "ListFont"};
  tk::Label lblFont{&frmFont, "lblFont"};

  bool m_bLoaded = false;
  uint32_t m_lCustomBackColour = 0;
  uint32_t m_lDefaultBackColour = 0;
  std::string m_sOldStyle, m_sOldBackColour, m_sOldAutoColour, m_sOldMenuColour, m_sOldControlColour, m_sOldTextColour,
      m_sOldFont;

 private:
  void PlaceControls();
  void Form_Load();
  void Form_KeyDown(int& KeyCode, int Shift);
  void Form_KeyPress(int& KeyAscii);
  void Combo1_Click();
  void Command1_Click(int Index);
  void chkColorAuto_Click();
  void ListFont_Click();
  void cmdAceptar_Click();
  void cmdCancelar_Click();
  void CloseFontPicker();
  void ShowStyleSwatches(int style);
  void EnableForStyle(int style);
};
