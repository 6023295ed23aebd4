#pragma once

#include <cstdint>
#include <string>

#include "containers/ProgressWindow.h"

// The progress of a print job. Shown modally over the main window once the print dialog stored a
// job (modProcessProgress::PrintJobPending); its first activation runs the job, and it closes as
// soon as the job returns, whether it printed, was cancelled or printed nothing. It takes no keys
// and has no close box: Cancel is the way to stop.
class frmProgressPrint : public containers::ProgressWindow {
 public:
  frmProgressPrint();

  // Caption, button caption and the common fonts.
  void Uploadlanguage();

  // The print loop's calls: at the range's first position (the job's page count), at every further
  // position or extra page of a pair, and at the end (the flag is not looked at).
  void IniciarProgreso(const std::string& a_sNombrePrimerArchivo, int16_t a_iNumeroArchivos);
  void AumentarProgreso(const std::string& a_sNombreArchivo);
  void FinalizarProgreso(bool b_error);

  tk::CommandButton cmdCancelar{this, "cmdCancelar"};

  // Set by Cancel; the loop reads it after the progress call of each sheet it prints.
  platform::CancelFlag& m_bImpresionCancelada = cancelled_;

 protected:
  tk::CommandButton& CancelButton() override { return cmdCancelar; }
  void RunJob() override;

 private:
  void Form_Load();
  void Form_QueryUnload(int& Cancel, int UnloadMode);
  void Form_Unload(int& Cancel);
  void cmdCancelar_Click();
  void PlaceControls();
  void ShowSendingLine(const std::string& name);

  bool& m_bJobStarted = m_bActivado;
  bool m_bPrinting = false;  // the job has not returned yet
};
