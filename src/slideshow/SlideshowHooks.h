#pragma once

#include "core/HookSlot.h"

// What the slideshow's tick reaches of the main window: the check mark of its slideshow command
// (menuAutoShow), which is the slideshow's on/off state, and the two commands that move on. The
// start installs the main window's; without it the mark is clear and the commands do nothing.
// A seam because the tick must tell the main window, which sits above the slideshow, to move on.
namespace slideshow {

class SlideshowHooks {
 public:
  virtual ~SlideshowHooks() = default;

  virtual bool IsAutoShowChecked() { return false; }
  // frmMain.MenuSiguiente_Click: the next page (at the end of a comic it may switch the slideshow
  // off).
  virtual void MenuSiguiente_Click() {}
  // frmMain.SaltoDeLinea: one line jump down, the next page at the bottom of the page.
  virtual void SaltoDeLinea() {}
};

inline SlideshowHooks& CurrentSlideshowHooks() {
  return core::HookSlot<SlideshowHooks>::Current();
}
using ScopedSlideshowHooks = core::HookSlot<SlideshowHooks>::Scoped;

}  // namespace slideshow
