#pragma once

#include "core/HookSlot.h"

namespace tk {
class Form;
}

// The zoom-limit dialog as the fitting option reaches it.
// A seam because a modal dialog waits for a person: tests install their own to play its answers.
namespace mainwindow {

class ZoomCommandHooks {
 public:
  virtual ~ZoomCommandHooks() = default;

  // The zoom-limit dialog, modal over `owner`; OK stores its two settings (entries 70 and 303),
  // Cancel stores nothing.
  virtual void ShowfrmZoomMas(tk::Form& owner);
};

inline ZoomCommandHooks& CurrentZoomCommandHooks() {
  return core::HookSlot<ZoomCommandHooks>::Current();
}
using ScopedZoomCommandHooks = core::HookSlot<ZoomCommandHooks>::Scoped;

}  // namespace mainwindow
