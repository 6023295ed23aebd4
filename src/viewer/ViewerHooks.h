#pragma once

#include <cstdint>
#include <string>

#include "core/HookSlot.h"

// What starting a new list asks of the parts the page engine may not include: printing, for the
// print dialog's choices, and the pre-extraction worker, a process tests keep from starting. The
// program installs the real answers at start; in tests that install nothing every hook does
// nothing. The main window's own routines are reached through PageWindow instead.
namespace viewer {

class ViewerHooks {
 public:
  virtual ~ViewerHooks() = default;

  // Printing keeps the print dialog's choices for the run (PrintSettingsSaved); ResetPrintRange
  // puts them back for a new document.
  virtual bool PrintSettingsSaved() { return false; }
  virtual void ResetPrintRange() {}
  // Stops a pre-extraction worker and starts one for the open archive from `page` when it can.
  virtual void StartBackgroundExtraction(int16_t /*page*/, const std::string& /*archivePath*/) {}
};

// The hooks in force; the program installs its own with core::HookSlot<ViewerHooks>::Install.
inline ViewerHooks& CurrentViewerHooks() {
  return core::HookSlot<ViewerHooks>::Current();
}
using ScopedViewerHooks = core::HookSlot<ViewerHooks>::Scoped;

}  // namespace viewer
