// The main window's load, its focus events and its activation.
#include <functional>
#include <memory>

#include "core/ConfigAccess.h"
#include "core/ConfigSlotNames.h"
#include "core/Steps.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "core/modManageFiles.h"
#include "mainwindow/frmMain.h"
#include "mainwindow/input/modEnqueueFromExplorerMainWindow.h"
#include "mainwindow/shell/StartPlacement.h"
#include "platform/toolkit/FirstWindow.h"
#include "platform/toolkit/Forms.h"
#include "ui/CoolMenu.h"
#include "ui/frmResources.h"
#include "ui/modEnqueueFromExplorer.h"
#include "ui/modEnqueueFromExplorerWindows.h"
#include "ui/modMultimonitor.h"
#include "ui/modSetIcon.h"
#include "ui/modToFlat.h"
#include "ui/modViewerWaits.h"
#include "viewer/PageWindow.h"
#include "viewer/modViewerState.h"

void frmMain::Form_Load() {
  // The engine works on this window from its first step on.
  viewer::AttachPageWindow(this);
  m_ClosingStepsBegun = 0;  // a kept window closes again after a new load
  const std::function<void()> steps[] = {
      [this] { modToFlat::HideFocusRects(hWnd()); },
      [] { tk::FormOf<frmResources>().SetButtonIcons(); },
      [this] {
        ImageLupa.SetWidth(1);
        ImageLupa.SetHeight(1);
      },
      [] { modMainStart::OpenMode = modMainStart::OpenModes::Nothing; },
      [] { MenuStyler = std::make_shared<CoolMenu>(); },
      // A style that is no 16-bit number leaves the design look.
      [this] {
        if (auto style = modMainStart::Integer16Of(modMainStart::Setting(cfg::kScreenStyleSlot)))
          UpdateCustomizedConf(*style, false);
      },
      [this] { modSetIcon::SetIcon(hWnd(), m_hBigIcon, m_hSmallIcon); },
      [this] { m_bProgramaOculto = false; },
      [this] { SetCaption(kProgramCaption); },
      [this] { PlaceWindowFromSettings(); },
      // The resource window serves its page list as FileList from the moment it exists.
      [] { tk::FormOf<frmResources>(); },
      [this] { ToolbarSliding = m_bPasandoAFullScreen = m_bFullScreen = m_bModoZoom = bListBusy = false; },
      // The main window's procedure first: the picture boxes' procedure passes on to it.
      [this] { mainwindow::HookMainWindow(hWnd()); },
      [this] {
        modEnqueueFromExplorer::HookPictureBoxMouse(pctImageVisible.hWnd(), m_lpPrevWndProcpctImageVisible);
        modEnqueueFromExplorer::HookPictureBoxMouse(ImageVisible.hWnd(), m_lpPrevWndProcImageVisible);
        modEnqueueFromExplorer::HookPictureBoxMouse(ImageLupa.hWnd(), m_lpPrevWndProcImageLupa);
        modEnqueueFromExplorer::HookPictureBoxMouse(pctLupa.hWnd(), m_lpPrevWndProcpctLupa);
      },
      [this] { Button45DoubleClick = false; },
      [this] { PutInputGate(); },
      [this] {
        if (modMainStart::SplashInUse) modEnqueueFromExplorer::StoreActiveWindowHandle(hWnd());
      },
      [this] { ApplyOptionStatesA(); },
      [this] { FillRecentMenu(); },
      [this] { Uploadlanguage(); },
      [this] {
        viewer::MaxControlWidth = GetMaxControlWidth();
        viewer::MaxControlHeight = GetMaxControlHeight();
      },
      [] {
        viewer::ZoomFactor = {1, 1};
      },
      [this] { frmControles.SetLeft(-frmControles.Width()); },
      [this] { bListReleaseDone = true; },
      [this] { FullScreenAtStart(); },
      [this] { ActualizarBookmarks(); },
      [this] { SizePanelFromScreen(); },
      [this] { RestoreMusicStripMode(); },
      [this] { ApplyOptionStatesB(); },
      [this] { EnableStartTimers(); },
      [this] { MenuBarHeight = mainwindow::HalfFrameHeight(Height(), ScaleHeight()); },
  };
  for (const auto& step : steps) core::RunSkipping(step);
}

void frmMain::PlaceWindowFromSettings() {
  const mainwindow::StartPlacement placement = mainwindow::StartWindowPlacement(
      cfg::Flag(cfg::kMaximisedSlot),
      {modMainStart::Setting(cfg::kWindowLeftSlot), modMainStart::Setting(cfg::kWindowTopSlot),
       modMainStart::Setting(cfg::kWindowWidthSlot), modMainStart::Setting(cfg::kWindowHeightSlot)},
      ui::ScreenWidthTwips(), ui::ScreenHeightTwips(), modMultimonitor::KeepInsideDesktop);
  SetWidth(placement.width);
  SetHeight(placement.height);
  SetLeft(placement.left);
  SetTop(placement.top);
  // The rectangle above is the normal one, which a maximised window returns to.
  SetWindowState(placement.maximized ? tk::vbMaximized : tk::vbNormal);
  // The copy started after an import or a reset of the settings.
  if (platform::TakeStartMinimisedRequest()) SetWindowState(tk::vbMinimized);
}

void frmMain::FullScreenAtStart() {
  if (!mainwindow::StartsInFullScreen(cfg::Flag(cfg::kStartInFullScreenSlot), modMainStart::CommandLine,
                                      cfg::Flag(cfg::kResumeLastSlot), modMainStart::Setting(cfg::kLastDocumentSlot),
                                      modManageFiles::PathExists))
    return;
  // The list panel waits out of sight on the right.
  pct_FP.SetLeft(ui::ScreenWidthTwips());
  menuFullScreen_Click();
}

void frmMain::SizePanelFromScreen() {
  const double screenWidth = ui::ScreenWidthTwips();
  pct_FP.SetWidth(screenWidth / 10);
  List_FP.SetLeft(screenWidth / 300);
  pct_FP.SetTop(0);
  List_FP.SetTop(ui::ScreenHeightTwips() * 0.005);
}

void frmMain::RestoreMusicStripMode() {
  switch (mainwindow::MusicStripModeOf(modMainStart::Setting(cfg::kMusicStripSlot))) {
    case mainwindow::MusicStripMode::AutoHide:
      mnuWinampAutohideEvents_Click();
      break;
    case mainwindow::MusicStripMode::Visible:
      mnuWinampVisible_Click();
      break;
    case mainwindow::MusicStripMode::None:
      mnuWinampNone_Click();
      break;
  }
}

// The music-player poll runs whatever the strip's mode.
void frmMain::EnableStartTimers() {
  frmResources& resources = tk::FormOf<frmResources>();
  for (tk::TimerControl* timer :
       {&resources.tmrReWriteCfg, &resources.tmrWinampCaption, &resources.tmrShowTitle, &resources.TimerCursorNull})
    timer->SetEnabled(true);
}

void frmMain::Form_GotFocus() {
  viewer::MainHasFocus = true;
  FocusCmdHaveFocus();
}

void frmMain::Form_LostFocus() {
  viewer::MainHasFocus = false;
}

void frmMain::Form_Activate() {
  RecheckDoublePageOptions();
}
