// The toolbar's side, the big buttons (which also grow the page list) and the three modes: always
// shown, hiding itself, hiding itself only in full screen.
#include <string>

#include "core/ConfigAccess.h"
#include "core/ConfigSlotNames.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "mainwindow/commands/PageListRules.h"
#include "mainwindow/display/ToolbarRules.h"
#include "mainwindow/frmMain.h"
#include "platform/toolkit/Forms.h"
#include "ui/ToolbarLayout.h"
#include "ui/frmResources.h"

ui::ToolbarParts frmMain::Toolbar() {
  return ui::ToolbarPartsOf(*this);
}

// Wire hands each item its index in the control array, and that index travels unchanged to
// ColocarBarra as the side number.
void frmMain::WireToolbarMenus() {
  mnuBarraPos.Wire([this](tk::Menu& item, int index) { item.Click = [this, index] { mnuBarraPos_Click(index); }; });
  mnuPopupBarraPos.Wire(
      [this](tk::Menu& item, int index) { item.Click = [this, index] { mnuPopupBarraPos_Click(index); }; });
  mnuMostrarBarra.Click = [this] { mnuMostrarBarra_Click(); };
  mnuAutoOcultarBarra.Click = [this] { mnuAutoOcultarBarra_Click(); };
  mnuAutoOcultarBarraSoloFullScreen.Click = [this] { mnuAutoOcultarBarraSoloFullScreen_Click(); };
  mnuBarraAumentar.Click = [this] { mnuBarraAumentar_Click(); };
  mnuBarraAumentar2.Click = [this] { mnuBarraAumentar2_Click(); };
  mnuPopUpBarraAumentar.Click = [this] { mnuPopUpBarraAumentar_Click(); };
  menuListFPBarraAumentar.Click = [this] { menuListFPBarraAumentar_Click(); };
}

void frmMain::mnuBarraPos_Click(int Index) {
  // The menu index is compared directly with the side constants, so the items must stay in the
  // order of those values. Any other index is ignored.
  switch (Index) {
    case viewer::kSideLeft:
      ColocarBarraIzquierda();
      break;
    case viewer::kSideRight:
      ColocarBarraDerecha();
      break;
    case viewer::kSideTop:
      ColocarBarraArriba();
      break;
    case viewer::kSideBottom:
      ColocarBarraAbajo();
      break;
    default:
      break;
  }
}

// The pop-up's items reach the same side procedures.
void frmMain::mnuPopupBarraPos_Click(int Index) {
  mnuBarraPos_Click(Index);
}

void frmMain::ColocarBarraIzquierda() {
  ColocarBarra(viewer::kSideLeft);
}

void frmMain::ColocarBarraDerecha() {
  ColocarBarra(viewer::kSideRight);
}

void frmMain::ColocarBarraArriba() {
  ColocarBarra(viewer::kSideTop);
}

void frmMain::ColocarBarraAbajo() {
  ColocarBarra(viewer::kSideBottom);
}

// The side chosen again is stored and laid out again all the same.
void frmMain::ColocarBarra(int side) {
  // Both menus are ticked in the same pass so that they cannot disagree. For example, side 2 ticks
  // item 2 in each, clears items 0, 1 and 3, and stores "2" below.
  for (int i = 0; i < 4; ++i) {
    mnuBarraPos[i].SetChecked(i == side);
    mnuPopupBarraPos[i].SetChecked(i == side);
  }
  // Stored before anything moves, because ToolbarSlideFrame and MoveToolbarTo read the side from
  // this slot. Stored later, the slide below would still work with the old side.
  modMainStart::AppConfig.ChangeSetting(cfg::kToolbarSideSlot, std::to_string(side));
  ui::LayoutToolbar(Toolbar());
  PlacePageNumberOverlay();
  // A toolbar that hides itself has to be put away again at its new side. The slide stops early if
  // the pointer is at the toolbar.
  if (!modMainStart::ToolbarFixed) MeterfrmControles();
}

