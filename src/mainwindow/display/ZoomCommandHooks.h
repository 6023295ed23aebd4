#pragma once

#include <cstdint>

#include "core/HookSlot.h"
#include "viewer/modShowPage.h"

namespace tk {
class Form;
}

// What the fit and zoom commands reach outside the main window: the zoom-limit dialog and the
// page engine's showing of a page. Tests install their own to script the dialog and record the
// page shown again.
namespace mainwindow {

class ZoomCommandHooks {
 public:
  virtual ~ZoomCommandHooks() = default;

  // The zoom-limit dialog, modal over `owner`; OK stores its two settings (entries 70 and 303),
  // Cancel stores nothing. Until the dialog exists nothing is shown and nothing stored.
  virtual void ShowfrmZoomMas(tk::Form& /*owner*/) {}
  // viewer::ShowPage.
  virtual bool ShowPage(int16_t page, const viewer::ShowPageOptions& options);
};

inline ZoomCommandHooks& CurrentZoomCommandHooks() {
  return core::HookSlot<ZoomCommandHooks>::Current();
}
using ScopedZoomCommandHooks = core::HookSlot<ZoomCommandHooks>::Scoped;

}  // namespace mainwindow
