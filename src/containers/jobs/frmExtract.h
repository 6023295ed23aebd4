#pragma once

#include <string>

#include "platform/toolkit/Toolkit.h"

// The extract dialog: which pages (the page shown, all, a range, or a list such as 1,3,5-9), the
// destination folder (typed, picked, or one of the last ten), replacing without asking, the
// current improvement, the image format and quality, and the names (the container's name, a
// prefix, a suffix). It starts from the extraction job's settings of this run and the Config
// lines. OK stores them, updates the last destinations (merged with the file and written at once)
// and stores the job with SetExtractJob for the progress window; a destination that cannot be
// made, or a list without a valid page, keeps the dialog open. Cancel stores nothing.
class frmExtract : public tk::Form {
 public:
  frmExtract();

  // Captions, the lists' items and the common fonts.
  void Uploadlanguage();

  tk::ComboBox Text1{this, "Text1"};             // the destination
  tk::CommandButton Command1{this, "Command1"};  // the folder picker
  tk::Frame Frame1{this, "Frame1"};              // which pages
  tk::OptionButton Option1{&Frame1, "Option1"};
  tk::OptionButton Option2{&Frame1, "Option2"};
  tk::OptionButton Option3{&Frame1, "Option3"};
  tk::Label lblDesde{&Frame1, "lblDesde"};
  tk::TextBox txtDesde{&Frame1, "txtDesde"};
  tk::Label lblHasta{&Frame1, "lblHasta"};
  tk::TextBox txtHasta{&Frame1, "txtHasta"};
  tk::OptionButton Option4{&Frame1, "Option4"};
  tk::TextBox txtCustom{&Frame1, "txtCustom"};
  tk::Frame Frame2{this, "Frame2"};  // the names
  tk::CheckBox Option6{&Frame2, "Option6"};
  tk::TextBox txtNameContenedor{&Frame2, "txtNameContenedor"};
  tk::CheckBox Option7{&Frame2, "Option7"};
  tk::TextBox txtNamePrefix{&Frame2, "txtNamePrefix"};
  tk::CheckBox Option8{&Frame2, "Option8"};
  tk::TextBox txtNameSuffix{&Frame2, "txtNameSuffix"};
  tk::CheckBox chkOverwrite{&Frame2, "chkOverwrite"};
  tk::Frame Frame3{this, "Frame3"};  // the pictures
  tk::CheckBox chkExtractMejora{&Frame3, "chkExtractMejora"};
  tk::Label lblFormatoImagenes{&Frame3, "lblFormatoImagenes"};
  tk::ComboBox cmbFormatoImagenes{&Frame3, "cmbFormatoImagenes"};
  tk::Label lblCalidadguardado{&Frame3, "lblCalidadguardado"};
  tk::ComboBox cmbCalidadGuardado{&Frame3, "cmbCalidadGuardado"};
  tk::CommandButton cmdAceptar{this, "cmdAceptar"};
  tk::CommandButton cmdCancelar{this, "cmdCancelar"};

 private:
  void PlaceControls();
  void ConnectEvents();
  void Form_Load();
  void Form_KeyDown(int& KeyCode, int Shift);
  void Form_KeyPress(int& KeyAscii);
  void Option1_Click();
  void Option2_Click();
  void Option3_Click();
  void Option4_Click();
  void Option7_Click();
  void Option8_Click();
  void chkExtractMejora_Click();
  void cmbFormatoImagenes_Click();
  void Command1_Click();
  void txtDesde_Validate(bool& Cancel);
  void txtHasta_Validate(bool& Cancel);
  void cmdAceptar_Click();
  void cmdCancelar_Click();

  // Loading steps.
  void LoadDestinations();
  void LoadRange();
  void LoadNaming();
  void LoadImageSettings();
  // The page option `option` chosen: its boxes enabled, the others not.
  void ChooseOption(int option);
  void UpdateQualityEnabled();
  // OK's steps.
  void StoreLastDestinations();
  // False when the list chooses no page (the dialog stays).
  bool StoreJob();
  void StoreSettings();

  int m_iOpcion = 1;  // the page option chosen, 1 to 4
  bool m_bDesdeFocus = false, m_bHastaFocus = false, m_bCustomFocus = false, m_bCancelarFocus = false;
};
