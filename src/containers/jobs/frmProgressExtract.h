#pragma once

#include <cstdint>
#include <string>

#include "containers/ProgressWindow.h"

// The progress of extracting pages to a folder. Shown modally by the extraction commands once a
// job is stored (modProcessProgress::SetExtractJob); its first activation runs the job. OK stays
// off while the job runs; Stop asks the job to end; after a job without error the window closes
// itself when the job asked so, otherwise OK (or Esc) closes it.
class frmProgressExtract : public containers::ProgressWindow {
 public:
  frmProgressExtract();

  // Caption, button captions and the common fonts.
  void Uploadlanguage();

  // The job's calls: at its first item, at each further item, and at its end.
  void IniciarProgreso(const std::string& a_sNombrePrimerArchivo, int16_t a_iNumeroArchivos,
                       const std::string& a_sDestino);
  void AumentarProgreso(const std::string& a_sNombreArchivo);
  // A Stop counts as an error: the window then says that not everything was extracted.
  void FinalizarProgreso(bool b_error);

  tk::CommandButton cmdAceptar{this, "cmdAceptar"};
  tk::CommandButton cmdDetener{this, "cmdDetener"};
  tk::CommandButton Command1{this, "Command1"};  // out of sight; takes the focus nobody else wants

  // Set by Stop; the job reads it between items.
  platform::CancelFlag& m_bExtraccionCancelada = cancelled_;

 protected:
  tk::CommandButton& CancelButton() override { return cmdDetener; }
  void RunJob() override;

 private:
  void Form_Load();
  void Form_Unload(int& Cancel);
  void Form_KeyPress(int& KeyAscii);
  void cmdAceptar_Click();
  void cmdDetener_Click();
  void PlaceControls();
  // The progress text for the item shown.
  std::string ProgressText(const std::string& name) const;

  std::string m_sDestino;
};
