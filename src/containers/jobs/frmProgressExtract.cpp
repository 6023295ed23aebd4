/*
 * Shows how an extraction to a folder proceeds and runs the extraction itself from inside the
 * window. RunJob starts the stored job, which calls back with its first item, each further item
 * and its end; the shared base keeps the bar, the counter and the cancel flag. Stop only raises
 * that flag, and the window learns the result when the job reports its end. That last call either
 * enables OK or closes the window.
 */
#include "containers/jobs/frmProgressExtract.h"

#include "containers/jobs/modProcessProgress.h"
#include "core/modMainStart.h"
#include "language/CLanguage.h"
#include "platform/Clock.h"
#include "platform/toolkit/KeyCodes.h"
#include "ui/frmResources.h"

namespace {

// Sizes of the client area; PlaceControls adds the frame, so the controls keep their room whatever
// the borders measure.
constexpr double kProgressExtractClientWidth = 8895, kProgressExtractClientHeight = 2040;
// After a job without error the last text stays this long before the window closes itself.
constexpr int64_t kAutoCloseMs = 100;

}  // namespace

frmProgressExtract::frmProgressExtract() : ProgressWindow("frmProgressExtract") {
  PlaceControls();
  lblProgress.SetBackStyle(0);
  lblProgress.SetWordWrap(true);
  cmdAceptar.SetEnabled(false);

  Load = [this] { Form_Load(); };
  Unload = [this](int& Cancel) { Form_Unload(Cancel); };
  KeyPress = [this](int& KeyAscii) { Form_KeyPress(KeyAscii); };
  cmdAceptar.Click = [this] { cmdAceptar_Click(); };
  cmdDetener.Click = [this] { cmdDetener_Click(); };
  Expose("Uploadlanguage", [this] { Uploadlanguage(); });
}

void frmProgressExtract::PlaceControls() {
  SetWidth(kProgressExtractClientWidth + FrameWidth());
  SetHeight(kProgressExtractClientHeight + FrameHeight());
  lblProgress.Move(92, 180, 8685, 615);
  PlaceBar(1380, 960, 6135, 375);
  cmdAceptar.Move(3037, 1560, 1140, 340);
  cmdDetener.Move(4717, 1560, 1140, 340);
  // Left of the visible area: it spans from -500 to -425.
  Command1.Move(-500, 240, 75, 495);
}

void frmProgressExtract::Uploadlanguage() {
  SetCaption(AppLanguage.GetString("FRM1_MENU_EXTRACTTOFOLDER"));
  cmdDetener.SetCaption(AppLanguage.GetString("STOP"));
  cmdAceptar.SetCaption(AppLanguage.GetString("OK"));
  tk::FormOf<frmResources>().SetCommonFontsOf(*this);
}

void frmProgressExtract::Form_Load() {
  Uploadlanguage();
  PrepareAtLoad();
}

void frmProgressExtract::Form_Unload(int& /*Cancel*/) {
  m_bActivado = false;
}

void frmProgressExtract::RunJob() {
  modProcessProgress::RunExtractJob();
}

std::string frmProgressExtract::ProgressText(const std::string& name) const {
  return AppLanguage.GetString("FRMPROGRESOEXTRAER_EXTRACTING") + name +
         AppLanguage.GetString("FRMPROGRESOEXTRAER_TO") + m_sDestino + Counter();
}

void frmProgressExtract::IniciarProgreso(const std::string& a_sNombrePrimerArchivo, int16_t a_iNumeroArchivos,
                                         const std::string& a_sDestino) {
  // Kept because the later calls bring only an item's name, while each progress text names the
  // destination too. It must be set before ProgressText reads it.
  m_sDestino = a_sDestino;
  BeginItems(a_iNumeroArchivos);
  ShowProgress(ProgressText(a_sNombrePrimerArchivo));
}

void frmProgressExtract::AumentarProgreso(const std::string& a_sNombreArchivo) {
  // Advances first, so that the counter in the text already includes the item named.
  NextItem();
  ShowProgress(ProgressText(containers::ProgressItemName(a_sNombreArchivo)));
}

void frmProgressExtract::FinalizarProgreso(bool b_error) {
  // The flag counts even if the job itself reports no error, so a stopped extraction is not
  // announced as complete.
  const bool failed = b_error || m_bExtraccionCancelada;
  lblProgress.SetCaption(failed ? AppLanguage.GetString("FRMPROGRESOEXTRAER_NOTALLCOPIED")
                                : AppLanguage.GetString("FRMPROGRESOEXTRAER_ALLCOPIED") + m_sDestino);
  EndItems();
  // After a failure the window stays open whatever the job asked for, so that the message can be
  // read.
  if (failed || !modProcessProgress::ExtractAutoClose) {
    cmdAceptar.SetEnabled(true);
    if (!modMainStart::WorkerMode) cmdAceptar.SetFocus();
    return;
  }
  // Draws the final text and bar now, because no events are handled during the sleep.
  Refresh();
  // The last text is seen for a moment; nothing else may run meanwhile.
  platform::CurrentClock().Sleep(kAutoCloseMs);
  // Called directly, as OK is still disabled on this path. The window unloads inside the job's own
  // call, before RunExtractJob has returned.
  cmdAceptar_Click();
}

void frmProgressExtract::Form_KeyPress(int& KeyAscii) {
  // OK is enabled only once the job has ended, so Esc does nothing while it runs.
  if (KeyAscii == tk::vk::kEscape && cmdAceptar.Enabled()) cmdAceptar_Click();
}

void frmProgressExtract::cmdAceptar_Click() {
  tk::Unload(*this);
}

void frmProgressExtract::cmdDetener_Click() {
  // The window stays open: the job sees the request between items and then reports its end through
  // FinalizarProgreso.
  CancelItems();
}
