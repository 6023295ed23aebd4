// The caption that names the shown page(s), and the page-number and loading overlays that take
// its place in full screen.
#include <functional>
#include <string>

#include "core/ConfigAccess.h"
#include "core/ConfigSlotNames.h"
#include "core/Steps.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "core/modManageFiles.h"
#include "imaging/modSaveGDIProperties.h"
#include "language/CLanguage.h"
#include "mainwindow/display/CaptionTexts.h"
#include "mainwindow/frmMain.h"
#include "platform/toolkit/EventLoop.h"
#include "platform/toolkit/Forms.h"
#include "ui/frmResources.h"
#include "ui/modGetMaxTitleForm.h"
#include "viewer/LayoutGeometry.h"
#include "viewer/modViewerState.h"

namespace {

std::string LoadingText() {
  return AppLanguage.GetString("FRM1_TITLELOADING");
}

// Pages count from 1 and the list from 0, so page 1 reads entry 0. The range is not checked here.
std::string PagePath(int16_t page) {
  return modMainStart::FileList().List(page - 1);
}

std::string CaptionDateOf(int16_t page) {
  return mainwindow::FormatCaptionDate(modSaveGDIProperties::GetExifDate(PagePath(page)));
}

}  // namespace

// Names come as the listers give them (already Unicode), so nothing is converted here.
std::string frmMain::GetFileNameCaptionSingle(int16_t NumPag) {
  // NumPag matters only for image files and archives; a PDF or video gives the name of its one
  // document for every page. In any other mode the name stays empty.
  std::string name;
  switch (modMainStart::OpenMode) {
    case modMainStart::OpenModes::Images:
    case modMainStart::OpenModes::Archive:
      name = modManageFiles::GetFileName(PagePath(NumPag));
      break;
    case modMainStart::OpenModes::Pdf:
      name = modManageFiles::GetFileName(modMainStart::SourceDocumentPath);
      break;
    case modMainStart::OpenModes::Video:
      name = modManageFiles::GetFileName(modMainStart::VideoSourcePath);
      break;
    default:
      break;
  }
  return mainwindow::CaptionSafe(name);
}

// Besides returning the names, this leaves the dates in m_sCaptionDate, which SetFrmMainCaption
// adds behind the zoom text. It has to run first for the same page, or the caption carries the
// dates of an earlier one. Clearing at the start keeps old dates out of the modes that set none.
std::string frmMain::GetFileNameCaption(int16_t NumPag, int16_t NumPagDouble) {
  m_sCaptionDate.clear();
  modMainStart::IFileList& pages = modMainStart::FileList();
  const std::string prefix = modMainStart::OpenMode == modMainStart::OpenModes::Archive
                                 ? mainwindow::CaptionSafe(modManageFiles::GetFileName(pages.Tag())) + " \\ "
                                 : "";
  if (!mainwindow::IsCaptionPair(menuDoublePage.Checked(), NumPag, NumPagDouble, pages.ListCount(),
                                 modMainStart::Setting(cfg::kPairingSlot))) {
    if (modMainStart::OpenMode == modMainStart::OpenModes::Images) m_sCaptionDate = "    " + CaptionDateOf(NumPag);
    return prefix + GetFileNameCaptionSingle(NumPag);
  }
  int16_t left = NumPag, right = NumPagDouble;
  // Swapped once here, so names and dates both follow the order on screen: pages 4 and 5 are named
  // 5 first, then 4.
  if (MenuMangaDoublePage.Checked()) std::swap(left, right);
  if (modMainStart::OpenMode == modMainStart::OpenModes::Images)
    m_sCaptionDate = "    " + CaptionDateOf(left) + " / " + CaptionDateOf(right);
  return prefix + GetFileNameCaptionSingle(left) + "-" + GetFileNameCaptionSingle(right);
}

// The zoom and page texts start empty and are filled in separate steps, so one that fails leaves
// only its own text blank and the caption can still be set from the others.
void frmMain::SetFrmMainCaption(const std::string& FileName, bool bLoading, int16_t PagNumber,
                                int16_t PagNumberDouble) {
  core::RunSkipping([this, bLoading] { bLoading ? ShowFullNumberLoading() : HideFullNumberLoading(); });
  // The caption is not touched in full screen. The loading overlay matters just there, so it has
  // to be handled before this return.
  if (m_bFullScreen) return;
  std::string zoom, pages;
  core::RunSkipping([&] {
    zoom = mainwindow::ZoomText(viewer::ZoomFactor[0], viewer::ZoomFactor[1], viewer::PageScaleFactors[0],
                                viewer::PageScaleFactors[1]);
  });
  core::RunSkipping([&] {
    const int count = modMainStart::FileList().ListCount();
    const bool pair = mainwindow::IsCaptionPair(menuDoublePage.Checked(), PagNumber, PagNumberDouble, count,
                                                modMainStart::Setting(cfg::kPairingSlot));
    pages = mainwindow::PageText(PagNumber, PagNumberDouble, count, pair, MenuMangaDoublePage.Checked());
  });
  const mainwindow::CaptionSuffixes suffixes =
      mainwindow::ChooseSuffixes(bLoading, LoadingText(), zoom + m_sCaptionDate);
  core::RunSkipping([&] {
    SetCaption(
        modGetMaxTitleForm::FitFormTitle(*this, MaxFormTitle, FileName, pages, suffixes.shown, suffixes.reserved));
  });
}

