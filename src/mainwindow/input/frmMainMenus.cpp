// The picture's pop-up menu, the two pop-ups of the page buttons, the menu bar shown and hidden in
// full screen, and the pointer over the toolbar.
#include <utility>

#include "core/ConfigAccess.h"
#include "core/ConfigSlotNames.h"
#include "core/Steps.h"
#include "core/modMainStart.h"
#include "mainwindow/frmMain.h"
#include "mainwindow/input/KeyRules.h"
#include "platform/toolkit/Cursor.h"
#include "platform/toolkit/EventLoop.h"
#include "platform/toolkit/Forms.h"
#include "ui/CoolMenu.h"
#include "ui/frmResources.h"
#include "ui/modViewerWaits.h"
#include "viewer/LayoutGeometry.h"
#include "viewer/modViewerState.h"

namespace {

// The right button chooses items of the pop-up too.
constexpr int kRightButtonChooses = 2;
// The menu style's palette index of the menu background.
constexpr int kMenuBackground = 4;

}  // namespace

// Called to set up the handlers before any key or pop-up item can do its work. Each lambda holds
// this form by pointer. Form_KeyDown sets both its arguments to 0: the caller gets the zeroed key
// code back through the reference, but the shift is zeroed only in the lambda's own copy.
void frmMain::WireKeysAndMenus() {
  KeyDown = [this](int& keyCode, int shift) { Form_KeyDown(keyCode, shift); };
  KeyUp = [this](int& keyCode, int shift) { Form_KeyUp(keyCode, shift); };
  frmControles.MouseMove = [this](int button, int shift, double x, double y) {
    frmControles_MouseMove(button, shift, x, y);
  };
  // The pop-up items forward to the main commands; a disabled item cannot be chosen, so only the
  // previous page, whose item may be stale, asks its main item again.
  const std::pair<tk::Menu*, void (*)(frmMain&)> forwarders[] = {
      {&mnuPopupCopyClipboard, [](frmMain& f) { f.mnuCopiarPortapapeles_Click(); }},
      {&mnuPopUpCopiarPortapapelesASCII, [](frmMain& f) { f.mnuCopiarPortapapelesASCII_Click(); }},
      {&mnuPopupCambiarColorAutomatic, [](frmMain& f) { f.menuCambiarColorAutomatic_Click(); }},
      {&mnuPopupCambiarColor, [](frmMain& f) { f.menuCambiarColor_Click(); }},
      {&mnuPopupFullScreen, [](frmMain& f) { f.PantallaCompleta(!f.m_bFullScreen); }},
      {&mnuPopupMostrarBarra, [](frmMain& f) { f.mnuMostrarBarra_Click(); }},
      {&mnuPopupAutoOcultarBarra, [](frmMain& f) { f.mnuAutoOcultarBarra_Click(); }},
      {&mnuPopupAutoOcultarBarraSoloFullScreen, [](frmMain& f) { f.mnuAutoOcultarBarraSoloFullScreen_Click(); }},
      {&mnuPopupVerLista, [](frmMain& f) { f.menuVerLista_Click(); }},
      {&MnuPopupVerAmbos, [](frmMain& f) { f.menuVerAmbos_Click(); }},
      {&MnuPopupVerAncho, [](frmMain& f) { f.MenuVerAncho_Click(); }},
      {&MnuPopupVerAlto, [](frmMain& f) { f.MenuVerAlto_Click(); }},
      {&MnuPopupVerSAlto, [](frmMain& f) { f.MenuVerSalto_Click(); }},
      {&MnuPopupVista100, [](frmMain& f) { f.MenuVista100_Click(); }},
      {&mnuPopupAumentar, [](frmMain& f) { f.MenuAumentar_Click(); }},
      {&mnuPopupReducir, [](frmMain& f) { f.MenuReducir_Click(); }},
      {&mnuPopupRotateAll, [](frmMain& f) { f.menuGirarTodasiHorario_Click(); }},
      {&mnuPopupRotateAllCounter, [](frmMain& f) { f.menuGirarTodasAntiHorario_Click(); }},
      {&MnuPopupSiguiente, [](frmMain& f) { f.MenuSiguiente_Click(); }},
      {&MnuPopupAnterior, [](frmMain& f) { f.PreviousPageByReader(); }},
      {&MnuPopupSiguienteCb, [](frmMain& f) { f.mnuNextCBFile_Click(); }},
      {&MnuPopupAnteriorCb, [](frmMain& f) { f.mnuPrevCBFile_Click(); }},
      {&mnupopupnextcb, [](frmMain& f) { f.mnuNextCBFile_Click(); }},
      {&mnupopupprevcb, [](frmMain& f) { f.mnuPrevCBFile_Click(); }},
  };
  // The table is local and gone once this method returns, so each handler keeps its own copy of
  // the function pointer and refers to nothing in the table.
  for (const auto& [item, run] : forwarders) item->Click = [this, run = run] { run(*this); };
}

