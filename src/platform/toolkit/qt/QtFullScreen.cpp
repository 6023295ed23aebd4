/*
 * Puts a window in full screen over a rectangle that may span several monitors. On Wayland, or
 * when the rectangle covers at most one screen, Qt's full-screen state is enough. Otherwise the
 * X11 window manager is asked whether it accepts a list of monitors; if so, the Xinerama numbers
 * at the rectangle's four edges are looked up, the state is set and the list is sent. Where that
 * is not possible, as in builds without X11 or Xinerama, the window simply keeps the rectangle as
 * its geometry.
 */
#include "platform/toolkit/qt/QtFullScreen.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <array>
#include <optional>

#include "platform/qt/X11Display.h"

#if defined(PELMORAD_HAVE_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#if defined(PELMORAD_HAVE_XINERAMA)
#include <X11/extensions/Xinerama.h>
#endif
#endif

namespace tk::qt {
namespace {

int ScreensUnder(const QRect& rect) {
  int count = 0;
  for (QScreen* screen : QGuiApplication::screens()) {
    const QRect common = screen->geometry().intersected(rect);
    // Screens that merely adjoin the rectangle have nothing in common with it and do not count.
    if (common.width() > 0 && common.height() > 0) ++count;
  }
  return count;
}

#if defined(PELMORAD_HAVE_X11) && defined(PELMORAD_HAVE_XINERAMA)
// Searches the list of supported atoms that the window manager publishes on the root window. A
// missing property counts as no support.
bool ManagerSupports(Display* display, const char* name) {
  const Atom wanted = XInternAtom(display, name, False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const Atom supported = XInternAtom(display, "_NET_SUPPORTED", False);
  if (XGetWindowProperty(display, DefaultRootWindow(display), supported, 0, 4096, False, XA_ATOM, &type, &format,
                         &count, &after, &data) != Success ||
      data == nullptr)
    return false;
  const auto* atoms = reinterpret_cast<const Atom*>(data);
  // Xlib returns items of format 32 as an array of longs, which is what Atom is, even where a long
  // has 64 bits; other formats must not be read this way.
  const bool found = format == 32 && std::find(atoms, atoms + count, wanted) != atoms + count;
  XFree(data);
  return found;
}

// The manager's numbers (Xinerama's) of the monitors at the rectangle's top, bottom, left and
// right edges; none when the rectangle is not on the monitors.
std::optional<std::array<long, 4>> EdgeMonitors(Display* display, const QRect& rect) {
  int count = 0;
  XineramaScreenInfo* screens = XineramaQueryScreens(display, &count);
  if (screens == nullptr) return std::nullopt;
  std::optional<std::array<long, 4>> edges;
  std::array<QRect, 4> at;
  for (int i = 0; i < count; ++i) {
    const QRect area(screens[i].x_org, screens[i].y_org, screens[i].width, screens[i].height);
    if (!area.intersects(rect)) continue;
    // The first monitor met takes all four edges; a later one takes an edge only by reaching
    // strictly further. For monitors 0 and 1 side by side, each 1920 by 1080, the result is {0, 0,
    // 0, 1}: only the right edge, 3839 against 1919, moves to monitor 1.
    if (!edges) {
      edges = std::array<long, 4>{screens[i].screen_number, screens[i].screen_number, screens[i].screen_number,
                                  screens[i].screen_number};
      at = {area, area, area, area};
      continue;
    }
    const std::array<bool, 4> further = {area.top() < at[0].top(), area.bottom() > at[1].bottom(),
                                         area.left() < at[2].left(), area.right() > at[3].right()};
    for (size_t k = 0; k < 4; ++k) {
      if (!further[k]) continue;
      (*edges)[k] = screens[i].screen_number;
      at[k] = area;
    }
  }
  XFree(screens);
  return edges;
}

using MonitorEdges = std::array<long, 4>;

// The monitors to name when the manager takes them; none otherwise.
std::optional<MonitorEdges> MonitorsToName(const QRect& rect) {
  Display* display = platform::qt::ApplicationX11Display();
  if (display == nullptr || !ManagerSupports(display, "_NET_WM_FULLSCREEN_MONITORS")) return std::nullopt;
  return EdgeMonitors(display, rect);
}

void NameMonitors(QWidget& window, const MonitorEdges& edges) {
  Display* display = platform::qt::ApplicationX11Display();
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = static_cast<Window>(window.winId());
  event.xclient.message_type = XInternAtom(display, "_NET_WM_FULLSCREEN_MONITORS", False);
  event.xclient.format = 32;
  // Top, bottom, left, right: the order EdgeMonitors fills in and the message expects.
  for (size_t k = 0; k < 4; ++k) event.xclient.data.l[k] = edges[k];
  event.xclient.data.l[4] = 1;  // a normal application asks
  XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
  // Xlib buffers requests; without the flush the message could wait until a later call.
  XFlush(display);
}
#else
using MonitorEdges = std::array<long, 4>;

// Without monitor numbers there is nothing to name, so EnterFullScreen falls back to the bare
// rectangle.
std::optional<MonitorEdges> MonitorsToName(const QRect&) {
  return std::nullopt;
}

void NameMonitors(QWidget&, const MonitorEdges&) {}
#endif

}  // namespace

void EnterFullScreen(QWidget& window, const QRect& rect) {
  // A fixed size from an earlier border style would otherwise hold setGeometry() back.
  window.setMinimumSize(0, 0);
  window.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  window.setGeometry(rect);
  if (QGuiApplication::platformName().startsWith("wayland") || ScreensUnder(rect) <= 1) {
    window.setWindowState(Qt::WindowFullScreen);
    return;
  }
  // Over several monitors the state alone would shrink the window to one of them.
  const auto monitors = MonitorsToName(rect);
  window.setWindowState(monitors ? Qt::WindowFullScreen : Qt::WindowNoState);
  if (monitors) NameMonitors(window, *monitors);
}

}  // namespace tk::qt
