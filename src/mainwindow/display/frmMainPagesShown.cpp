// What the page engine decided about the pages it shows, applied to the window: the caption, the
// page list's selection, the commands that follow the shown page and the full-screen page number;
// and what its layout did: the view mode's indicators, the scroll handlers, the music strip, the
// magnifier and the page list.
#include <array>
#include <optional>

#include "core/ConfigAccess.h"
#include "core/ConfigSlotNames.h"
#include "core/Steps.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "mainwindow/commands/PageTurnRules.h"
#include "mainwindow/frmMain.h"
#include "platform/toolkit/Forms.h"
#include "ui/frmResources.h"

namespace {

void UpdatePageCommands(frmMain& f, int16_t first) {
  const bool previous = mainwindow::PreviousPageEnabled(
      {.openMode = modMainStart::OpenMode, .loops = modMainStart::PresentationFlags[0], .currentPage = {first, -1}});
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

void LightWhenKnown(frmMain& f, tk::CommandButton& button, const std::optional<bool>& lit) {
  if (lit) f.LightButton(button, *lit);
}

void CheckWhenKnown(tk::Menu& item, const std::optional<bool>& checked) {
  if (checked) item.SetChecked(*checked);
}

void ShowLayout(frmMain& f, const viewer::LayoutOutcome& out) {
  const viewer::Indicators& i = out.indicators;
  LightWhenKnown(f, f.cmdAjustar, i.fitWidthLit);
  LightWhenKnown(f, f.cmdAjustarAmbos, i.fitPageLit);
  LightWhenKnown(f, f.cmd100, i.actualSizeLit);
  CheckWhenKnown(f.MenuVerAncho, i.widthChecked);
  CheckWhenKnown(f.MenuVerAlto, i.heightChecked);
  CheckWhenKnown(f.menuVerAmbos, i.pageChecked);
  CheckWhenKnown(f.MenuVerSalto, i.lineJumpChecked);
  CheckWhenKnown(f.MenuVista100, i.actualSizeChecked);
  f.MenuAumentar.SetEnabled(out.zoomInEnabled);
  f.cmdZoomMas.SetEnabled(out.zoomInEnabled);
  f.MenuReducir.SetEnabled(out.zoomOutEnabled);
  f.cmdZoomMenos.SetEnabled(out.zoomOutEnabled);
}

// A show that put nothing on screen leaves the window as the pages on screen have it, whatever it
// got to: the list's marks (what Delete and Shift+Delete act on), the page name a resize writes
// again with its date, and the caption.
void PutBackPagesOnScreen(frmMain& f) {
  const std::array<int16_t, 2>& shown = modMainStart::CurrentPage;
  f.SelectPagesInListFP(shown[0], shown[1]);
  if (shown[0] == -1) {
    f.HideFullNumberLoading();
    f.PageNameCaption.clear();
    f.m_sCaptionDate.clear();
    f.SetCaption(f.m_sCaptionBeforeShow);
    return;
  }
  f.PageNameCaption = f.GetFileNameCaption(shown[0], shown[1]);
  f.SetFrmMainCaption(f.PageNameCaption, false, shown[0], shown[1]);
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
      PutBackPagesOnScreen(*this);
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
    case Stage::LaidOut:
      ShowLayout(*this, notice.layout);
      break;
    case Stage::BarSet:
      if (notice.vertical)
        VScroll1_Scroll();
      else
        HScroll1_Scroll();
      break;
    case Stage::BarsPlaced:
      AjustarPosicionPctWinamp();
      break;
    case Stage::Composed:
      RecargarLupa(true);
      break;
    case Stage::ListChanged:
      FP_CargarListBox();
      break;
    case Stage::MarginCropOff:
      mnuReduceMargin.SetChecked(false);
      mnuReduceMarginOnlyCb.SetChecked(false);
      LightButton(CmdReduceMargin, false);
      break;
  }
}
