#pragma once

#include "core/HookSlot.h"

// What the page engine reaches of main-window parts that may not exist yet: so far the state of
// three menu items and the page-list panel. The program routes these to frmMain as it grows;
// until it installs them, and in tests that install nothing, every hook does nothing and
// answers "unchecked".
namespace viewer {

class ViewerHooks {
 public:
  virtual ~ViewerHooks() = default;

  // The turn-all items of the main window: every page turned a quarter clockwise
  // (frmMain.menuGirarTodasiHorario) or anticlockwise (frmMain.menuGirarTodasAntiHorario).
  virtual bool IsTurnAllClockwiseChecked() { return false; }
  virtual bool IsTurnAllAnticlockwiseChecked() { return false; }
  // The ASCII-art view (frmMain.menuToASCII).
  virtual bool IsToASCIIChecked() { return false; }
  // The page-list panel: its list (frmMain.List_FP) made visible when hidden, and refilled from
  // the page list (FP_CargarListBox).
  virtual void ShowListFP() {}
  virtual void FP_CargarListBox() {}
};

// The hooks in force; the program installs its own with core::HookSlot<ViewerHooks>::Install.
inline ViewerHooks& CurrentViewerHooks() {
  return core::HookSlot<ViewerHooks>::Current();
}
using ScopedViewerHooks = core::HookSlot<ViewerHooks>::Scoped;

}  // namespace viewer