// The states are copied afresh at each opening, so a main item that changes later does not show in
// the pop-up until it is opened again.
void frmMain::MostrarMenuPopup() {
  // Each pop-up item takes its main item's enabled state, its check mark, or both.
  struct Mirror {
    tk::Menu* popup;
    const tk::Menu* main;
    // Which properties to copy; false leaves that property of the pop-up item as it stands, it
    // does not clear it.
    bool enabled, checked;
  };
  const Mirror mirrors[] = {
      {&mnuPopupCopyClipboard, &mnuCopiarPortapapeles, true, false},
      {&MnuPopupAnterior, &MenuAnterior, true, false},
      {&MnuPopupSiguiente, &MenuSiguiente, true, false},
      {&mnuPopupAumentar, &MenuAumentar, true, false},
      {&mnuPopupReducir, &MenuReducir, true, false},
      {&MnuPopupVerAncho, &MenuVerAncho, true, true},
      {&MnuPopupVerAlto, &MenuVerAlto, true, true},
      {&MnuPopupVerSAlto, &MenuVerSalto, true, true},
      {&MnuPopupVista100, &MenuVista100, true, true},
      {&MnuPopupVerAmbos, &menuVerAmbos, true, true},
      {&mnuPopupFullScreen, &MenuFullScreen, true, true},
      {&mnuPopupMostrarBarra, &mnuMostrarBarra, false, true},
      {&mnuPopupAutoOcultarBarra, &mnuAutoOcultarBarra, false, true},
      {&mnuPopupAutoOcultarBarraSoloFullScreen, &mnuAutoOcultarBarraSoloFullScreen, false, true},
  };
  for (const Mirror& mirror : mirrors) {
    if (mirror.enabled) mirror.popup->SetEnabled(mirror.main->Enabled());
    if (mirror.checked) mirror.popup->SetChecked(mirror.main->Checked());
  }
  // Full screen overrides the main item: with menuVerLista checked and m_bFullScreen true, the
  // pop-up item is both disabled and unticked.
  mnuPopupVerLista.SetEnabled(!m_bFullScreen);
  mnuPopupVerLista.SetChecked(menuVerLista.Checked() && !m_bFullScreen);
  // The two comic steps disappear when their main items are disabled, where the rows of the table
  // above are only greyed.
  MnuPopupSiguienteCb.SetVisible(mnuNextCBFile.Enabled());
  MnuPopupAnteriorCb.SetVisible(mnuPrevCBFile.Enabled());

  // Comes last, because the items must hold their new states before the menu is on screen.
  ShowStyledPopup(mnupopup);
}

void frmMain::ShowStyledPopup(tk::Menu& holder, double x, double y) {
  // Without a styler, or with style type 0, the holder's visibility and colours need no
  // preparation.
  if (MenuStyler == nullptr || MenuStyler->m_iType == 0) {
    PopupMenu(holder, kRightButtonChooses, x, y);
    return;
  }
  // A styled pop-up is painted while its holder is in the bar; a hidden holder goes again
  // afterwards, whatever the chosen command did, and a sub-menu of the bar stays.
  const bool wasVisible = holder.Visible();
  holder.SetVisible(true);
  core::RunSkipping([this, &holder, x, y] {
    MenuStyler->Establecer_Color_Menu(*this, MenuStyler->GetSysColor2(kMenuBackground), true);
    PopupMenu(holder, kRightButtonChooses, x, y);
  });
  holder.SetVisible(wasVisible);
}