// The order counts: the label's text decides its width, the panel takes that width, and the
// placement reads the panel's. The overlay is left hidden, so making it visible again is up to the
// caller.
void frmMain::SetFullScreenNumeroImagen(bool b_loading) {
  const int count = modMainStart::FileList().ListCount();
  pctNumeroImagen.SetVisible(false);
  lblNumeroImagen.SetCaption(
      b_loading ? mainwindow::OverlayLoadingText(LoadingText())
                : mainwindow::OverlayPageText(modMainStart::CurrentPage[0], modMainStart::CurrentPage[1], count,
                                              menuDoublePage.Checked(), MenuMangaDoublePage.Checked()));
  pctNumeroImagen.SetWidth(lblNumeroImagen.Width());
  PlacePageNumberOverlay();
}

// Only moves the overlay. Its place depends on its own size and on the toolbar, scroll bars and
// viewport, so those must be settled before the call.
void frmMain::PlacePageNumberOverlay() {
  const viewer::OverlayPlace place = viewer::PageOverlayPlace(
      viewer::ToolbarSideOf(modMainStart::Setting(cfg::kToolbarSideSlot)), modMainStart::ToolbarFixed,
      frmControles.Left(), frmControles.Top(), VScroll1.Left(), HScroll1.Top(), pctImageVisible.Left(),
      pctImageVisible.Top(), pctNumeroImagen.Width(), pctNumeroImagen.Height());
  pctNumeroImagen.SetLeft(place.left);
  pctNumeroImagen.SetTop(place.top);
}

void frmMain::ShowFullNumberLoading() {
  // Also removes an overlay still showing from before the option was switched off or full screen
  // was left.
  if (cfg::Is(cfg::kFullScreenLoadingSlot, 0) || !m_bFullScreen) {
    pctLoading.SetVisible(false);
    return;
  }
  // While the overlay is up, further calls keep its text and place, so repeated loading captions
  // do not lay it out again.
  if (pctLoading.Visible()) return;
  lblLoading.SetCaption(mainwindow::OverlayLoadingText(LoadingText()));
  pctLoading.SetWidth(lblLoading.Width());
  pctLoading.SetHeight(lblLoading.Height());
  lblLoading.SetLeft(0);
  lblLoading.SetTop(0);
  // With the menu showing in full screen, the window's height less its client height moves the
  // overlay down: 12000 - 11700 gives 300 twips.
  const double menu =
      MenuArchivo.Visible() && m_bFullScreen ? modMainStart::RoundHalfToEven(Height() - ScaleHeight()) : 0;
  // With the toolbar on the left the overlay goes to the far side, short of the scroll bar by the
  // viewport's left offset: 15000 - 1200 - 600 = 13200. Otherwise it stands 0.3 of its own height
  // from the left edge.
  pctLoading.SetLeft(viewer::ToolbarSideOf(modMainStart::Setting(cfg::kToolbarSideSlot)) == viewer::kSideLeft
                         ? VScroll1.Left() - pctLoading.Width() - pctImageVisible.Left()
                         : 0.3 * pctLoading.Height());
  pctLoading.SetTop(menu + cmdSig.Top());
  // Painted before the page's loading holds the window up.
  tk::DoEvents();
  // Made visible only after text, size and place are set, so it does not appear at its former
  // place first.
  pctLoading.SetVisible(true);
  tk::DoEvents();
}

// Needs no test of the mode, so a caption set after leaving full screen clears the overlay too.
void frmMain::HideFullNumberLoading() {
  pctLoading.SetVisible(false);
}

namespace {

// Keeps exactly one of the three page-number choices checked; the first argument is the chosen
// one.
void CheckOne(tk::Menu& on, tk::Menu& off1, tk::Menu& off2) {
  on.SetChecked(true);
  off1.SetChecked(false);
  off2.SetChecked(false);
}

}  // namespace

void frmMain::menuVerNumeroPagNo_Click() {
  CheckOne(menuVerNumeroPagNo, menuVerNumeroPagYes, menuVerNumeroPagAuto);
  // Outside full screen the overlay is left alone, and only the check marks and the stored choice
  // change.
  if (m_bFullScreen) pctNumeroImagen.SetVisible(false);
  modMainStart::AppConfig.ChangeSetting(cfg::kPageNumberSlot, "0");
}

void frmMain::menuVerNumeroPagYes_Click() {
  CheckOne(menuVerNumeroPagYes, menuVerNumeroPagNo, menuVerNumeroPagAuto);
  if (m_bFullScreen) pctNumeroImagen.SetVisible(true);
  modMainStart::AppConfig.ChangeSetting(cfg::kPageNumberSlot, "1");
  // A hide still pending from the automatic choice would otherwise take away the number that is
  // now meant to stay.
  tk::FormOf<frmResources>().timerAutoHidePagFullSc.SetEnabled(false);
}

// Shows the number as the Yes choice does, but leaves the timer running to hide it again.
void frmMain::menuVerNumeroPagAuto_Click() {
  CheckOne(menuVerNumeroPagAuto, menuVerNumeroPagNo, menuVerNumeroPagYes);
  if (m_bFullScreen) pctNumeroImagen.SetVisible(true);
  modMainStart::AppConfig.ChangeSetting(cfg::kPageNumberSlot, "2");
  // Off and on again, so the overlay goes a whole interval from now.
  tk::TimerControl& hider = tk::FormOf<frmResources>().timerAutoHidePagFullSc;
  hider.SetEnabled(false);
  hider.SetEnabled(true);
}

// Nothing is shown or hidden here: ShowFullNumberLoading reads the setting when the next loading
// caption is set.
void frmMain::mnuFullLoading_Click() {
  mnuFullLoading.SetChecked(!mnuFullLoading.Checked());
  cfg::SetFlag(cfg::kFullScreenLoadingSlot, mnuFullLoading.Checked());
  // Runs the timer's handler directly instead of waiting for its next tick.
  tk::FormOf<frmResources>().tmrReWriteCfg_Timer();
}
