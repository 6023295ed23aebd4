#pragma once

#include "core/HookSlot.h"

// How the hand-off and the path opener bring the main window forward: a call up to the window
// above them, installed at start. Without one, the main window does not move.
namespace core {

class HandOffHooks {
 public:
  virtual ~HandOffHooks() = default;

  // The main window (frmMain): puts it in front of the other programs' windows without leaving
  // it always on top (Form::BringToFront), and gives it the keyboard focus.
  virtual void RaiseMainWindow() {}
  virtual void FocusMainWindow() {}
  // Whether the window takes paths handed over now: not once it is to close, when the later copy
  // opens them itself.
  virtual bool TakesPaths() { return true; }
};

// The hooks in force; the program installs its own with HookSlot<HandOffHooks>::Install.
inline HandOffHooks& CurrentHandOffHooks() {
  return HookSlot<HandOffHooks>::Current();
}
using ScopedHandOffHooks = HookSlot<HandOffHooks>::Scoped;

}  // namespace core
