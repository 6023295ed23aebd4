#pragma once

#include "core/HookSlot.h"

// What the page engine reaches of main-window parts that may not exist yet: the state of four
// menu items, the page-list panel and the window's routines the layout calls. The program routes
// these to frmMain as it grows; until it installs them, and in tests that install nothing, every
// hook does nothing and answers "unchecked".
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
  // Turned pages saved automatically (frmMain.mnuAutoSaveRotated): saving then shows no messages.
  virtual bool IsAutoSaveRotatedChecked() { return false; }

  // The scroll bars' handlers: move the page to the bar's value (gliding unless InstantScroll).
  virtual void VScroll1_Scroll() {}
  virtual void HScroll1_Scroll() {}
  // Places the music strip again after the scroll bars changed.
  virtual void AjustarPosicionPctWinamp() {}
  // Draws the magnifier again (all of it when `force`).
  virtual void RecargarLupa(bool /*force*/) {}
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
