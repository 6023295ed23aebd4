#pragma once

#include <functional>
#include <string>

#include "platform/toolkit/Toolkit.h"

// The ASCII-art view's settings: the view on or off, its look (cfg::kAsciiColourSlot) and its font size
// (cfg::kAsciiFontSizeSlot, 4 to 16 points). Apply tries them on the shown page; with Preview
// (cfg::kPreviewChangesSlot, stored at once) every change is applied as it is made. OK keeps what the dialog shows,
// Cancel puts back the view and the slots it found (and the page as it was when something had been applied); Esc closes
// only while nothing was applied. Closing with the view switched brings the main window's copy
// items and the library's unload timer in line with it.
class frmToASCIIConfig : public tk::Form {
 public:
  // The opener's ASCII-art view: its item, ticked while settings are tried, and what its switch
  // does beside the tick, run when the dialog closes with the view switched.
  struct ViewSwitch {
    tk::Menu* item = nullptr;
    std::function<void()> apply;
  };

  frmToASCIIConfig();

  // Shown modally over `owner`, whose view `view` switches.
  void ShowOver(tk::Form& owner, ViewSwitch view);

  // Every text, the look list refilled with its selection kept, and the common fonts.
  void Uploadlanguage();

  tk::CheckBox chkActivate{this, "chkActivate"};
  tk::Frame Frame1{this, "Frame1"};
  tk::Label Label1{&Frame1, "Label1"};
  tk::ComboBox cmbUseColours{&Frame1, "cmbUseColours"};
  tk::Label lblFontSize{&Frame1, "lblFontSize"};
  tk::HScrollBar HScrollFontSize{&Frame1, "HScrollFontSize"};
  tk::Label txtFontSize{&Frame1, "txtFontSize"};
  tk::CheckBox chkAutoApply{this, "chkAutoApply"};
  tk::CommandButton cmdApply{this, "cmdApply"};
  tk::CommandButton cmdAceptar{this, "cmdAceptar"};
  tk::CommandButton cmdCancelar{this, "cmdCancelar"};

 private:
  void PlaceControls();
  void Form_Load();
  void Form_Unload(int& Cancel);
  void Form_KeyDown(int& KeyCode, int Shift);
  void Form_KeyPress(int& KeyAscii);
  void chkActivate_Click();
  void cmbUseColours_Click();
  void HScrollFontSize_Scroll();
  void HScrollFontSize_Change();
  void HScrollFontSize_GotFocus();
  void chkAutoApply_Click();
  void cmdApply_Click();
  void cmdAceptar_Click();
  void cmdCancelar_Click();

  bool PreviewOn() const;
  // Apply is offered while Preview is off and a page is shown to try the settings on.
  void ShowApplyButton();
  // OK and Cancel held off, the hourglass and Apply away while the page is loaded again; and back.
  void Busy(bool busy);
  // Unloads the window, then gives the main window's switch what it does beside the check.
  void CloseDialog();
  void TickAsciiView(bool on);

  bool m_bFormLoaded = false;
  bool m_bChangesApplied = false;
  bool m_bInitialAsciiOn = false;
  std::string m_sInitialColourMode;
  std::string m_sInitialFontSize;
  // Empty when shown without ShowOver.
  ViewSwitch view_;
};
