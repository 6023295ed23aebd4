// The X server's own idle time, apart from the bus code: Xlib's macros clash with its names.
#include "platform/qt/X11Display.h"
#include "platform/shell/IdleInhibitor.h"

#if defined(PELMORAD_HAVE_X11)
#include <X11/Xlib.h>
#endif

namespace platform {

void ResetDisplayIdleTime() {
#if defined(PELMORAD_HAVE_X11)
  Display* display = qt::ApplicationX11Display();
  if (display == nullptr) return;
  XResetScreenSaver(display);
  XFlush(display);
#endif
}

}  // namespace platform
