#pragma once

#include <array>
#include <string>

#include "dialogs/FilterRules.h"
#include "platform/toolkit/Toolkit.h"

// The colour improvement's settings: on or off (the main window's `mnuNormColor` and entry 86),
// normalisation (87) and contrast (88) levels, smoothing (89), brightness (212), saturation (216),
// the palette of the run (`PaletteMode`), "only for comic archives" (217) and Preview (247, stored
// at once). Apply tries the choices on the shown page without marking them for the settings
// writer; with Preview every change is applied as it is made. OK keeps what the dialog shows,
// Cancel (and the window's close request) puts back what it found and shows the page again when
// something had been applied; Esc closes only while nothing was applied.
class frmFilter : public tk::Form {
 public:
  frmFilter();

  // Shown modally over `owner`, whose item `normalColour` switches the improvement on and off.
  void ShowOver(tk::Form& owner, tk::Menu& normalColour);
  // Every text, the palette list refilled with its selection kept, and the common fonts.
  void Uploadlanguage();

  tk::CheckBox chkActivate{this, "chkActivate"};
  // Heads None, Low, Med, High above both option rows.
  tk::ControlArray<tk::Label> Label2{this, "Label2", 4};
  // 0 normalise, 1 contrast, 2 smoothing, 3 palette, 4 brightness, 6 saturation; 8, 5 and 7 the
  // values of the smoothing, brightness and saturation bars.
  tk::ControlArray<tk::Label> Label1{this, "Label1", 9};
  // Each option row in a frame of its own, so that choosing in one leaves the other.
  tk::Frame fraOption1{this, "fraOption1"};
  tk::ControlArray<tk::OptionButton> Option1{&fraOption1, "Option1", 4};
  tk::Frame fraOption2{this, "fraOption2"};
  tk::ControlArray<tk::OptionButton> Option2{&fraOption2, "Option2", 4};
  tk::HScrollBar HScrollSmooth{this, "HScrollSmooth"};
  tk::HScrollBar HScrollBrightness{this, "HScrollBrightness"};
  tk::HScrollBar HScrollSaturation{this, "HScrollSaturation"};
  tk::ComboBox Combo1{this, "Combo1"};
  tk::CheckBox chkOnlyCb{this, "chkOnlyCb"};
  tk::CheckBox chkAutoApply{this, "chkAutoApply"};
  tk::CommandButton cmdApply{this, "cmdApply"};
  tk::CommandButton cmdAceptar{this, "cmdAceptar"};
  tk::CommandButton cmdCancelar{this, "cmdCancelar"};

 private:
  // Smoothing, brightness and saturation: each bar with the indexes of its caption and value.
  struct BarRow {
    tk::HScrollBar* bar;
    int captionLabel, valueLabel;
  };
  std::array<BarRow, 3> Bars();
  void PlaceControls();
  void WireEvents();
  void Form_Load();
  void Form_QueryUnload(int& Cancel, int UnloadMode);
  void Form_Unload(int& Cancel);
  void Form_KeyDown(int& KeyCode, int Shift);
  void Form_KeyPress(int& KeyAscii);
  void chkActivate_Click();
  // A choice of an option, of the palette or of a bar's value.
  void ChoiceMade();
  void HScroll_Change(tk::HScrollBar& bar, tk::Label& value);
  void chkAutoApply_Click();
  void cmdApply_Click();
  void cmdAceptar_Click();
  void cmdCancelar_Click();

  dialogs::FilterChoices ReadFilterChoices();
  bool ActivationChosen() const;
  bool PreviewOn() const;
  // Apply is offered while Preview is off and a page is shown to try the settings on.
  void ShowApplyButton();
  // OK and Cancel held off, the hourglass and Apply away (or the window off with Preview) while
  // the page is loaded again; and back.
  void Busy(bool busy);
  // Cancel's work short of closing: the state at opening back, shown when it had been tried.
  void RestoreOpeningState();

  bool m_bLoaded = false;
  bool m_bApplied = false;
  bool m_bInitialActive = false;
  dialogs::FilterChoices m_InitialChoices;
  // The opener's switch; none when shown without ShowOver.
  tk::Menu* normalColour_ = nullptr;
};
