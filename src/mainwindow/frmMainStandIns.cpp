// Routines of the main window whose own work belongs to parts of the program still to come.
// Each does the least that keeps the window working; its real body replaces it here.
#include <cmath>

#include "core/modEnqueueFromExplorer.h"
#include "core/modEnqueueFromExplorerWindows.h"
#include "core/modMainStart.h"
#include "mainwindow/WindowSteps.h"
#include "mainwindow/frmMain.h"
#include "platform/toolkit/EventLoop.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/Units.h"
#include "ui/CoolMenu.h"
#include "ui/frmResources.h"
#include "viewer/modViewerState.h"

// Closing the main window gives up the receiver role and the window procedures and ends the
// program; nothing is saved yet.
void frmMain::Form_Unload(int& /*Cancel*/) {
  if (!m_ExitAfterImportCfg) modEnqueueFromExplorer::ClearActiveWindowHandle(hWnd());
  modEnqueueFromExplorer::UnhookMainWindow(hWnd());
  modEnqueueFromExplorer::UnhookWindow(pctImageVisible.hWnd(), m_lpPrevWndProcpctImageVisible);
  modEnqueueFromExplorer::UnhookWindow(ImageVisible.hWnd(), m_lpPrevWndProcImageVisible);
  modEnqueueFromExplorer::UnhookWindow(ImageLupa.hWnd(), m_lpPrevWndProcImageLupa);
  modEnqueueFromExplorer::UnhookWindow(pctLupa.hWnd(), m_lpPrevWndProcpctLupa);
  tk::EndProgram(0);
}

// The screen style: only the menus take it; the rest of the window keeps its design look.
void frmMain::UpdateCustomizedConf(int16_t NewType, bool /*ChangeBackColour*/) {
  if (MenuStyler == nullptr) return;
  frmResources& resources = tk::FormOf<frmResources>();
  const auto back = modMainStart::WholeNumberOf(mainwindow::Setting(22));
  MenuStyler->SetMenuType(NewType, *this, resources.GetLblFont(NewType), resources.GetpctIcon(NewType),
                          static_cast<uint32_t>(back.value_or(0)), true);
}

// Full screen is not switched yet.
void frmMain::menuFullScreen_Click() {}

void frmMain::ActualizarBookmarks() {}

// The music strip stays hidden in every mode.
void frmMain::mnuWinampAutohideEvents_Click() {}
void frmMain::mnuWinampVisible_Click() {}
void frmMain::mnuWinampNone_Click() {}
void frmMain::AjustarPosicionPctWinamp() {}

// The page-list panel is never shown yet.
void frmMain::ColocarPanelFP() {}

// The picture goes to the bars' positions at once, as while InstantScroll is set.
void frmMain::VScroll1_Scroll() {
  ImageVisible.SetTop(modMainStart::RoundHalfToEven(-VScroll1.Value() * viewer::ScrollScale[0]));
}

void frmMain::HScroll1_Scroll() {
  ImageVisible.SetLeft(modMainStart::RoundHalfToEven(-HScroll1.Value() * viewer::ScrollScale[1]));
}

// The largest extent the toolkit gives a control, which is what a probe finds.
int32_t frmMain::GetMaxControlWidth() {
  return static_cast<int32_t>(tk::kMaxExtentTwips);
}

int32_t frmMain::GetMaxControlHeight() {
  return static_cast<int32_t>(tk::kMaxExtentTwips);
}

// The mouse dispatchers, page turns, zoom steps and the slideshow switch do nothing yet.
void frmMain::pctImageVisible_MouseDown(int /*Button*/, int /*Shift*/, double /*X*/, double /*Y*/) {}
void frmMain::ImageVisible_MouseDown(int /*Button*/, int /*Shift*/, double /*X*/, double /*Y*/) {}
void frmMain::ImageLupa_MouseDown(int /*Button*/, int /*Shift*/, double /*X*/, double /*Y*/) {}
void frmMain::pctLupa_MouseDown(int /*Button*/, int /*Shift*/, double /*X*/, double /*Y*/) {}
void frmMain::pctImageVisible_DblClick() {}
void frmMain::ImageVisible_DblClick() {}
void frmMain::ImageLupa_DblClick() {}
void frmMain::pctLupa_DblClick() {}
void frmMain::MenuSiguiente_Click() {}
void frmMain::MenuAnterior_Click() {}
void frmMain::MenuAumentar_Click() {}
void frmMain::MenuReducir_Click() {}
void frmMain::menuAutoShow_Click() {}
