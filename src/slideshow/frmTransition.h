#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/EndRequest.h"
#include "platform/toolkit/Toolkit.h"
#include "slideshow/TransitionChoices.h"

// The page-turn transition: the effect (entry 105), its direction (106) and speed (107). A change
// of either list previews the choice by turning the open document's page through the main
// window's own page commands, so the page engine plays it as it will later; the arrow buttons
// turn back or on, and "Preview all" shows every effect in turn. Previews write the entries
// without marking them for the settings writer; OK marks the choice, Cancel puts the opening texts
// back, and both return to the page shown at opening. While a turn or the demonstration runs the
// dialog is busy: nothing closes it, and Cancel only asks the demonstration to stop.
class frmTransition : public tk::Form {
 public:
  frmTransition();

  // Shown modally over `owner`, whose page `turnPage` turns (forward: to the next page).
  void ShowOver(tk::Form& owner, std::function<void(bool forward)> turnPage);
  // The caption, the labels and buttons, both lists filled, and the common fonts.
  void Uploadlanguage();

  tk::Frame Frame1{this, "Frame1"};
  // 0 the effect, 1 the direction, 2 the speed.
  tk::ControlArray<tk::Label> Label1{&Frame1, "Label1", 3};
  tk::ComboBox Combo1{&Frame1, "Combo1"};
  tk::ComboBox Combo2{&Frame1, "Combo2"};
  tk::HScrollBar HScroll1{&Frame1, "HScroll1"};
  tk::CommandButton cmdApplyPrev{this, "cmdApplyPrev"};
  tk::CommandButton cmdApplyNext{this, "cmdApplyNext"};
  tk::Label Label2{this, "Label2"};
  tk::CommandButton cmdDemoAll{this, "cmdDemoAll"};
  tk::CommandButton cmdAceptar{this, "cmdAceptar"};
  tk::CommandButton cmdCancelar{this, "cmdCancelar"};

 private:
  void PlaceControls();
  void PlaceArrowButtons();
  void Form_Load();
  void Form_QueryUnload(int& Cancel, int UnloadMode);
  void Form_Unload(int& Cancel);
  void Form_KeyDown(int& KeyCode, int Shift);
  void Form_KeyPress(int& KeyAscii);
  void Combo1_Click();
  void Combo2_Click();
  void cmdApplyPrev_Click();
  void cmdApplyNext_Click();
  void cmdDemoAll_Click();
  void cmdAceptar_Click();
  void cmdCancelar_Click();

  void ApplyGreying();
  // Writes the direction and speed (no change flags) and gives the chosen effect's code as text.
  std::string StoreTransitionChoice();
  void UpdateApplyButtons();
  // One page turn with the choice; `forward` by the next-page command, else the previous-page one.
  void Apply(bool forward);
  void PreviewChoice();
  // Cancel's entries: the texts found at opening.
  void PutSavedBack();
  // OK's and Cancel's end: the page of the opening again, the three entries marked, closed.
  void ReturnAndClose();
  bool SettingsAsSaved() const;

  std::string m_sSavedEffect, m_sSavedDirection, m_sSavedSpeed;
  int16_t m_iSavedPage = 0;
  bool m_bReady = false;
  bool m_bLastPreviewNext = false;
  platform::CancelFlag m_bStopDemo;
  // A turn (its fades included) or the demonstration is running.
  bool m_bBusy = false;
  // The opener's page turn; none when shown without ShowOver.
  std::function<void(bool forward)> turnPage_;
};
