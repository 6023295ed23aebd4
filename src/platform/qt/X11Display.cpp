/*
 * Asks the running QGuiApplication for its X11 interface and returns that interface's display, or
 * nullptr in a build without PELMORAD_HAVE_X11.
 */
#include "platform/qt/X11Display.h"

#include <QGuiApplication>

#if defined(PELMORAD_HAVE_X11)
#include <X11/Xlib.h>
#endif

namespace platform::qt {

_XDisplay* ApplicationX11Display() {
#if defined(PELMORAD_HAVE_X11)
  auto* app = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return app != nullptr ? app->display() : nullptr;
#else
  return nullptr;
#endif
}

}  // namespace platform::qt