// The new state comes from this item alone and is copied to all four, so the other three handlers
// can simply call this one.
void frmMain::mnuBarraAumentar_Click() {
  const bool on = !mnuBarraAumentar.Checked();
  for (tk::Menu* item : {&mnuBarraAumentar, &mnuBarraAumentar2, &mnuPopUpBarraAumentar, &menuListFPBarraAumentar})
    item->SetChecked(on);
  cfg::SetFlag(cfg::kBigButtonsSlot, on);
  tk::FormOf<frmResources>().tmrReWriteCfg_Timer();

  tk::FontSpec font = List_FP.Font();
  font.Size = mainwindow::BigButtonsListFontSize(on, font.Size);
  List_FP.SetFont(font);
  // A hidden panel keeps its width, although the list's font has already changed.
  if (pct_FPVisible) {
    // An empty result leaves the panel as it is. Otherwise its right edge stays on the window's:
    // with a scale width of 12000 and a new width of 3000, the left becomes 9000.
    if (const auto width = mainwindow::BigButtonsPanelWidth(on, pct_FP.Width(), ScaleWidth())) {
      pct_FP.SetWidth(*width);
      pct_FP.SetLeft(ScaleWidth() - pct_FP.Width());
      List_FP.SetWidth(mainwindow::PanelListWidth(pct_FP.Width(), List_FP.Left()));
    }
  }
  ui::ScaleToolbarButtons(Toolbar());
}

void frmMain::mnuBarraAumentar2_Click() {
  mnuBarraAumentar_Click();
}

void frmMain::mnuPopUpBarraAumentar_Click() {
  mnuBarraAumentar_Click();
}

void frmMain::menuListFPBarraAumentar_Click() {
  mnuBarraAumentar_Click();
}

bool frmMain::ComputeToolbarFixed() const {
  return mainwindow::IsToolbarFixed(mnuAutoOcultarBarra.Checked(), mnuAutoOcultarBarraSoloFullScreen.Checked(),
                                    m_bFullScreen);
}

void frmMain::mnuMostrarBarra_Click() {
  ChooseToolbarMode(mnuMostrarBarra);
}

void frmMain::mnuAutoOcultarBarra_Click() {
  ChooseToolbarMode(mnuAutoOcultarBarra);
}

void frmMain::mnuAutoOcultarBarraSoloFullScreen_Click() {
  ChooseToolbarMode(mnuAutoOcultarBarraSoloFullScreen);
}

// The mode already chosen changes nothing and stores nothing.
void frmMain::ChooseToolbarMode(tk::Menu& item) {
  if (item.Checked()) return;
  // Items are compared by address, so the argument must be one of these three; with another item,
  // all the ticks would be cleared.
  for (tk::Menu* mode : {&mnuMostrarBarra, &mnuAutoOcultarBarra, &mnuAutoOcultarBarraSoloFullScreen})
    mode->SetChecked(mode == &item);
  SetModoBarra();
}

void frmMain::SetModoBarra() {
  // Kept because the next line overwrites it. A switch between two modes that both leave the
  // toolbar fixed stores the new mode but moves nothing.
  const bool wasFixed = modMainStart::ToolbarFixed;
  modMainStart::ToolbarFixed = ComputeToolbarFixed();
  const char* mode = mnuAutoOcultarBarra.Checked() ? "1" : mnuAutoOcultarBarraSoloFullScreen.Checked() ? "2" : "0";
  if (modMainStart::ToolbarFixed != wasFixed) {
    SlideToolbarForMode(true);
    PlacePageNumberOverlay();
  }
  modMainStart::AppConfig.ChangeSetting(cfg::kToolbarAutoHideSlot, mode);
}

// ToolbarFixed must already hold the new value, since both slides test it. A toolbar becoming
// fixed is resized first and then slid in at its new size; one that starts hiding slides out first
// and is resized afterwards.
void frmMain::SlideToolbarForMode(bool relayout) {
  if (modMainStart::ToolbarFixed) {
    ui::ResizeToolbarFrame(Toolbar(), true, relayout);
    SacarfrmControles();
  } else {
    MeterfrmControles();
    ui::ResizeToolbarFrame(Toolbar(), true, relayout);
  }
}
