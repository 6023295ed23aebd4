#pragma once

#include <string>

#include "core/HookSlot.h"
#include "core/modMainStartState.h"

namespace tk {
class Form;
}

// The window of another part that the create command shows: the creation options dialog
// (frmFileInfo), modal over `owner` with `caption`. It sets CreateRequestCancelled, and after OK
// the other Create... values. Until the dialog exists it answers Cancel, so no archive is made
// without the user's options; tests install their own to play it.
namespace mainwindow {

class CreateCommandWindows {
 public:
  virtual ~CreateCommandWindows() = default;
  virtual void ShowfrmFileInfo(tk::Form& /*owner*/, const std::string& /*caption*/) {
    modMainStart::CreateRequestCancelled = true;
  }
};

inline CreateCommandWindows& CurrentCreateCommandWindows() {
  return core::HookSlot<CreateCommandWindows>::Current();
}
using ScopedCreateCommandWindows = core::HookSlot<CreateCommandWindows>::Scoped;

}  // namespace mainwindow
