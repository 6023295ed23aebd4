#pragma once

#include "core/HookSlot.h"

// What a page filter's failure tells the view menu. The menu lives in the main window, above every
// caller of the loader, so the program installs this at start; without it nothing is told.
namespace imaging {

class ViewMenuHooks {
 public:
  virtual ~ViewMenuHooks() = default;

  // Margin cropping failed and was switched off: its items (frmMain.mnuReduceMargin,
  // mnuReduceMarginOnlyCb) unticked and the button CmdReduceMargin in the plain button colour.
  virtual void MarginCropSwitchedOff() {}
};

inline ViewMenuHooks& CurrentViewMenuHooks() {
  return core::HookSlot<ViewMenuHooks>::Current();
}
using ScopedViewMenuHooks = core::HookSlot<ViewMenuHooks>::Scoped;

}  // namespace imaging
