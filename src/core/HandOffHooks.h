#pragma once

#include <cstdint>
#include <string>

#include "core/HookSlot.h"

// What receiving a path from a later copy of the program needs of parts built on top of the
// core: the path opener, the comic manager's reading positions and the main window. The
// program installs the real hooks when those parts exist; until then, and in tests that install
// nothing, nothing is opened, every comic starts at page 1 and the main window does not move.
namespace core {

class HandOffHooks {
 public:
  virtual ~HandOffHooks() = default;

  // The one entry point that opens a path (OpenPath).
  virtual void OpenPath(const std::string& /*path*/, bool /*recursive*/, bool /*fromOutside*/, int32_t /*source*/,
                        int16_t /*startPage*/, bool /*append*/) {}
  // The remembered reading position of a comic file; 1 when there is none (GetSavedPage).
  virtual int16_t GetSavedPage(const std::string& /*path*/) { return 1; }

  // The main window (frmMain): puts it in front of the other programs' windows without leaving
  // it always on top (Form::BringToFront), and gives it the keyboard focus.
  virtual void RaiseMainWindow() {}
  virtual void FocusMainWindow() {}
};

// The hooks in force; the program installs its own with HookSlot<HandOffHooks>::Install.
inline HandOffHooks& CurrentHandOffHooks() {
  return HookSlot<HandOffHooks>::Current();
}
using ScopedHandOffHooks = HookSlot<HandOffHooks>::Scoped;

}  // namespace core
