#pragma once

// The display application's own X connection, for the few X requests Qt has no call for. The
// type is Xlib's Display, declared here so that callers without X11 need none of its headers.
struct _XDisplay;

namespace platform::qt {

// nullptr without a display application, and on any other display system (Wayland, offscreen).
_XDisplay* ApplicationX11Display();

}  // namespace platform::qt
