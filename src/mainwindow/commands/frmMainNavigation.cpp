// The main window's page commands: next, previous, first and go-to page, the slideshow switch,
// and the reading options of the File menu.
#include <optional>
#include <string>

#include "core/ConfigSlotNames.h"
#include "core/FlagRaised.h"
#include "core/OpenPathSource.h"
#include "core/OpenerHooks.h"
#include "core/PathOpenerHooks.h"
#include "core/Steps.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "core/modManageFiles.h"
#include "mainwindow/WindowSteps.h"
#include "mainwindow/commands/PageTurnRules.h"
#include "mainwindow/frmMain.h"
#include "mainwindow/frmPagNumber.h"
#include "platform/toolkit/Forms.h"
#include "ui/frmResources.h"
#include "ui/modEscuchaba.h"
#include "viewer/ReaderAsks.h"
#include "viewer/modShowPage.h"
#include "viewer/modViewerState.h"

namespace {

constexpr int kSlideshowTickMs = 100;

viewer::ShowPageOptions TurnOptions(bool goingBack) {
  viewer::ShowPageOptions options;
  options.a_bRestoreScroll = goingBack;
  options.a_bTransition = true;
  return options;
}

// A jump to a page ends with the focus in the hidden focus box, given by the page engine.
viewer::ShowPageOptions JumpOptions() {
  viewer::ShowPageOptions options;
  options.a_bSetFocus = true;
  options.a_bTransition = true;
  return options;
}

mainwindow::OpenDocument DocumentOf(const frmMain& form) {
  mainwindow::OpenDocument document;
  document.openMode = modMainStart::OpenMode;
  document.loops = modMainStart::PresentationFlags[0];
  document.doublePage = form.menuDoublePage.Checked();
  document.currentPage = viewer::PagesTurnedFrom();
  document.pageCount = modMainStart::FileList().ListCount();
  return document;
}

// The previous-page item follows the page on screen; kept turns that only passed on count from a
// page that is not, and there the command is as that page would have it.
bool PreviousPageThere(const frmMain& form) {
  const mainwindow::OpenDocument document = DocumentOf(form);
  if (document.currentPage[0] == modMainStart::CurrentPage[0]) return form.MenuAnterior.Enabled();
  return mainwindow::PreviousPageEnabled(document);
}

}  // namespace

void frmMain::WireNavigation() {
  MenuSiguiente.Click = [this] { MenuSiguiente_Click(); };
  MenuAnterior.Click = [this] { MenuAnterior_Click(); };
  MenuPagina.Click = [this] { MenuPagina_Click(); };
  menuAutoShow.Click = [this] { menuAutoShow_Click(); };
  menuAutoShowByLine.Click = [this] { menuAutoShowByLine_Click(); };
  mnuGuardarPosicion.Click = [this] { mnuGuardarPosicion_Click(); };
  mnuContinuarUltVisionado.Click = [this] { mnuContinuarUltVisionado_Click(); };
  MenuSalir.Click = [this] { MenuSalir_Click(); };
}

// A turn more kept turns follow only moves on the page they count from; the last one shows it. A
// pair's turns are each shown: a pair depends on the pages it holds.
bool frmMain::PassingTurn(int16_t page, bool goingBack) {
  if (!viewer::TurnPassing() || menuDoublePage.Checked()) return false;
  viewer::PassTurn(page, goingBack);
  return true;
}

bool frmMain::ShowTurnPassed() {
  const std::optional<viewer::PassedTurn> passed = viewer::TakeTurnPassed();
  if (!passed) return true;
  viewer::ShowPage(passed->page, TurnOptions(passed->goingBack));
  return modMainStart::CurrentPage[0] == passed->page;
}

void frmMain::MenuSiguiente_Click() {
  const mainwindow::PageTurn turn = mainwindow::NextPageTurn(DocumentOf(*this));
  switch (turn.action) {
    case mainwindow::PageTurnAction::ShowPage:
      if (PassingTurn(turn.page)) break;
      viewer::ShowPage(turn.page, TurnOptions(false));
      break;
    case mainwindow::PageTurnAction::EndOfArchive:
      // A page being shown, the steps of an earlier request still running, or a turn more turns
      // follow: only the focus. The last page the turns before got to comes first.
      if (viewer::ShowingPage || viewer::TurnPassing() || !ShowTurnPassed()) break;
      RunEndOfArchiveActions();
      return;
    case mainwindow::PageTurnAction::Nothing:
      ShowTurnPassed();
      break;
  }
  GiveFocusBack();
}

