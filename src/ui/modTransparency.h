#pragma once

#include <cstdint>
#include <vector>

// Translucent windows and fades. Opacity goes from 0 (transparent) to 255 (opaque). The desktop
// shows it only with a compositing window manager; without one the window keeps the opacity it
// was given and looks opaque, and everything else runs the same.
namespace modTransparency {

// Gives the loaded window with this handle the opacity alpha, clamped into 0..255. 0, or 2 when
// no loaded window has the handle.
int32_t SetWindowTransparency(std::intptr_t hwnd, int32_t alpha);

// The opacities a fade sets, in order: from 255 down (fadeOut) or from 0 up by 5 x speed each
// step, ending at 0 or 255. Speed 0 sets the start once; a speed so large that one step passes the
// end goes there at once.
std::vector<int32_t> FadeOpacities(int32_t speed, bool fadeOut);

// Sets those opacities, waiting `delay` seconds after each while window events keep running.
void FadeWindow(std::intptr_t hwnd, int32_t speed, float delay, bool fadeOut);

}  // namespace modTransparency
