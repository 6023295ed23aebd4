// Full screen: the switch in and out, the start-in-full-screen and all-monitors options, and the
// window's always-on-top option beside them.
#include "core/ConfigAccess.h"
#include "core/ConfigSlotNames.h"
#include "core/Steps.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "language/CLanguage.h"
#include "mainwindow/WindowSteps.h"
#include "mainwindow/frmMain.h"
#include "platform/toolkit/Dialogs.h"
#include "platform/toolkit/EventLoop.h"
#include "platform/toolkit/Forms.h"
#include "ui/frmResources.h"
#include "ui/modMultimonitor.h"
#include "viewer/LayoutGeometry.h"
#include "viewer/modViewerState.h"

namespace {

// Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
double Whole(double twips) {
  return modMainStart::RoundHalfToEven(twips);
}

}  // namespace

void frmMain::WireFullScreenMenu() {
  MenuFullScreen.Click = [this] { menuFullScreen_Click(); };
  mnuInitFullScreen.Click = [this] { mnuInitFullScreen_Click(); };
  MenuFullScreenMultiMonitor.Click = [this] { MenuFullScreenMultiMonitor_Click(); };
  mnuSiempreEncima.Click = [this] { mnuSiempreEncima_Click(); };
}

void frmMain::menuFullScreen_Click() {
  PantallaCompleta(!m_bFullScreen);
}

// Each step is a lambda of its own, so a return inside one leaves that step only and the following
// ones still run. The mode flag and ToolbarFixed come first because the enter steps and the
// closing layout read them.
void frmMain::PantallaCompleta(bool bOn) {
  using core::RunSkipping;
  RunSkipping([this, bOn] { m_bFullScreen = bOn; });
  RunSkipping([this] { modMainStart::ToolbarFixed = ComputeToolbarFixed(); });
  RunSkipping([this, bOn] { MenuFullScreen.SetChecked(bOn); });
  // While this is set, RunLayoutPass does nothing but measure the menu bar, so the many size
  // changes below cause no layout of half-switched controls. FinishFullScreenSwitch must clear it,
  // or the page would not be laid out again.
  RunSkipping([this] { m_bPasandoAFullScreen = true; });
  RunSkipping([this] {
    // The layout pass at the end of the switch gives the viewport its real size back.
    pctImageVisible.SetWidth(1);
    pctImageVisible.SetHeight(1);
  });
  if (bOn)
    EnterFullScreenSteps();
  else
    LeaveFullScreenSteps();
  FinishFullScreenSwitch(bOn);
}

void frmMain::EnterFullScreenSteps() {
  using core::RunSkipping;
  // Read before the window is set to normal further down; after that it would be false every time.
  // LeaveFullScreenSteps uses it to maximise the window again.
  RunSkipping([this] { WasMaximized = WindowState() != tk::vbNormal; });
  // A hiding toolbar on the right or at the bottom waits outside the window before it grows, or
  // it would show at its old place on the larger window.
  RunSkipping([this] {
    if (modMainStart::ToolbarFixed) return;
    const int side = viewer::ToolbarSideOf(modMainStart::Setting(cfg::kToolbarSideSlot));
    if (side == viewer::kSideRight) frmControles.SetLeft(ScaleWidth());
    if (side == viewer::kSideBottom) frmControles.SetTop(ScaleHeight());
  });
  RunSkipping([this] {
    // ShowLaidOutPage does not bring the bars back while m_bFullScreen is set, so they stay hidden
    // for the whole of full screen even when the page scrolls.
    VScroll1.SetVisible(false);
    VScroll1.SetEnabled(false);
    HScroll1.SetVisible(false);
    HScroll1.SetEnabled(false);
  });
  RunSkipping([this] { SetWindowState(tk::vbNormal); });
  RunSkipping([this] { AjustarPosicionPctWinamp(); });
  // Saved after the change to the normal state, so it holds the window's own rectangle and not the
  // maximised one. LeaveFullScreenSteps puts it back.
  RunSkipping([this] { m_SavedWindowRect = {Whole(Left()), Whole(Top()), Whole(Width()), Whole(Height())}; });
  RunSkipping([this] {
    pct_FP.SetVisible(false);
    // The layout input reads this flag and not the control, so the two change together. The tick
    // of menuVerLista is left alone, and from it the panel is restored on leaving.
    pct_FPVisible = false;
  });
  // Declared outside the steps because one fills it and a later one passes it to SetFullScreen.
  WindowRect area{};
  RunSkipping([this, &area] {
    int32_t left = 0, top = 0, width = 0, height = 0;
    // The window's left and top corner tells which monitor is meant, and the flag asks for the
    // area of all monitors. The last four arguments receive the result.
    modMultimonitor::GetMonitorArea(static_cast<int32_t>(Whole(Left())), static_cast<int32_t>(Whole(Top())),
                                    cfg::Flag(cfg::kAllMonitorsSlot), left, top, width, height);
    area = {static_cast<double>(left), static_cast<double>(top), static_cast<double>(width),
            static_cast<double>(height)};
    PlaceWindow(area);
  });
  RunSkipping([this] { menuVerLista.SetEnabled(false); });
  RunSkipping([this] { LightButton(cmdFullScreen, true); });
  RunSkipping([this] {
    if (modMainStart::DocumentOpen()) SetFullScreenNumeroImagen(false);
  });
  RunSkipping([this] {
    // The box takes the size of its label, and the label then moves to the box's corner and fills
    // it. This comes before the overlay is placed, since LayoutInputNow reads the size of the box.
    pctNumeroImagen.SetWidth(lblNumeroImagen.Width());
    pctNumeroImagen.SetHeight(lblNumeroImagen.Height());
    lblNumeroImagen.SetLeft(0);
    lblNumeroImagen.SetTop(0);
    pctNumeroImagen.Refresh();
  });
  RunSkipping([this] {
    // "0" leaves the number hidden and other values show it; "2" shows it and also starts the
    // timer that hides it.
    const std::string& shown = modMainStart::Setting(cfg::kPageNumberSlot);
    if (shown != "0") pctNumeroImagen.SetVisible(true);
    if (shown == "2") tk::FormOf<frmResources>().timerAutoHidePagFullSc.SetEnabled(true);
  });
  RunSkipping([this] { PlacePageNumberOverlay(); });
  // MeasureMenuBarHeight measures only while the caption is empty.
  RunSkipping([this] { SetCaption(""); });
  RunSkipping([this, &area] { SetFullScreen(area.left, area.top, area.width, area.height); });
  RunSkipping([this] { MostrarMenuPrincipal(true); });
}

