#pragma once

#include <QRect>
#include <QWidget>

namespace tk::qt {

// Puts a top-level window in full screen over `rect` (device pixels). The rectangle is always
// its geometry, which is all there is without a window manager; the desktop's own full-screen
// state is asked for too wherever it covers the same rectangle: one monitor, or on X11 several
// named to a manager that takes them. A Wayland compositor takes the state on its current output
// and ignores positions.
void EnterFullScreen(QWidget& window, const QRect& rect);

}  // namespace tk::qt
