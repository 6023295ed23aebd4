#pragma once

#include <string>

#include "core/HookSlot.h"

namespace tk {
class Form;
}

// The window of another part that the create command shows: the creation options dialog
// (frmFileInfo), modal over `owner` with `caption`. It sets CreateRequestCancelled, and after OK
// the other Create... values. The default shows the real dialog.
// A seam because a modal dialog waits for a person: tests install their own to play its answers.
namespace mainwindow {

class CreateCommandHooks {
 public:
  virtual ~CreateCommandHooks() = default;
  virtual void ShowfrmFileInfo(tk::Form& owner, const std::string& caption);
};

inline CreateCommandHooks& CurrentCreateCommandHooks() {
  return core::HookSlot<CreateCommandHooks>::Current();
}
using ScopedCreateCommandHooks = core::HookSlot<CreateCommandHooks>::Scoped;

}  // namespace mainwindow
