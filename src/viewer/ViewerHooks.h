#pragma once

#include <cstdint>
#include <string>

#include "core/HookSlot.h"

// What the page engine asks of the layers above it: the main window's routines the page-list panel
// calls, what starting a new list asks of the slideshow and printing, and starting the
// pre-extraction worker (a process tests keep from starting). The program installs the main
// window's answers at start; in tests that install nothing every hook does nothing.
namespace viewer {

class ViewerHooks {
 public:
  virtual ~ViewerHooks() = default;

  // The page-list panel: its list (frmMain.List_FP) made visible when hidden, and refilled from
  // the page list (FP_CargarListBox).
  virtual void ShowListFP() {}
  virtual void FP_CargarListBox() {}

  // --- What a new list asks of the main window and the parts around it ---
  // The slideshow command's handler (frmMain.menuAutoShow_Click): switches the slideshow.
  virtual void menuAutoShow_Click() {}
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
