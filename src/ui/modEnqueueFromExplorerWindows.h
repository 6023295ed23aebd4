#pragma once

#include <cstdint>

#include "core/CoreHooks.h"

namespace tk {
class Control;
}

// The procedures the hand-off module puts in front of a few windows. The toolkit already turns
// the display's input into the windows' events, so hooking a window takes over some of its events
// and passes the others on to the handlers it had; unhooking puts those handlers back.
//   - The page and magnifier boxes: an extra button reaches the box's own MouseDown with shift 0.
//   - A focused list: the toolkit paints without erasing first, so only the saved variable is kept.
// The main window's own procedure sits with the window (mainwindow/input/modEnqueueFromExplorerMainWindow.h).
// Menus are drawn by the toolkit's menu painter and the scroll bars take the form's colour, so no
// menu or colour message is handled here.
namespace modEnqueueFromExplorer {

// `savedProcedure` is the caller's variable: not 0 while the window is hooked. Hooking a window
// whose variable is not 0 does nothing; unhooking with a variable of 0 does nothing.
void HookPictureBoxMouse(core::WindowHandle window, intptr_t& savedProcedure);
void HookNoEraseBackground(core::WindowHandle window, intptr_t& savedProcedure);
void UnhookWindow(core::WindowHandle window, intptr_t& savedProcedure);

// The control or form with this handle, or nullptr. A window that is not loaded still counts: it
// keeps the handlers a procedure put in front of its own.
tk::Control* WindowOf(core::WindowHandle window);
// The first and second extra mouse buttons, which the procedures take over.
bool IsExtraButton(int button);

}  // namespace modEnqueueFromExplorer
