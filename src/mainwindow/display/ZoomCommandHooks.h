#pragma once

#include "core/HookSlot.h"

namespace tk {
class Form;
}

// The zoom-limit dialog as the fitting option reaches it. Tests install their own to play the
// dialog's answers.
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
