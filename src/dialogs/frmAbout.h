#pragma once

#include <cstdint>

#include "platform/toolkit/Toolkit.h"

// The about window: the version, the description and terms of use, the author's address, the
// invitation to donate (its text, its button and its address all open the donation page) and the
// home page, whose address always shows the default form while a click opens the one for the
// selected language. Enter, Esc and Ctrl+Enter close it. It changes no setting.
class frmAbout : public tk::Form {
 public:
  frmAbout();

  // Caption, texts, the donation address for the selected language, and the common fonts.
  void Uploadlanguage();

  tk::Label Label2{this, "Label2"};
  tk::Label Label3{this, "Label3"};
  tk::Label Label9{this, "Label9"};
  tk::TextBox Label7{this, "Label7"};
  tk::Label lblFacebook{this, "lblFacebook"};
  tk::PictureBox Picture1{this, "Picture1"};
  tk::Label Label5{this, "Label5"};
  tk::TextBox txtlinkDonate{this, "txtlinkDonate"};
  tk::TextBox Label6{this, "Label6"};

  // The window's two icon handles (0 before the load and after the unload).
  std::intptr_t BigIcon() const { return m_hBigIcon; }
  std::intptr_t SmallIcon() const { return m_hSmallIcon; }

 private:
  void PlaceControls();
  void Form_Load();
  void Form_Unload();
  void Form_KeyDown(int& KeyCode, int Shift);
  void Form_KeyPress(int& KeyAscii);

  std::intptr_t m_hBigIcon = 0, m_hSmallIcon = 0;
};
