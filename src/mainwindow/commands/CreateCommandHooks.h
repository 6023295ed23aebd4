#pragma once

#include <string>

#include "core/HookSlot.h"

namespace tk {
class Form;
}

// The window of another part that the create command shows: the creation options dialog
// (frmFileInfo), modal over `owner` with `caption`. It sets CreateRequestCancelled, and after OK
// the other Create... values; tests install their own to play it.
namespace mainwindow {

class CreateCommandWindows {
 public:
  virtual ~CreateCommandWindows() = default;
  virtual void ShowfrmFileInfo(tk::Form& owner, const std::string& caption);
};

inline CreateCommandWindows& CurrentCreateCommandWindows() {
  return core::HookSlot<CreateCommandWindows>::Current();
}
using ScopedCreateCommandWindows = core::HookSlot<CreateCommandWindows>::Scoped;

}  // namespace mainwindow
