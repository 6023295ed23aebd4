#pragma once

#include <cstdint>

#include "core/HookSlot.h"

// What the modal guard needs of the layers above it: the hand-off's stored receiver (one running
// copy of the program) and the main window's slideshow command. A call up, installed at start;
// without it no receiver is stored and the slideshow command does nothing.
namespace ui {

class LookHooks {
 public:
  virtual ~LookHooks() = default;

  // The stored receiver's window handle, 0 when none is stored.
  virtual std::intptr_t ReadActiveWindowHandle() { return 0; }
  // Clears HandleRegistered, and removes the stored handle when it is this one.
  virtual void ClearActiveWindowHandle(std::intptr_t /*hwnd*/) {}
  // Sets HandleRegistered, and stores the handle when none is stored.
  virtual void StoreActiveWindowHandleIfNone(std::intptr_t /*hwnd*/) {}
  // frmMain.menuAutoShow_Click: stops a running slideshow, starts one otherwise.
  virtual void menuAutoShow_Click() {}
};

// The hooks in force; the program installs its own with core::HookSlot<LookHooks>::Install.
inline LookHooks& CurrentLookHooks() {
  return core::HookSlot<LookHooks>::Current();
}
using ScopedLookHooks = core::HookSlot<LookHooks>::Scoped;

}  // namespace ui
