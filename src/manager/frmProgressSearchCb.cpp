#include "manager/frmProgressSearchCb.h"

#include "core/CoreHooks.h"
#include "language/CLanguage.h"
#include "manager/ManagerHooks.h"
#include "manager/frmSearchCb.h"
#include "manager/modSearchCache.h"
#include "platform/toolkit/KeyCodes.h"
#include "ui/DialogLayout.h"
#include "ui/frmResources.h"
#include "ui/modToFlat.h"

namespace {

namespace cache = modSearchCache;

constexpr double kProgressSearchCbClientWidth = 7095, kProgressSearchCbClientHeight = 900;

}  // namespace

frmProgressSearchCb::frmProgressSearchCb() : Form("frmProgressSearchCb") {
  ui::SetFixedDialogStyle(*this);
  SetShowInTaskbar(false);
  SetWidth(kProgressSearchCbClientWidth + FrameWidth());
  SetHeight(kProgressSearchCbClientHeight + FrameHeight());
  Shape1.Move(525, 240, 6135, 375);
  Shape1.SetBorderWidth(2);
  Shape2.Move(525, 240, 1, 375);
  Shape2.SetBorderStyle(0);
  Shape2.SetBackStyle(1);
  Shape2.SetFillStyle(tk::vbFSSolid);
  Shape2.SetFillColor(tk::vbActiveTitleBar);
  cmdDetener.Move(3022, 840, 1140, 340);

  Load = [this] { Form_Load(); };
  Activate = [this] { Form_Activate(); };
  KeyPress = [this](int& KeyAscii) { Form_KeyPress(KeyAscii); };
  QueryUnload = [this](int& Cancel, int UnloadMode) { Form_QueryUnload(Cancel, UnloadMode); };
  Unload = [this](int& /*Cancel*/) {
    // Unloaded while the stores load (the end of the session): the loading stops.
    if (loading_) SearchCancelled = true;
  };
  cmdDetener.Click = [this] { cmdDetener_Click(); };
  Expose("Uploadlanguage", [this] { Uploadlanguage(); });
}

void frmProgressSearchCb::Form_Load() {
  modToFlat::ToFlat(Controls(), 1, hWnd());
  Uploadlanguage();
  activated_once = false;
  SetTopmost(core::CurrentCoreHooks().IsAlwaysOnTopChecked());
  Shape2.SetLeft(Shape1.Left());
  Shape2.SetWidth(1);
}

void frmProgressSearchCb::Form_Activate() {
  // An activation while the stores load (events run meanwhile) waits for the loading's end.
  if (loading_) return;
  if (!activated_once) {
    activated_once = true;
    loading_ = true;
    LoadStores();
    loading_ = false;
  }
  tk::Unload(*this);
}

// The stores are read once a run: later openings find them bound and only fill the list.
void frmProgressSearchCb::LoadStores() {
  IniciarProgreso();
  if (!cache::RatingsFile) cache::LoadRatings();
  if (SearchCancelled) return;
  SetProgreso(0.1);
  if (!cache::SearchCacheFile) cache::LoadSearchCache();
  if (SearchCancelled) return;
  SetProgreso(0.9);
  if (SearchCancelled) return;
  tk::FormOf<frmSearchCb>().WriteListfiles();
  if (SearchCancelled) return;
  FinalizarProgreso();
}

void frmProgressSearchCb::IniciarProgreso() {
  cmdDetener.SetEnabled(true);
  Shape2.SetWidth(1);
  manager::CurrentManagerHooks().DispatchEvents();
}

void frmProgressSearchCb::SetProgreso(double a_dProgress) {
  Shape2.SetWidth(Shape1.Width() * a_dProgress);
  Refresh();
  manager::CurrentManagerHooks().DispatchEvents();
}

void frmProgressSearchCb::FinalizarProgreso() {
  cmdDetener.SetEnabled(false);
  Shape2.SetWidth(Shape1.Width());
  manager::CurrentManagerHooks().DispatchEvents();
}

void frmProgressSearchCb::Uploadlanguage() {
  SetCaption(AppLanguage.GetString("FRM1_MENU_SEARCH"));
  cmdDetener.SetCaption(AppLanguage.GetString("CANCEL"));
  tk::FormOf<frmResources>().SetCommonFontsOf(*this);
}

void frmProgressSearchCb::Form_KeyPress(int& KeyAscii) {
  if (KeyAscii == tk::vk::kEscape) cmdDetener_Click();
}

// The window has no close box; a close request of the desktop counts as its Cancel, and the
// loading then ends the window itself.
void frmProgressSearchCb::Form_QueryUnload(int& Cancel, int UnloadMode) {
  if (UnloadMode != tk::vbFormControlMenu) return;
  Cancel = 1;
  cmdDetener_Click();
}

void frmProgressSearchCb::cmdDetener_Click() {
  SearchCancelled = true;
}
