#pragma once

#include "core/HookSlot.h"
#include "imaging/PageRotation.h"

// The view menu's ticks that change how pages load, and what a page filter's failure tells it. The
// ticks live in the main window, above every caller of the loader, so the program installs these
// at start; without them nothing is ticked and nothing is told.
namespace imaging {

class ViewMenuHooks {
 public:
  virtual ~ViewMenuHooks() = default;

  // The turn-all items (frmMain.menuGirarTodasiHorario, menuGirarTodasAntiHorario): a quarter
  // either way, clockwise winning when both are ticked; None when neither is.
  virtual PageRotation TurnAllTicked() { return PageRotation::None; }
  // The ASCII-art view (frmMain.menuToASCII).
  virtual bool ToAsciiTicked() { return false; }
  // Margin cropping failed and was switched off: its items (frmMain.mnuReduceMargin,
  // mnuReduceMarginOnlyCb) unticked and the button CmdReduceMargin in the plain button colour.
  virtual void MarginCropSwitchedOff() {}
};

inline ViewMenuHooks& CurrentViewMenuHooks() {
  return core::HookSlot<ViewMenuHooks>::Current();
}
using ScopedViewMenuHooks = core::HookSlot<ViewMenuHooks>::Scoped;

}  // namespace imaging
