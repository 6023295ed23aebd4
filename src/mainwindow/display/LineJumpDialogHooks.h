#pragma once

#include "core/HookSlot.h"

class frmMain;

// The line-jump settings dialog as the settings command reaches it.
// A seam because a modal dialog waits for a person: tests install their own to play its answers.
namespace mainwindow {

class LineJumpDialogHooks {
 public:
  virtual ~LineJumpDialogHooks() = default;

  // The line-jump dialog, modal over `owner`: OK stores the jump's size, its measure, the soft
  // jump and the reading direction (entries 248, 249, 67 and 26) and sets the owner's
  // VerSaltoActivo from its fit box; Cancel stores nothing.
  virtual void ShowfrmNivelSalto(frmMain& owner);
};

inline LineJumpDialogHooks& CurrentLineJumpDialogHooks() {
  return core::HookSlot<LineJumpDialogHooks>::Current();
}
using ScopedLineJumpDialogHooks = core::HookSlot<LineJumpDialogHooks>::Scoped;

}  // namespace mainwindow
