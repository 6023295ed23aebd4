#pragma once

#include "core/HookSlot.h"
#include "platform/Process.h"

namespace mainwindow {

// What the main window's unload starts outside this process: the program anew after an import or
// a reset of the settings, the ratings or the reading positions. Until the program installs its
// own (InstallClosingHooks), nothing is started.
class ClosingHooks {
 public:
  virtual ~ClosingHooks() = default;
  virtual bool StartDetached(const platform::ProcessRequest& /*request*/) { return false; }
};

inline ClosingHooks& CurrentClosingHooks() {
  return core::HookSlot<ClosingHooks>::Current();
}
using ScopedClosingHooks = core::HookSlot<ClosingHooks>::Scoped;

// Installs the program's own: platform::StartDetached.
void InstallClosingHooks();

}  // namespace mainwindow