void frmMain::LeaveFullScreenSteps() {
  using core::RunSkipping;
  RunSkipping([this] { MostrarMenuPrincipal(false); });
  RunSkipping([this] { LightButton(cmdFullScreen, false); });
  RunSkipping([this] {
    pctLoading.SetVisible(false);
    pctNumeroImagen.SetVisible(false);
  });
  RunSkipping([this] {
    // The scale comes from the last layout pass. Zero or less means the page fits the width and
    // needs no bar.
    if (viewer::ScrollScale[1] <= 0) return;
    HScroll1.SetVisible(true);
    HScroll1.SetEnabled(true);
  });
  RunSkipping([this] { AjustarPosicionPctWinamp(); });
  RunSkipping([this] {
    if (modMainStart::DocumentOpen())
      SetFrmMainCaption(PageNameCaption, false, modMainStart::CurrentPage[0], modMainStart::CurrentPage[1]);
    else
      SetCaption(kProgramCaption);
  });
  RunSkipping([this] {
    SetBorderStyle(tk::vbSizable);
    EndFullScreen();
  });
  // Placed after the border is back and full screen has ended, because the saved rectangle was
  // taken from the window in that form.
  RunSkipping([this] { PlaceWindow(m_SavedWindowRect); });
  RunSkipping([this] {
    if (!modMainStart::DocumentOpen()) return;
    if (viewer::ScrollScale[0] > 0) {
      VScroll1.SetVisible(true);
      VScroll1.SetEnabled(true);
    }
    if (menuVerLista.Checked()) {
      pct_FP.SetVisible(true);
      pct_FPVisible = true;
    }
  });
  RunSkipping([this] { menuVerLista.SetEnabled(true); });
  RunSkipping([this] {
    // Maximised only after the saved rectangle is in place, so that this rectangle is the one the
    // window returns to when it is restored.
    if (WasMaximized) SetWindowState(tk::vbMaximized);
  });
}

// Height first: the order in which the window takes its new rectangle.
void frmMain::PlaceWindow(const WindowRect& r) {
  SetHeight(r.height);
  SetWidth(r.width);
  SetTop(r.top);
  SetLeft(r.left);
}

// Events run once the window has its rectangle, then one layout; the toolbar that hides only in
// full screen slides last.
void frmMain::FinishFullScreenSwitch(bool bOn) {
  using core::RunSkipping;
  // Cleared before events run and before Form_Resize, since a layout pass would otherwise skip the
  // placing of the controls.
  m_bPasandoAFullScreen = false;
  RunSkipping([] { tk::DoEvents(); });
  RunSkipping([this] { Form_Resize(); });
  RunSkipping([this, bOn] {
    if (bOn && !cfg::Is(cfg::kPageNumberSlot, 0) && modMainStart::DocumentOpen()) pctNumeroImagen.SetVisible(true);
  });
  if (!mnuAutoOcultarBarraSoloFullScreen.Checked()) return;
  RunSkipping([this] { SlideToolbarForMode(false); });
  // Placed again after the toolbar has slid.
  RunSkipping([this] { PlacePageNumberOverlay(); });
}

void frmMain::mnuInitFullScreen_Click() {
  mainwindow::ToggleStored(mnuInitFullScreen, cfg::kStartInFullScreenSlot);
}

// The option stays on with one monitor, after the warning: a second monitor may come.
void frmMain::MenuFullScreenMultiMonitor_Click() {
  const bool all = mainwindow::ToggleStored(MenuFullScreenMultiMonitor, cfg::kAllMonitorsSlot);
  if (all && modMultimonitor::GetMonitorCount() <= 1) {
    modMainStart::ShowGuardedBox(AppLanguage.GetString("FRMMSGBOX_FULLSCREENMULTIMONITOR"), tk::vbExclamation,
                                 AppLanguage.GetString("ERROR"));
    return;
  }
  if (!modMainStart::DocumentOpen() || !m_bFullScreen) return;
  // Full screen is left and entered again so that the new area is asked for. Entering twice
  // without leaving would save the full-screen rectangle as the window's own and lose the real
  // one.
  PantallaCompleta(false);
  PantallaCompleta(true);
}

// Never stored: every run starts with it off.
void frmMain::mnuSiempreEncima_Click() {
  mnuSiempreEncima.SetChecked(!mnuSiempreEncima.Checked());
  core::RunSkipping([this] { SetTopmost(mnuSiempreEncima.Checked()); });
}
