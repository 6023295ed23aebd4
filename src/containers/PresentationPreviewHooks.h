#pragma once

#include "core/HookSlot.h"
#include "core/modMainStartState.h"

namespace tk {
class Form;
}

// The page preview in presentation mode, where the user sets each page's time and the loop of a
// slideshow archive before it is made. The creation options dialog shows it modally over itself
// while PresentationMode is set, and reads PresentationAccepted afterwards. The preview is a
// slideshow window above the dialog, installed at start; without it the preview is not
// available: the dialog's slideshow box stays disabled, so no archive is marked a slideshow
// without its times. Tests install a scripted preview.
namespace containers {

class PresentationPreviewHooks {
 public:
  virtual ~PresentationPreviewHooks() = default;
  virtual bool Available() { return false; }
  virtual void ShowPreview(tk::Form& /*owner*/) { modMainStart::PresentationAccepted = false; }
};

inline PresentationPreviewHooks& CurrentPresentationPreviewHooks() {
  return core::HookSlot<PresentationPreviewHooks>::Current();
}
using ScopedPresentationPreviewHooks = core::HookSlot<PresentationPreviewHooks>::Scoped;

}  // namespace containers
