#pragma once

#include "core/HookSlot.h"

// What the resource window's timers reach of the layers above it when they tick: the ASCII-art
// library and the wallpaper. A call up, installed at start; without it there is nothing to free
// or to set.
namespace ui {

class TimerHooks {
 public:
  virtual ~TimerHooks() = default;

  // --- ASCII art and the wallpaper ---
  // Frees the ASCII-art library's tables (harmless when it was never loaded).
  virtual void UnloadASCIILibrary() {}
  // Sets the wallpaper from the current page when its settings ask for it at this moment.
  virtual void UpdateAutoWallpaper(bool /*onOpen*/, bool /*onExit*/) {}
};

// The hooks in force; the program installs its own with core::HookSlot<TimerHooks>::Install.
inline TimerHooks& CurrentTimerHooks() {
  return core::HookSlot<TimerHooks>::Current();
}
using ScopedTimerHooks = core::HookSlot<TimerHooks>::Scoped;

}  // namespace ui
