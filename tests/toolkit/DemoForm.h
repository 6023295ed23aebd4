/*
 * Declares a form that owns its controls as members, each built with its parent and its name.
 * Members are constructed in order of declaration, so MenuArchivo, MenuVer, fraOptions and pctView
 * must stay above the members that take them as parent.
 */
#pragma once

#include <string>

#include "platform/toolkit/Toolkit.h"

// A window with one of each control, to see the toolkit's look (see demo-form.png beside it).
class frmDemo : public tk::Form {
 public:
  frmDemo();
  // Fills the lists from a folder of sample files.
  void ShowFolder(const std::string& folder);

  tk::Menu MenuArchivo{this, "MenuArchivo"};
  tk::Menu menuAbrir{&MenuArchivo, "menuAbrir"};
  tk::Menu menuSep{&MenuArchivo, "menuSep"};
  tk::Menu menuSalir{&MenuArchivo, "menuSalir"};
  tk::Menu MenuVer{this, "MenuVer"};
  tk::Menu mnuSiempreEncima{&MenuVer, "mnuSiempreEncima"};

  tk::Label lblTitle{this, "lblTitle"};
  tk::TextBox txtName{this, "txtName"};
  tk::CommandButton cmdAceptar{this, "cmdAceptar"};
  tk::CheckBox chkRecursive{this, "chkRecursive"};
  tk::Frame fraOptions{this, "fraOptions"};
  // Two buttons, at indexes 0 and 1, inside the frame, so they form one group in which choosing
  // one switches the other off.
  tk::ControlArray<tk::OptionButton> Option1{&fraOptions, "Option1", 2};
  tk::ComboBox cmbStyle{this, "cmbStyle"};
  tk::ComboBox cmbEdit{this, "cmbEdit"};
  tk::DriveListBox Drive1{this, "Drive1"};
  tk::ListBox lstItems{this, "lstItems"};
  tk::FileListBox File1{this, "File1"};
  tk::VScrollBar VScroll1{this, "VScroll1"};
  tk::Image imgLogo{this, "imgLogo"};
  tk::DirListBox Dir1{this, "Dir1"};
  tk::HScrollBar HScroll1{this, "HScroll1"};
  tk::Shape shpBox{this, "shpBox"};
  tk::Shape shpOval{this, "shpOval"};
  tk::Line Line1{this, "Line1"};
  tk::PictureBox pctView{this, "pctView"};
  tk::Label lblInside{&pctView, "lblInside"};
  tk::Shape Shape1{&pctView, "Shape1"};
  tk::Shape Shape2{&pctView, "Shape2"};
  tk::Label lblStatus{this, "lblStatus"};
  tk::TimerControl tmrClock{this, "tmrClock"};

  // Goes up by one at each run of tmrClock's Timer handler.
  int ticks = 0;
};
