// The main window's one layout pass: toolbar frame, viewport, scroll bars, overlay, the fit
// applied again, the page placed, and the window's placement stored.
#include <functional>

#include "core/ConfigSlotNames.h"
#include "core/Steps.h"
#include "core/modFormFlash.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "mainwindow/frmMain.h"
#include "platform/toolkit/EventLoop.h"
#include "platform/toolkit/Forms.h"
#include "ui/frmResources.h"
#include "ui/modGetMaxTitleForm.h"
#include "ui/modSetIcon.h"
#include "viewer/LayoutGeometry.h"
#include "viewer/modViewMode.h"
#include "viewer/modViewerState.h"

void frmMain::Form_Resize() {
  Form_Resize2(false);
}

// Events run in the middle of a pass (undoing the boss key, and after the page is shown), and
// they may ask for another pass: it runs once when this one ends instead of inside it.
void frmMain::Form_Resize2(bool force) {
  if (layoutRunning_) {
    layoutPending_ = true;
    // Several requests made during one pass merge into one, which is forced if at least one of
    // them was. A plain and a forced request together give a single forced pass.
    layoutPendingForce_ = layoutPendingForce_ || force;
    return;
  }
  layoutRunning_ = true;
  bool again = false;
  do {
    // Cleared before the pass, not after it, so that requests arriving while it runs are still
    // there to be read below.
    layoutPending_ = layoutPendingForce_ = false;
    RunLayoutPass(force);
    again = layoutPending_;
    force = layoutPendingForce_;
  } while (again);
  layoutRunning_ = false;
}

void frmMain::RunLayoutPass(bool force) {
  const bool minimized = WindowState() == tk::vbMinimized;
  // A minimised window or one in the middle of a full-screen switch has no useful size, so only
  // the menu bar is measured then.
  if (!minimized && !m_bPasandoAFullScreen) {
    core::RunSkipping([] { viewer::ForgetFitZooms(); });
    core::RunSkipping([this] { MaxFormTitle = modGetMaxTitleForm::GetMaxTitleForm(*this); });
    core::RunSkipping([this] {
      if (!m_bProgramaOculto) return;
      // Lowered before DoEvents below, so that whatever runs there no longer finds the program
      // marked as hidden.
      m_bProgramaOculto = false;
      pctImageVisible.SetVisible(true);
      pctImageVisible.Refresh();
      tk::DoEvents();
      modSetIcon::SetIcon(hWnd(), m_hBigIcon, m_hSmallIcon);
      if (modMainStart::OpenMode == modMainStart::OpenModes::Nothing) SetCaption(kProgramCaption);
    });
    core::RunSkipping([this] { modFormFlash::StopFlashWindow(hWnd()); });
    // Runs before the layout input is gathered, because that input takes in the panel's left edge
    // and width.
    core::RunSkipping([this] { ColocarPanelFP(); });
    core::RunSkipping([this] {
      // All positions are worked out from one reading of the controls before the first of them
      // moves, so no result rests on a control already shifted.
      const viewer::LayoutResult out = viewer::LayoutWindow(LayoutInputNow());
      frmControles.SetLeft(out.frameLeft);
      frmControles.SetTop(out.frameTop);
      pctImageVisible.SetLeft(out.viewportLeft);
      pctImageVisible.SetTop(out.viewportTop);
      pctImageVisible.SetWidth(out.viewportWidth);
      pctImageVisible.SetHeight(out.viewportHeight);
      VScroll1.SetLeft(out.vscrollLeft);
      HScroll1.SetWidth(out.hscrollWidth);
      // Without a value the bar keeps its present height.
      if (out.vscrollHeight) VScroll1.SetHeight(*out.vscrollHeight);
      HScroll1.SetTop(out.hscrollTop);
      pctNumeroImagen.SetLeft(out.overlayLeft);
      pctNumeroImagen.SetTop(out.overlayTop);
    });
    // While the menu bar is being switched only the controls are placed.
    if (m_bMostrandoMenu) return;
    if (ImageVisible.Visible()) {
      core::RunSkipping([this, force] {
        const viewer::CheckedFits fits{MenuVerAncho.Checked(), MenuVerAlto.Checked(), menuVerAmbos.Checked(),
                                       MenuVerSalto.Checked()};
        const auto command = viewer::FitCommandFor(fits, force);
        // With no command the page keeps its size and is only placed again.
        if (!command) return;
        // For commands other than 4 the page is hidden while its size changes. ShowLaidOutPage
        // makes it visible again once it is in position.
        if (*command != 4) ImageVisible.SetVisible(false);
        viewer::ApplyViewMode(*command);
      });
      ShowLaidOutPage();
    }
    core::RunSkipping([this] { AjustarPosicionPctWinamp(); });
    core::RunSkipping([this] { StoreWindowPlacement(); });
  }
  // Reached also when the window is minimised or switching to full screen, but not when the pass
  // ended early for the menu bar.
  core::RunSkipping([this] { MeasureMenuBarHeight(); });
}

