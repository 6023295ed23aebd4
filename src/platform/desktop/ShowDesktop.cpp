#include "platform/desktop/DesktopBackends.h"

#include <QGuiApplication>

#if defined(PELMORAD_HAVE_X11)
#include <X11/Xlib.h>
#endif

namespace platform::desktop {

void ShowDesktopOnX11() {
#if defined(PELMORAD_HAVE_X11)
  auto* app = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  Display* display = app != nullptr ? app->display() : nullptr;
  if (display == nullptr) return;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = DefaultRootWindow(display);
  event.xclient.message_type = XInternAtom(display, "_NET_SHOWING_DESKTOP", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = 1;
  XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XFlush(display);
#endif
}

}  // namespace platform::desktop
