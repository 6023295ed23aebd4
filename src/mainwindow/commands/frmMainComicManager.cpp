// The comic manager from the main window: shown modally over it, and the comic chosen there
// opened at its remembered page once the manager has gone.
#include "core/HandOffHooks.h"
#include "core/modMainStart.h"
#include "core/modMainStartOpen.h"
#include "mainwindow/WindowSteps.h"
#include "mainwindow/commands/PageCommandCalls.h"
#include "mainwindow/frmMain.h"
#include "manager/frmSearchCb.h"
#include "platform/toolkit/EventLoop.h"
#include "platform/toolkit/Forms.h"
#include "ui/frmResources.h"
#include "ui/modEscuchaba.h"

void frmMain::menuSearch_Click() {
  modEscuchaba::PauseForModalDialog(true);
  frmResources& resources = tk::FormOf<frmResources>();
  const int pointer = ImageVisible.MousePointer();
  ImageVisible.SetMousePointer(tk::vbArrow);
  resources.TimerCursorNull.SetEnabled(false);
  const bool slideshowHeld = resources.TimerAutoShow.Enabled();
  if (slideshowHeld) resources.TimerAutoShow.SetEnabled(false);
  tk::FormOf<frmSearchCb>().Show(tk::vbModal, this);
  if (slideshowHeld) resources.TimerAutoShow.SetEnabled(true);
  if (!modMainStart::WorkerMode) mainwindow::RunSkipping([this] { SetFocus(); });
  tk::DoEvents();
  if (!m_sOpenFileSearched.empty()) {
    const int16_t page = core::CurrentHandOffHooks().GetSavedPage(m_sOpenFileSearched);
    mainwindow::OpenPath(m_sOpenFileSearched, true, false, modMainStart::kLastPath, page, false);
  }
  modEscuchaba::ResumeAfterModalDialog();
  ImageVisible.SetMousePointer(pointer);
}
