#include "containers/jobs/frmProgressCreateCb.h"

#include <string>

#include "containers/jobs/modProcessProgress.h"
#include "core/OpenerHooks.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "core/modManageFiles.h"
#include "language/CLanguage.h"
#include "platform/FileStreams.h"
#include "platform/toolkit/KeyCodes.h"
#include "ui/frmResources.h"

namespace {

constexpr double kProgressCreateCbClientWidth = 8895, kProgressCreateCbClientHeight = 2040;

}  // namespace

frmProgressCreateCb::frmProgressCreateCb() : ProgressWindow("frmProgressCreateCb") {
  PlaceControls();
  LblCreating.SetBackStyle(0);
  lblProgress.SetBackStyle(0);
  cmdAceptar.SetEnabled(false);

  Load = [this] { Form_Load(); };
  QueryUnload = [this](int& Cancel, int UnloadMode) { Form_QueryUnload(Cancel, UnloadMode); };
  Unload = [this](int& Cancel) { Form_Unload(Cancel); };
  KeyPress = [this](int& KeyAscii) { Form_KeyPress(KeyAscii); };
  cmdAceptar.Click = [this] { cmdAceptar_Click(); };
  cmdCancelar.Click = [this] { cmdCancelar_Click(); };
  Expose("Uploadlanguage", [this] { Uploadlanguage(); });
}

void frmProgressCreateCb::PlaceControls() {
  SetWidth(kProgressCreateCbClientWidth + FrameWidth());
  SetHeight(kProgressCreateCbClientHeight + FrameHeight());
  LblCreating.Move(92, 180, 8685, 260);
  lblProgress.Move(120, 585, 8685, 255);
  PlaceBar(1380, 960, 6135, 375);
  cmdAceptar.Move(3026, 1560, 1140, 340);
  cmdCancelar.Move(4728, 1560, 1140, 340);
}

void frmProgressCreateCb::Uploadlanguage() {
  SetCaption(AppLanguage.GetString("FRMCREATEFILE_TITLE"));
  cmdAceptar.SetCaption(AppLanguage.GetString("OK"));
  cmdCancelar.SetCaption(AppLanguage.GetString("CANCEL"));
  tk::FormOf<frmResources>().SetCommonFontsOf(*this);
}

void frmProgressCreateCb::Form_Load() {
  Uploadlanguage();
  LblCreating.SetCaption("");
  PrepareAtLoad();
}

// Without a control box the window manager may still ask the window to close: while the job runs
// that is a Cancel, and the window stays until the job has ended.
void frmProgressCreateCb::Form_QueryUnload(int& Cancel, int UnloadMode) {
  if (UnloadMode != tk::vbFormControlMenu || !m_bTrabajando) return;
  Cancel = 1;
  if (cmdCancelar.Enabled()) cmdCancelar_Click();
}

void frmProgressCreateCb::Form_Unload(int& /*Cancel*/) {
  m_bActivado = false;
}

void frmProgressCreateCb::RunJob() {
  m_ending.reset();
  m_bTrabajando = true;
  modProcessProgress::RunCreateCbJob();
  m_bTrabajando = false;
  if (!IsLoaded()) return;  // the job closed the window on its way out
  if (!m_ending) {
    // A job that returned without its end failed; the window must not wait for it.
    if (m_sArchivo.empty()) m_sArchivo = modProcessProgress::CreateArchivePath;
    FinalizarProgreso(true);
    return;
  }
  ShowOutcome();
}

void frmProgressCreateCb::ShowLines(const std::string& name) {
  LblCreating.SetCaption(AppLanguage.GetString("FRMCREATEFILE_CREATING") + modManageFiles::GetFileName(m_sArchivo) +
                         Counter());
  ShowProgress(AppLanguage.GetString("FRMCREATEFILE_ADDING") + name);
}

void frmProgressCreateCb::IniciarProgreso(const std::string& a_sNombreArchivoDestino,
                                          const std::string& a_sNombrePrimerArchivo, int16_t a_iNumeroArchivos) {
  cmdAceptar.SetEnabled(false);
  m_sArchivo = a_sNombreArchivoDestino;
  BeginItems(a_iNumeroArchivos);
  ShowLines(a_sNombrePrimerArchivo);
}

void frmProgressCreateCb::AumentarProgreso(const std::string& a_sNombreArchivo) {
  NextItem();
  ShowLines(a_sNombreArchivo);
}

// The outcome waits for the job to return, which may still have work to do after its end.
void frmProgressCreateCb::FinalizarProgreso(bool b_error, int16_t a_iPaginasOmitidas, bool built) {
  const bool cancelled = !built && m_bCreacionCancelada;
  if (cancelled)
    StopItems();
  else
    EndItems();
  lblProgress.SetCaption("");
  m_ending = Ending{cancelled, b_error, a_iPaginasOmitidas};
  if (!m_bTrabajando) ShowOutcome();
}

void frmProgressCreateCb::ShowOutcome() {
  cmdAceptar.SetEnabled(true);
  if (!modMainStart::WorkerMode) cmdAceptar.SetFocus();
  const std::string name = modManageFiles::GetFileName(m_sArchivo);
  if (m_ending->cancelled) {
    LblCreating.SetCaption(AppLanguage.GetString("FRMCREATEFILE_CANCELLEDBYUSER"));
  } else if (!m_ending->error && platform::IsReadableRegularFile(m_sArchivo)) {
    std::string line = name + AppLanguage.GetString("FRMCREATEFILE_CREATED");
    if (m_ending->pagesLeftOut > 0) {
      line += AppLanguage.GetFilledString("FRMCREATEFILE_PAGESNOTADDED",
                                          {std::to_string(m_ending->pagesLeftOut), std::to_string(m_iNumeroArchivos)});
    }
    LblCreating.SetCaption(line);
    core::CurrentOpenerHooks().AñadirReciente(m_sArchivo);
    ++modMainStart::SessionComicsCreated;
  } else {
    LblCreating.SetCaption(AppLanguage.GetString("FRMCREATEFILE_ERROR") + name);
  }
}

// Esc closes the window once the job has ended; while it runs, Cancel is the button to press.
void frmProgressCreateCb::Form_KeyPress(int& KeyAscii) {
  if (KeyAscii == tk::vk::kEscape && cmdAceptar.Enabled()) cmdAceptar_Click();
}

void frmProgressCreateCb::cmdAceptar_Click() {
  tk::Unload(*this);
}

// The bar stays where the pages stop.
void frmProgressCreateCb::cmdCancelar_Click() {
  m_bCreacionCancelada = true;
}
