#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "containers/ProgressWindow.h"

// The progress of creating a comic archive. Shown modally by the create command once a job is
// stored (modProcessProgress::SetCreateCbJob); its first activation runs the job. Cancel asks the
// job to stop after the page in hand, and the bar stays where the pages stopped; when the job has
// ended, the first line tells how it went and OK (or Esc) closes the window.
class frmProgressCreateCb : public containers::ProgressWindow {
 public:
  frmProgressCreateCb();

  // Caption, button captions and the common fonts.
  void Uploadlanguage();

  // The job's calls: at its first page, at each further page (its name inside the archive), and
  // at its end, with the number of pages that could not be added.
  void IniciarProgreso(const std::string& a_sNombreArchivoDestino, const std::string& a_sNombrePrimerArchivo,
                       int16_t a_iNumeroArchivos);
  void AumentarProgreso(const std::string& a_sNombreArchivo);
  // `built`: the archive is whole in its place, so a Cancel or the end asked meanwhile came too late.
  void FinalizarProgreso(bool b_error, int16_t a_iPaginasOmitidas = 0, bool built = false);

  tk::Label LblCreating{this, "LblCreating"};
  tk::CommandButton cmdAceptar{this, "cmdAceptar"};
  tk::CommandButton cmdCancelar{this, "cmdCancelar"};

  // Set by Cancel; the job reads it after every page.
  platform::CancelFlag& m_bCreacionCancelada = cancelled_;

 protected:
  tk::CommandButton& CancelButton() override { return cmdCancelar; }
  void RunJob() override;

 private:
  // How the job ended, kept until it has returned.
  struct Ending {
    bool cancelled;
    bool error;
    int16_t pagesLeftOut;
  };

  void Form_Load();
  void Form_QueryUnload(int& Cancel, int UnloadMode);
  void Form_Unload(int& Cancel);
  void Form_KeyPress(int& KeyAscii);
  void cmdAceptar_Click();
  void cmdCancelar_Click();
  void PlaceControls();
  void ShowLines(const std::string& name);
  // The outcome line, and the recent files and the count for a created archive.
  void ShowOutcome();

  std::string m_sArchivo;      // the archive as the job named it
  bool m_bTrabajando = false;  // the job has not returned yet
  std::optional<Ending> m_ending;
};
