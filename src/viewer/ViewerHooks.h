#pragma once

#include "core/HookSlot.h"

// What starting a new list asks of printing, which the page engine may not include: the print
// dialog's choices. The program installs the real answers at start; in tests that install nothing
// every hook does nothing. The main window's own routines are reached through PageWindow instead.
namespace viewer {

class ViewerHooks {
 public:
  virtual ~ViewerHooks() = default;

  // Printing keeps the print dialog's choices for the run (PrintSettingsSaved); ResetPrintRange
  // puts them back for a new document.
  virtual bool PrintSettingsSaved() { return false; }
  virtual void ResetPrintRange() {}
};

// The hooks in force; the program installs its own with core::HookSlot<ViewerHooks>::Install.
inline ViewerHooks& CurrentViewerHooks() {
  return core::HookSlot<ViewerHooks>::Current();
}
using ScopedViewerHooks = core::HookSlot<ViewerHooks>::Scoped;

}  // namespace viewer