// Switches the bar with the picture hidden, in separate steps, so that the height is measured and
// the picture comes back after the menus have changed. The flag m_bMostrandoMenu spans all of
// them, including the DoEvents near the end, where a lone Alt may arrive and is turned away by the
// first test.
void frmMain::MostrarMenuPrincipal(bool hide) {
  // A lone Alt does not run inside a switch that is still going on; the pointer's requests do.
  if (m_bMostrandoMenu && MenuBarByAlt) return;
  m_bMostrandoMenu = true;
  core::RunSkipping([this] {
    pctImageVisible.Refresh();
    pctImageVisible.SetVisible(false);
  });
  core::RunSkipping([this, hide] {
    // Only showing with a style other than 0 goes this way; a setting that gives no number counts
    // as style 0. The return leaves just this step: the measuring and the picture's return below
    // still run.
    if (!hide && !cfg::Is(cfg::kScreenStyleSlot, 0)) {
      SetMenuStyle(modMainStart::Integer16Of(modMainStart::Setting(cfg::kScreenStyleSlot)).value_or(0));
      return;
    }
    frmResources& resources = tk::FormOf<frmResources>();
    // Reached when hiding under any style, or when showing style 0: the styler goes to type 0
    // before the menus change visibility.
    if (MenuStyler != nullptr)
      MenuStyler->SetMenuType(0, *this, resources.GetLblFont(0), resources.GetpctIcon(0), BackColor(), true);
    for (tk::Menu* menu : {&MenuInfo, &MenuArchivo, &MenuVer, &MenuAcciones, &MenuConfig}) menu->SetVisible(!hide);
    // While disabled, this item keeps the visibility it had, whichever way the bar goes.
    if (mnuNewVersion.Enabled()) mnuNewVersion.SetVisible(!hide);
  });
  core::RunSkipping([this] { MeasureMenuBarHeight(); });
  core::RunSkipping([this] {
    pctImageVisible.SetVisible(true);
    tk::DoEvents();
  });
  m_bMostrandoMenu = false;
  // Form_KeyUp clears MenuBarByAlt only after this call returns, so it still tells a lone Alt from
  // the pointer here. The menu is opened after the switch is marked as over, and only if the bar
  // did come up.
  if (MenuBarByAlt && MenuArchivo.Visible()) core::RunSkipping([this] { OpenMenu(MenuArchivo); });
}

void frmMain::LeaveMagnifierOnMove(int Button) {
  LetGoLupaWithoutButton(Button);
  ResetLupa();
}

// Runs on every pointer move over the toolbar, so each step tests the current state first and does
// little when nothing has changed.
void frmMain::frmControles_MouseMove(int Button, int /*Shift*/, double X, double Y) {
  LeaveMagnifierOnMove(Button);
  // The page list's edge left its sizing pointer.
  if (MousePointer() == tk::vbSizeWE) {
    SetMousePointer(tk::vbArrow);
    bResizingFP = false;
    // ScrollScale[0] is the vertical direction and ScrollScale[1] the horizontal; above 0 means
    // the page scrolls that way, so a bar is shown only where it has something to scroll.
    if (viewer::ScrollScale[0] > 0) VScroll1.SetVisible(true);
  }
  if (!ToolbarShownByHover) {
    // Set before the call, so that further moves, even one handled while the toolbar is coming
    // out, do not start it again as long as the flag stays set.
    ToolbarShownByHover = true;
    SacarfrmControles();
  }
  const std::string& side = modMainStart::Setting(cfg::kToolbarSideSlot);
  if (m_bFullScreen) {
    // MenuArchivo stands for the whole bar, since MostrarMenuPrincipal shows and hides it together
    // with the other main menus.
    switch (mainwindow::MenuBarHoverAction({side, X, Y, CmdReduceMargin.Left(), CmdReduceMargin.Width(), MenuBarHeight,
                                            static_cast<double>(ui::ScreenHeightTwips()), MenuArchivo.Visible()})) {
      case mainwindow::MenuBarHover::Show:
        // The argument means hide, so false brings the bar up.
        MostrarMenuPrincipal(false);
        break;
      case mainwindow::MenuBarHover::Hide:
        MostrarMenuPrincipal(true);
        break;
      case mainwindow::MenuBarHover::Nothing:
        break;
    }
  }
  const bool right = cfg::IsChoice(side, viewer::kSideRight);
  // With the toolbar on another side the scroll bars and the music strip are left as they are.
  if (!right && !cfg::IsChoice(side, viewer::kSideBottom)) return;
  if (viewer::ScrollScale[0] > 0) VScroll1.SetVisible(true);
  if (viewer::ScrollScale[1] > 0) {
    // The strip makes room before the horizontal bar appears. On the right side, a height of 9000,
    // a strip of 300 and a bar of 250 put its top at 8450, leaving the lowest 250 free; at the
    // bottom, a toolbar starting at 8400 puts it at 8100, resting on the toolbar.
    pctWinamp.SetTop(right ? ScaleHeight() - pctWinamp.Height() - HScroll1.Height()
                           : frmControles.Top() - pctWinamp.Height());
    HScroll1.SetVisible(true);
  }
}