// Gathers the present state for LayoutWindow, which gets values only and no controls. The frame's
// current left and top are part of it, so the result can depend on where the toolbar stands now.
viewer::LayoutInput frmMain::LayoutInputNow() {
  viewer::LayoutInput in;
  in.scaleWidth = ScaleWidth();
  in.scaleHeight = ScaleHeight();
  in.windowHeight = Height();
  in.menuBarShown = MenuArchivo.Visible();
  in.fullScreen = m_bFullScreen;
  in.side = viewer::ToolbarSideOf(modMainStart::Setting(cfg::kToolbarSideSlot));
  in.toolbarFixed = modMainStart::ToolbarFixed;
  in.pointerAtToolbar = ToolbarShownByHover;
  in.panelShown = pct_FPVisible;
  in.panelLeft = pct_FP.Left();
  in.panelWidth = pct_FP.Width();
  in.frameLeft = frmControles.Left();
  in.frameTop = frmControles.Top();
  in.frameWidth = frmControles.Width();
  in.frameHeight = frmControles.Height();
  in.vscrollWidth = VScroll1.Width();
  in.hscrollHeight = HScroll1.Height();
  in.hscrollTop = HScroll1.Top();
  in.overlayWidth = pctNumeroImagen.Width();
  in.overlayHeight = pctNumeroImagen.Height();
  return in;
}

