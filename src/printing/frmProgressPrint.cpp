/*
 * Shows how far a print job has come and lets the user cancel it. RunJob hands control to the
 * print loop, which calls back IniciarProgreso, AumentarProgreso and FinalizarProgreso while it
 * runs. Cancel only leaves a request: the loop handles events before each sheet, then reads the
 * request and ends the job itself.
 */
#include "printing/frmProgressPrint.h"

#include "containers/jobs/modProcessProgress.h"
#include "language/CLanguage.h"
#include "ui/frmResources.h"

namespace {

constexpr double kProgressPrintClientWidth = 6375, kProgressPrintClientHeight = 1935;

}  // namespace

frmProgressPrint::frmProgressPrint() : ProgressWindow("frmProgressPrint") {
  PlaceControls();
  lblProgress.SetBackStyle(0);
  lblProgress.SetWordWrap(true);

  Load = [this] { Form_Load(); };
  QueryUnload = [this](int& Cancel, int UnloadMode) { Form_QueryUnload(Cancel, UnloadMode); };
  Unload = [this](int& Cancel) { Form_Unload(Cancel); };
  cmdCancelar.Click = [this] { cmdCancelar_Click(); };
  Expose("Uploadlanguage", [this] { Uploadlanguage(); });
}

void frmProgressPrint::PlaceControls() {
  SetWidth(kProgressPrintClientWidth + FrameWidth());
  SetHeight(kProgressPrintClientHeight + FrameHeight());
  lblProgress.Move(120, 120, 6135, 495);  // two lines: a pair's two names
  PlaceBar(120, 780, 6135, 375);
  // Centred in the client width: (6375 - 1140) / 2 is 2617.5, cut to 2617.
  cmdCancelar.Move(2617, 1395, 1140, 375);
}

void frmProgressPrint::Uploadlanguage() {
  SetCaption(AppLanguage.GetString("FRMPROGRESOIMPRESION_TITLE"));
  cmdCancelar.SetCaption(AppLanguage.GetString("CANCEL"));
  tk::FormOf<frmResources>().SetCommonFontsOf(*this);
}

void frmProgressPrint::Form_Load() {
  Uploadlanguage();
  PrepareAtLoad();
}

// Without a control box the window manager may still ask the window to close: while the job runs
// that is a Cancel, and the window stays until the job has returned.
void frmProgressPrint::Form_QueryUnload(int& Cancel, int UnloadMode) {
  if (UnloadMode != tk::vbFormControlMenu || !m_bPrinting) return;
  Cancel = 1;
  cmdCancelar_Click();
}

void frmProgressPrint::Form_Unload(int& /*Cancel*/) {
  // Cleared so that the first activation of the next showing runs its job.
  m_bJobStarted = false;
}

void frmProgressPrint::RunJob() {
  m_bPrinting = true;
  modProcessProgress::RunPrintJob();
  m_bPrinting = false;
  // Events are handled during the job, so the window may already be unloaded here.
  if (IsLoaded()) tk::Unload(*this);
}

void frmProgressPrint::ShowSendingLine(const std::string& name) {
  ShowProgress(AppLanguage.GetString("FRMPROGRESOIMPRESION_SENDINGTOPRINTER") + name + Counter());
}

void frmProgressPrint::IniciarProgreso(const std::string& a_sNombrePrimerArchivo, int16_t a_iNumeroArchivos) {
  // The count spans the whole range, as skipped positions are reported too: pages 3 to 6, odd
  // only, still count 4.
  BeginItems(a_iNumeroArchivos);
  ShowSendingLine(a_sNombrePrimerArchivo);
}

void frmProgressPrint::AumentarProgreso(const std::string& a_sNombreArchivo) {
  NextItem();
  ShowSendingLine(a_sNombreArchivo);
}

// A range of no page comes straight here, without IniciarProgreso.
void frmProgressPrint::FinalizarProgreso(bool /*b_error*/) {
  EndItems();
}

void frmProgressPrint::cmdCancelar_Click() {
  CancelItems();
}