void frmMain::MenuAnterior_Click() {
  const mainwindow::PageTurn turn = mainwindow::PreviousPageTurn(DocumentOf(*this));
  if (turn.action != mainwindow::PageTurnAction::ShowPage) {
    ShowTurnPassed();
    return;
  }
  if (PassingTurn(turn.page, turn.goingBack)) return;
  viewer::ShowPage(turn.page, TurnOptions(turn.goingBack));
  GiveFocusBack();
}

void frmMain::PreviousPageByReader() {
  if (PreviousPageThere(*this))
    MenuAnterior_Click();
  else
    ShowTurnPassed();
}

void frmMain::PrimeraPagina() {
  viewer::ShowPageWhenFree(1, JumpOptions());
}

void frmMain::RunEndOfArchiveActions() {
  // Page display is held off while the steps run (a rating dialog dispatches events), and a turn
  // asked meanwhile is not kept: it would only run the steps again.
  const viewer::ShowsHeldBack held;
  const core::FlagRaised steps(endOfArchiveStepsRunning_);
  core::OpenerHooks& stores = core::CurrentOpenerHooks();
  core::RunSkipping([&stores] { stores.SavePagePosition(); });
  core::RunSkipping([&stores] { stores.CheckAskRating(); });
  if (menuAutoShow.Checked()) core::RunSkipping([this] { menuAutoShow_Click(); });
}

void frmMain::GiveFocusBack() {
  if (ToolbarShownByHover || viewer::MainHasFocus) FocusCmdHaveFocus();
}

void frmMain::FocusCmdHaveFocus() {
  if (!cmdHaveFocus.Enabled() || modMainStart::WorkerMode) return;
  core::RunSkipping([this] { cmdHaveFocus.SetFocus(); });
}

void frmMain::MenuPagina_Click() {
  modEscuchaba::PauseForModalDialog(true);
  frmResources& resources = tk::FormOf<frmResources>();
  ImageVisible.SetMousePointer(tk::vbArrow);
  resources.SyncroPointers(ImageVisible, pctImageVisible);
  resources.TimerCursorNull.SetEnabled(false);
  const frmPagNumber::Answer answer = frmPagNumber::Ask(this);
  if (answer.page > 0) viewer::ShowPageWhenFree(answer.page, answer.options);
  if (!modMainStart::WorkerMode) core::RunSkipping([this] { SetFocus(); });
  modEscuchaba::ResumeAfterModalDialog();
}

void frmMain::menuAutoShow_Click() {
  menuAutoShow.SetChecked(!menuAutoShow.Checked());
  tk::TimerControl& timer = tk::FormOf<frmResources>().TimerAutoShow;
  if (menuAutoShow.Checked()) {
    modMainStart::AutoShowTicks = 0;
    timer.SetInterval(kSlideshowTickMs);
    timer.SetEnabled(true);
    cmdAuto.SetBackColor(frmResources::GetColorActivado(cmdSig.BackColor()));
    return;
  }
  timer.SetEnabled(false);
  cmdAuto.SetBackColor(cmdSig.BackColor());
  if (!modMainStart::PresentationRunning[0]) return;
  // The presentation ends; the pair button stays off until double page is switched on.
  modMainStart::PresentationRunning[0] = false;
  menuDoublePage.SetEnabled(true);
  cmdDoublePage.SetEnabled(true);
  menuSelecIntervaloAutoShow.SetEnabled(true);
  if (m_bFullScreen) menuFullScreen_Click();
}

void frmMain::menuAutoShowByLine_Click() {
  mainwindow::ToggleStored(menuAutoShowByLine, cfg::kSlideshowByLineSlot);
}

void frmMain::mnuGuardarPosicion_Click() {
  mainwindow::ToggleStored(mnuGuardarPosicion, cfg::kRememberPositionsSlot);
}

void frmMain::mnuContinuarUltVisionado_Click() {
  if (!mainwindow::ToggleStored(mnuContinuarUltVisionado, cfg::kResumeLastSlot) ||
      modMainStart::OpenMode != modMainStart::OpenModes::Nothing)
    return;
  const std::string path = modMainStart::Setting(cfg::kLastDocumentSlot);
  if (path.empty() || !modManageFiles::PathExists(path)) return;
  // A page that is no number opens the document at its start.
  const int16_t page = modMainStart::Integer16Of(modMainStart::Setting(cfg::kLastPageSlot)).value_or(1);
  core::CurrentPathOpenerHooks().OpenPath(path, true, false, modMainStart::kLastPath, page, false);
}

void frmMain::MenuSalir_Click() {
  tk::Unload(*this);
}
