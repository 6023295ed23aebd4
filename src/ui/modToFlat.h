#pragma once

#include <cstdint>
#include <vector>

#include "platform/toolkit/Control.h"

// The common look of the program's dialogs: flat controls and visible focus rectangles.
namespace modToFlat {

// In a dialog's load. Mode 1 shows the dialog's focus rectangles, mode 0 hides them, other modes
// leave them. Labels with a single border, text boxes, picture boxes, check and option buttons,
// images and the list boxes become flat (Appearance 0) keeping their back colour; other controls
// are left as they are.
void ToFlat(const std::vector<tk::Control*>& controls, int mode, std::intptr_t hwnd);

// Focus rectangles of a window's controls (by the window's handle).
void ShowFocusRects(std::intptr_t hwnd);
void HideFocusRects(std::intptr_t hwnd);

}  // namespace modToFlat
