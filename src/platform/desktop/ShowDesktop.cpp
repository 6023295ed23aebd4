/*
 * Asks the X11 window manager to show the desktop through a client message to the root window;
 * does nothing without X11 support or a display.
 */
#include "platform/desktop/DesktopBackends.h"

#include "platform/qt/X11Display.h"

#if defined(PELMORAD_HAVE_X11)
#include <X11/Xlib.h>
#endif

namespace platform::desktop {

void ShowDesktopOnX11() {
#if defined(PELMORAD_HAVE_X11)
  Display* display = qt::ApplicationX11Display();
  if (display == nullptr) return;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = DefaultRootWindow(display);
  event.xclient.message_type = XInternAtom(display, "_NET_SHOWING_DESKTOP", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = 1;
  XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
  // XSendEvent only queues the request; the flush sends it out now.
  XFlush(display);
#endif
}

}  // namespace platform::desktop
