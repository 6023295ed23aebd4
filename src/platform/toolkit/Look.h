#pragma once

#include <cstdint>

// How the windows' controls are drawn beyond their own properties.
namespace tk {

// Pixels of this colour (0x00RRGGBB, magenta) in a graphical button's picture are not drawn, so
// the button's back colour shows through: toolbar icons stay on a lit or plain button.
constexpr uint32_t kPictureKeyColor = 0xFF00FF;

// Whether the focus rectangles of a window's controls are hidden (no focus frame is drawn for
// them); shown unless hidden. `window` is the form's handle.
void SetFocusRectsHidden(intptr_t window, bool hidden);
bool FocusRectsHidden(intptr_t window);

}  // namespace tk
