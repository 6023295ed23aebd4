// The fit and zoom commands of the Zoom menu, the options that change how fitting works, and the
// zoom step that keeps the page point under the pointer.
#include <optional>
#include <utility>

#include "core/ConfigSlotNames.h"
#include "core/Steps.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "dialogs/frmZoomMas.h"
#include "language/CLanguage.h"
#include "mainwindow/display/PointZoom.h"
#include "mainwindow/frmMain.h"
#include "platform/toolkit/Cursor.h"
#include "platform/toolkit/Dialogs.h"
#include "platform/toolkit/EventLoop.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/Units.h"
#include "ui/frmResources.h"
#include "viewer/ZoomGeometry.h"
#include "viewer/modShowPage.h"
#include "viewer/modViewMode.h"
#include "viewer/modViewerState.h"

namespace {

// The layout's busy flag (and, for the step at the pointer, instant scrolling) cleared on every
// way out, so a failed step never leaves the view commands refused for good.
class ViewChangeFlags {
 public:
  explicit ViewChangeFlags(bool instantScroll) : instantScroll_(instantScroll) {
    if (instantScroll_) modMainStart::InstantScroll = true;
  }
  ~ViewChangeFlags() {
    viewer::ZoomBusy = false;
    if (instantScroll_) modMainStart::InstantScroll = false;
  }
  ViewChangeFlags(const ViewChangeFlags&) = delete;
  ViewChangeFlags& operator=(const ViewChangeFlags&) = delete;

 private:
  bool instantScroll_;
};

void ApplyViewModeSkipping(int32_t command) {
  core::RunSkipping([command] { viewer::ApplyViewMode(command); });
}

void StoreSwitch(int slot, const tk::Menu& item) {
  modMainStart::AppConfig.ChangeSetting(slot, item.Checked() ? "1" : "0");
}

}  // namespace

void frmMain::WireZoomMenu() {
  const std::pair<tk::Menu*, void (*)(frmMain&)> handlers[] = {
      {&menuVerAmbos, [](frmMain& f) { f.menuVerAmbos_Click(); }},
      {&MenuVerAncho, [](frmMain& f) { f.MenuVerAncho_Click(); }},
      {&MenuVerAlto, [](frmMain& f) { f.MenuVerAlto_Click(); }},
      {&MenuVerSalto, [](frmMain& f) { f.MenuVerSalto_Click(); }},
      {&MenuVista100, [](frmMain& f) { f.MenuVista100_Click(); }},
      {&MenuAumentar, [](frmMain& f) { f.MenuAumentar_Click(); }},
      {&MenuReducir, [](frmMain& f) { f.MenuReducir_Click(); }},
      {&menuPermitirDeformarAlAjustar, [](frmMain& f) { f.menuPermitirDeformarAlAjustar_Click(); }},
      {&menuPermitirAmpliarAlAjustar, [](frmMain& f) { f.menuPermitirAmpliarAlAjustar_Click(); }},
      {&menuHCentrarZoom, [](frmMain& f) { f.menuHCentrarZoom_Click(); }},
      {&menuVCentrarZoom, [](frmMain& f) { f.menuVCentrarZoom_Click(); }},
  };
  for (const auto& [item, run] : handlers) item->Click = [this, run = run] { run(*this); };
}

void frmMain::menuVerAmbos_Click() {
  RunViewCommand(viewer::kFitPage, "1");
}

void frmMain::MenuVerAncho_Click() {
  RunViewCommand(viewer::kFitWidth, "0");
}

void frmMain::MenuVerAlto_Click() {
  RunViewCommand(viewer::kFitHeight, "2");
}

void frmMain::MenuVerSalto_Click() {
  RunViewCommand(viewer::kLineJumpFit, "4");
}

void frmMain::MenuVista100_Click() {
  RunViewCommand(viewer::kActualSize, "3");
}

void frmMain::MenuAumentar_Click() {
  RunViewCommand(viewer::kZoomIn, nullptr);
}

void frmMain::MenuReducir_Click() {
  RunViewCommand(viewer::kZoomOut, nullptr);
}

// A refused layout (another one is running) still shows the picture and clears the flag.
void frmMain::RunViewCommand(int32_t command, const char* storedFit) {
  const ViewChangeFlags flags(false);
  ApplyViewModeSkipping(command);
  FinishViewChange();
  // Image folders and videos open in the fit in force; only archives and PDF remember theirs.
  const modMainStart::OpenModes mode = modMainStart::OpenMode;
  if (storedFit != nullptr && (mode == modMainStart::OpenModes::Archive || mode == modMainStart::OpenModes::Pdf))
    modMainStart::AppConfig.ChangeSetting(cfg::kDefaultViewSlot, storedFit);
}

// The events dispatched here may bring another view command: it finds ZoomBusy still set and is
// refused by the engine.
void frmMain::FinishViewChange() {
  core::RunSkipping([this] {
    ImageVisible.SetVisible(true);
    tk::FormOf<frmResources>().ImageMousePointerAux.SetVisible(false);
    ImageVisible.Refresh();
    tk::DoEvents();
  });
  viewer::ZoomBusy = false;
  core::RunSkipping([this] {
    SetFrmMainCaption(PageNameCaption, false, modMainStart::CurrentPage[0], modMainStart::CurrentPage[1]);
  });
}

