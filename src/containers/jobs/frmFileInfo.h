#pragma once

#include "containers/jobs/CreateOptionRules.h"
#include "platform/toolkit/Toolkit.h"

// The creation options dialog: the pages' format and JPEG quality, the current improvements and
// the mark that switches the viewer's own off, a slideshow archive with its page times, the
// banner, the four info texts and a password entered twice. It creates nothing: OK hands its
// choices over in the core's Create... values and the configuration; Cancel sets
// CreateRequestCancelled. A password mismatch, or a slideshow preview left without OK, keeps it
// open. The caller sets the caption (the new archive's name) before showing it.
class frmFileInfo : public tk::Form {
 public:
  frmFileInfo();

  // Captions, the lists' items and their placement, the fonts.
  void Uploadlanguage();

  tk::CheckBox chkUsarMejoraDeColores{this, "chkUsarMejoraDeColores"};
  tk::CheckBox chkUsarMejoraDeColores2{this, "chkUsarMejoraDeColores2"};
  tk::Label lblFormatoImagenes{this, "lblFormatoImagenes"};
  tk::ComboBox cmbFormatoImagenes{this, "cmbFormatoImagenes"};
  tk::Label lblCalidadguardado{this, "lblCalidadguardado"};
  tk::ComboBox cmbCalidadGuardado{this, "cmbCalidadGuardado"};
  tk::CheckBox chkPresentation{this, "chkPresentation"};
  tk::CheckBox chkBanner{this, "chkBanner"};
  tk::CheckBox Check1{this, "Check1"};
  tk::Label lblAuthor{this, "lblAuthor"};
  tk::Label lblDate{this, "lblDate"};
  tk::Label lblType{this, "lblType"};
  tk::Label lblcomment{this, "lblcomment"};
  // 0 comment, 1 author, 2 date, 3 type.
  tk::ControlArray<tk::TextBox> Text1{this, "Text1", 4};
  tk::CheckBox chkPassw{this, "chkPassw"};
  tk::Label Label1{this, "Label1"};
  tk::TextBox txtPassword{this, "txtPassword"};
  tk::Label Label2{this, "Label2"};
  tk::TextBox txtPassword2{this, "txtPassword2"};
  tk::Label lblBloqMay{this, "lblBloqMay"};
  tk::CommandButton cmdAceptar{this, "cmdAceptar"};
  tk::CommandButton cmdCancelar{this, "cmdCancelar"};
  tk::TimerControl tmrDetectaBloqMay{this, "tmrDetectaBloqMay"};

 private:
  void PlaceControls();
  void WireEvents();

  // --- Loading and the boxes (frmFileInfo.cpp) ---
  void Form_Load();
  void Form_QueryUnload(int& Cancel, int UnloadMode);
  // The settings and the document the improvement rules read, with the boxes' ticks given.
  containers::CreateOptionInputs RuleInputs(bool improveTicked, bool markTicked) const;
  void ApplyOptionStates(const containers::CreateOptionStates& states);
  // The improvement box or the format changed: the mark box and the quality row follow.
  void ImprovementChanged();
  void Check1_Click();
  void Text1_GotFocus(int Index);
  void chkPassw_Click();
  void tmrDetectaBloqMay_Timer();
  void SetPasswordBoxesOn(bool on);

  // --- OK, Cancel and the keys (frmFileInfoOk.cpp) ---
  void cmdAceptar_Click();
  void cmdCancelar_Click();
  void Form_KeyDown(int& KeyCode, int Shift);
  void Form_KeyPress(int& KeyAscii);
  // OK's first step; false when the two entries differ (told, nothing stored).
  bool StorePasswordChoice();
  void StoreImageChoices();
  // OK's slideshow step; false when the preview was left without OK.
  bool RunPresentationPreview();
  void StoreInfoChoices();

  static bool IsTicked(const tk::CheckBox& box) { return box.Value() == tk::vbChecked; }

  bool m_bApplying = false;
};
