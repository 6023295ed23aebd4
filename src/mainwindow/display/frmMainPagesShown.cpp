// What the page engine decided about the pages it shows, applied to the window: the caption, the
// page list's selection, the commands that follow the shown page and the full-screen page number.
#include "core/ConfigAccess.h"
#include "core/ConfigSlotNames.h"
#include "core/Steps.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "mainwindow/frmMain.h"
#include "platform/toolkit/Forms.h"
#include "ui/frmResources.h"

namespace {

// Back a page is there unless the first page is shown, where image lists and looping presentations
// still go on.
void UpdatePageCommands(frmMain& f, int16_t first) {
  const bool previous =
      first > 1 || modMainStart::OpenMode == modMainStart::OpenModes::Images || modMainStart::PresentationFlags[0];
  f.MenuAnterior.SetEnabled(previous);
  f.cmdAnt.SetEnabled(previous);
  f.ApplySaveRotatedRule();
}

void ShowFullScreenNumber(frmMain& f) {
  if (!f.m_bFullScreen || modMainStart::SettingsDialogOpen) return;
  f.SetFullScreenNumeroImagen(false);
  tk::PictureBox& box = f.pctNumeroImagen;
  box.SetWidth(f.lblNumeroImagen.Width());
  box.SetHeight(f.lblNumeroImagen.Height());
  f.lblNumeroImagen.SetLeft(0);
  f.lblNumeroImagen.SetTop(0);
  box.Refresh();
  if (!cfg::Is(cfg::kPageNumberSlot, 0)) {
    box.SetVisible(true);
    if (cfg::Is(cfg::kPageNumberSlot, 2)) {
      // Off and on again: hidden a whole interval from now.
      tk::TimerControl& hider = tk::FormOf<frmResources>().timerAutoHidePagFullSc;
      hider.SetEnabled(false);
      hider.SetEnabled(true);
    }
  }
  box.Refresh();
}

}  // namespace

void frmMain::Notice(const viewer::PagesNotice& notice) {
  using Stage = viewer::PagesNotice::Stage;
  switch (notice.stage) {
    case Stage::Chosen:
      SelectPagesInListFP(notice.first, notice.second);
      m_sCaptionBeforeShow = Caption();
      break;
    case Stage::Loading:
      PageNameCaption = GetFileNameCaption(notice.first, notice.second);
      SetFrmMainCaption(PageNameCaption, true, notice.first, notice.second);
      break;
    case Stage::NotLoaded:
      SelectPagesInListFP(notice.first, notice.second);
      HideFullNumberLoading();
      break;
    case Stage::Abandoned:
      SetCaption(m_sCaptionBeforeShow);
      break;
    case Stage::Shown:
      UpdatePageCommands(*this, notice.first);
      SelectPagesInListFP(notice.first, notice.second);
      ShowFullScreenNumber(*this);
      break;
    case Stage::Settled:
      SetFrmMainCaption(PageNameCaption, false, notice.first, notice.second);
      SelectPagesInListFP(notice.first, notice.second);
      if (notice.takeFocus)
        core::RunSkipping([this] {
          if (cmdHaveFocus.Enabled() && !modMainStart::WorkerMode) cmdHaveFocus.SetFocus();
        });
      break;
    case Stage::ArchiveGone:
      if (menuAutoShow.Checked()) menuAutoShow_Click();
      break;
    case Stage::MarginCropOff:
      mnuReduceMargin.SetChecked(false);
      mnuReduceMarginOnlyCb.SetChecked(false);
      LightButton(CmdReduceMargin, false);
      break;
  }
}