void frmMain::ShowLaidOutPage() {
  frmResources& resources = tk::FormOf<frmResources>();
  const int side = viewer::ToolbarSideOf(modMainStart::Setting(cfg::kToolbarSideSlot));
  // Tells whether the pointer is hidden over the page. The steps below ask again each time and
  // leave the empty cursor in place, so a layout does not bring a hidden pointer back.
  const auto showsEmptyCursor = [&] { return ImageVisible.MouseIcon() == resources.ImageCursorNull.MouseIcon(); };
  core::RunSkipping([this] {
    SetFrmMainCaption(PageNameCaption, false, modMainStart::CurrentPage[0], modMainStart::CurrentPage[1]);
  });
  core::RunSkipping([this] {
    // The scale is the overflow for one unit of the bar: a page 3000 high in a viewport of 2000
    // with a Max of 100 gives 10. A page that fits gives zero or less, which the steps below take
    // as no scrolling. With a Max of 0 the division is skipped and the former scale stays.
    if (VScroll1.Max() != 0)
      viewer::ScrollScale[0] = (ImageVisible.Height() - pctImageVisible.Height()) / VScroll1.Max();
    if (HScroll1.Max() != 0) viewer::ScrollScale[1] = (ImageVisible.Width() - pctImageVisible.Width()) / HScroll1.Max();
  });
  // Set for the two scroll handlers called below and dropped again before events run.
  modMainStart::InstantScroll = true;
  core::RunSkipping([&] {
    if (viewer::ScrollScale[0] > 0) {
      // In full screen the bar stays hidden, but the handler is still called to place the page
      // from the bar's position.
      if (!m_bFullScreen) {
        VScroll1.SetVisible(true);
        VScroll1.SetEnabled(true);
      }
      VScroll1_Scroll();
      return;
    }
    VScroll1.SetVisible(false);
    VScroll1.SetEnabled(false);
    if (!showsEmptyCursor()) ImageVisible.SetMousePointer(tk::vbDefault);
    resources.SyncroPointers(ImageVisible, pctImageVisible);
    const double room = viewer::HorizontalBarRoom(viewer::ScrollScale[1], viewer::ViewFlags[0], side,
                                                  modMainStart::ToolbarFixed, HScroll1.Height());
    // Centres the page in the height left over by the horizontal bar. In a viewport of 2000 with
    // 200 set aside, a page of 1600 gets a top of 100; with nothing set aside it gets 200.
    ImageVisible.SetTop((pctImageVisible.ScaleHeight() - room - ImageVisible.Height()) / 2);
    // The vertical bar is hidden here, so the horizontal one may run to that bar's right edge. If
    // the page scrolls sideways, the next step sets the width anew.
    HScroll1.SetWidth(VScroll1.Left() + VScroll1.Width());
  });
  core::RunSkipping([&] {
    if (viewer::ScrollScale[1] > 0) {
      if (!m_bFullScreen) {
        HScroll1.SetVisible(true);
        HScroll1.SetEnabled(true);
      }
      // Relies on the step before this one, which has already settled whether the vertical bar is
      // visible.
      HScroll1.SetWidth(ScaleWidth() - (VScroll1.Visible() ? VScroll1.Width() : 0) -
                        (pct_FP.Visible() ? pct_FP.Width() : 0));
      HScroll1_Scroll();
      return;
    }
    HScroll1.SetVisible(false);
    HScroll1.SetEnabled(false);
    const double room = viewer::VerticalBarRoom(viewer::ScrollScale[0], viewer::ViewFlags[1], side,
                                                modMainStart::ToolbarFixed, VScroll1.Width());
    ImageVisible.SetLeft((pctImageVisible.Width() - room - ImageVisible.Width()) / 2);
  });
  core::RunSkipping([&] {
    const bool scrolls = viewer::ScrollScale[0] > 0 || viewer::ScrollScale[1] > 0;
    // The hand is shown only when the page can scroll, the first click action is 3 and the pointer
    // is not hidden.
    if (!scrolls || modMainStart::MouseClickActions[0] != 3 || showsEmptyCursor()) return;
    ImageVisible.SetMouseIcon(resources.ImageHandCursor2.MouseIcon());
    ImageVisible.SetMousePointer(tk::vbCustom);
    resources.SyncroPointers(ImageVisible, pctImageVisible);
  });
  modMainStart::InstantScroll = false;
  core::RunSkipping([&] {
    // Shown only now, with size and position settled, so the page does not flash up at its old
    // place.
    ImageVisible.SetVisible(true);
    resources.ImageMousePointerAux.SetVisible(false);
    ImageVisible.Refresh();
    // Events run here may ask for another layout; Form_Resize2 notes the request and runs it after
    // this pass.
    tk::DoEvents();
  });
  viewer::ZoomBusy = false;
}

void frmMain::StoreWindowPlacement() {
  // PlacementToStore decides from the window's state what is worth keeping and returns pairs of
  // slot and text. An empty result changes no setting.
  const auto changes = viewer::PlacementToStore(
      Visible(), WindowState() == tk::vbMinimized, WindowState() == tk::vbMaximized, m_bFullScreen,
      modMainStart::Setting(cfg::kMaximisedSlot), Left(), Top(), Width(), Height());
  for (const auto& [slot, text] : changes) modMainStart::AppConfig.ChangeSetting(slot, text);
}

// The full-screen window has no caption, so what the frame takes above the client area is the
// menu bar alone.
void frmMain::MeasureMenuBarHeight() {
  // Measured only with an empty caption, a visible menu bar and a difference of more than 1;
  // otherwise the last value stays. A height of 11000 with a client height of 10700 gives 300.
  if (Caption().empty() && MenuArchivo.Visible() && ScaleHeight() + 1 < Height())
    MenuBarHeight = static_cast<int32_t>(modMainStart::RoundHalfToEven(Height() - ScaleHeight()));
}
