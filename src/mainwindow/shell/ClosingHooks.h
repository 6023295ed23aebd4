#pragma once

#include "core/HookSlot.h"
#include "platform/Process.h"

namespace mainwindow {

// What the main window's unload starts outside this process: the program anew after an import or
// a reset of the settings, the ratings or the reading positions.
// A seam because it starts a process: tests install their own to see what would be started.
class ClosingHooks {
 public:
  virtual ~ClosingHooks() = default;
  virtual bool StartDetached(const platform::ProcessRequest& request) { return platform::StartDetached(request); }
};

inline ClosingHooks& CurrentClosingHooks() {
  return core::HookSlot<ClosingHooks>::Current();
}
using ScopedClosingHooks = core::HookSlot<ClosingHooks>::Scoped;

}  // namespace mainwindow