void frmMain::ReapplyFitInForce() {
  const std::pair<tk::Menu*, void (frmMain::*)()> fits[] = {
      {&MenuVerAncho, &frmMain::MenuVerAncho_Click},
      {&MenuVerAlto, &frmMain::MenuVerAlto_Click},
      {&MenuVerSalto, &frmMain::MenuVerSalto_Click},
      {&menuVerAmbos, &frmMain::menuVerAmbos_Click},
  };
  for (const auto& [item, handler] : fits) {
    if (item->Enabled() && item->Checked()) {
      (this->*handler)();
      return;
    }
  }
}

void frmMain::menuPermitirDeformarAlAjustar_Click() {
  menuPermitirDeformarAlAjustar.SetChecked(!menuPermitirDeformarAlAjustar.Checked());
  ReapplyFitInForce();
  StoreSwitch(cfg::kKeepAspectSlot, menuPermitirDeformarAlAjustar);
}

// The dialog stores the limit itself; the fit in force is applied again whatever the answer.
void frmMain::menuPermitirAmpliarAlAjustar_Click() {
  ShowDialogWithSlideshowHeld([this] { tk::FormOf<frmZoomMas>().Show(tk::vbModal, this); });
  if (!modMainStart::WorkerMode) core::RunSkipping([this] { SetFocus(); });
  ReapplyFitInForce();
}

void frmMain::ShowDialogWithSlideshowHeld(const std::function<void()>& show) {
  frmResources& resources = tk::FormOf<frmResources>();
  core::RunSkipping([&] {
    ImageVisible.SetMousePointer(tk::vbArrow);
    resources.SyncroPointers(ImageVisible, pctImageVisible);
    resources.TimerCursorNull.SetEnabled(false);
  });
  const bool slideshowRunning = resources.TimerAutoShow.Enabled();
  if (slideshowRunning) resources.TimerAutoShow.SetEnabled(false);
  core::RunSkipping(show);
  if (slideshowRunning) resources.TimerAutoShow.SetEnabled(true);
}

void frmMain::menuHCentrarZoom_Click() {
  SwitchCentring(menuHCentrarZoom, cfg::kCentreAcrossSlot);
}

void frmMain::menuVCentrarZoom_Click() {
  SwitchCentring(menuVCentrarZoom, cfg::kCentreDownSlot);
}

// Asked only when centring is off both ways, that is before it is first switched on; the shown
// page is loaded again so that it takes its new start position.
void frmMain::SwitchCentring(tk::Menu& item, int slot) {
  if (!menuHCentrarZoom.Checked() && !menuVCentrarZoom.Checked()) {
    const int answer = modMainStart::ShowGuardedBox(AppLanguage.GetString("MAIN_MSGBOXCENTERCONFIRMATION"), tk::vbYesNo,
                                                    item.Caption());
    if (answer != tk::vbYes) return;
  }
  item.SetChecked(!item.Checked());
  StoreSwitch(slot, item);
  if (modMainStart::OpenMode == modMainStart::OpenModes::Nothing) return;
  viewer::ShowPageOptions reload;
  reload.a_bReload = true;
  reload.a_bNoReadAhead = true;
  viewer::ShowPage(modMainStart::CurrentPage[0], reload);
}

void frmMain::ZoomEnPunto(int32_t cmd, double X, double Y) {
  const ViewChangeFlags flags(true);
  const double tx = tk::TwipsPerPixelX(), ty = tk::TwipsPerPixelY();
  const double z0 = viewer::ZoomFactor[0];
  const double px = mainwindow::PointPlace(tx, X, HScroll1.Value(), viewer::ScrollScale[1], ImageVisible.Left());
  const double py = mainwindow::PointPlace(ty, Y, VScroll1.Value(), viewer::ScrollScale[0], ImageVisible.Top());
  core::RunSkipping([this] { ImageVisible.SetVisible(false); });
  ApplyViewModeSkipping(cmd);
  // The layout clears the flag after setting its bars; the values set below must not glide either.
  modMainStart::InstantScroll = true;
  core::RunSkipping([] { tk::FormOf<frmResources>().ImageMousePointerAux.SetVisible(false); });
  // The vertical bar follows the horizontal zoom ratio too: a zoom step scales both alike.
  const double z1 = viewer::ZoomFactor[0];
  core::RunSkipping([&] {
    const std::optional<int> across =
        mainwindow::BarValueKeepingPoint(tx, X, px, z0, z1, viewer::ScrollScale[1], HScroll1.Max());
    if (across) HScroll1.SetValue(*across);
  });
  core::RunSkipping([&] {
    const std::optional<int> down =
        mainwindow::BarValueKeepingPoint(ty, Y, py, z0, z1, viewer::ScrollScale[0], VScroll1.Max());
    if (down) VScroll1.SetValue(*down);
  });
  FinishViewChange();
}
