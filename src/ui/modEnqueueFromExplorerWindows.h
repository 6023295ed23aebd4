#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/CoreHooks.h"
#include "core/WindowProcHooks.h"

// The procedures the hand-off module puts in front of a few windows. The toolkit already turns
// the display's input into the windows' events, so hooking a window takes over some of its events
// and passes the others on to the handlers it had; unhooking puts those handlers back.
//   - The main window: the extra mouse buttons go to the page box's handlers, the wheel to
//     HandleMouseWheel, and the close request (close button, window manager, Alt+F4) first
//     unhooks it and gives up the receiver role. Paths from later copies are taken only while it
//     is hooked (MainWindowHooked); hooking it also starts listening for them.
//   - The page and magnifier boxes: an extra button reaches the box's own MouseDown with shift 0.
//   - A focused list: the toolkit paints without erasing first, so only the saved variable is kept.
// Menus are drawn by the toolkit's menu painter and the scroll bars take the form's colour, so no
// menu or colour message is handled here.
namespace modEnqueueFromExplorer {

// Wheel notches counted at an edge before the page turns; -1 right after a turn made from a
// scrolled page. Kept for the whole process.
extern int16_t WheelEdgeNotches;

// Hooking the main window twice does nothing, unhooking it twice is harmless, and unhooking a
// window that is not the hooked main window does nothing.
void HookMainWindow(core::WindowHandle window);
void UnhookMainWindow(core::WindowHandle window);
// `savedProcedure` is the caller's variable: not 0 while the window is hooked. Hooking a window
// whose variable is not 0 does nothing; unhooking with a variable of 0 does nothing.
void HookPictureBoxMouse(core::WindowHandle window, intptr_t& savedProcedure);
void HookNoEraseBackground(core::WindowHandle window, intptr_t& savedProcedure);
void UnhookWindow(core::WindowHandle window, intptr_t& savedProcedure);

// --- The wheel over the main window (modEnqueueFromExplorerWheel.cpp) ---

enum class WheelCommand { None, ZoomIn, ZoomOut, TurnBack, TurnForward };

// What one notch depends on besides its key flags and direction.
struct WheelInputs {
  bool showingPage = false;    // ShowingPage
  bool zoomBusy = false;       // ZoomBusy
  double verticalScale = 0;    // the vertical ScrollScale: above 0 when the page is taller than the view
  core::ScrollBarValues bar;   // VScroll1
  std::string_view turnPages;  // slot 32: "1" lets the wheel turn pages
  std::string_view jump;       // slot 33: the scroll step factor
  std::string_view edgeCount;  // slot 244: notches counted at an edge before the page turns
  bool backEnabled = false, forwardEnabled = false, zoomInEnabled = false, zoomOutEnabled = false;
};

// What one notch does, in this order: the vertical SavedScrollPos := 1.0 (the previous page opens
// at its bottom), VScroll1 := scrollTo, the command, and last the counter. A counter left empty
// keeps its value, as does a command that fails.
struct WheelOutcome {
  bool openAtBottom = false;
  std::optional<int> scrollTo;
  WheelCommand command = WheelCommand::None;
  std::optional<int16_t> counter;
  bool operator==(const WheelOutcome&) const = default;
};

// One notch: `keys` are the MK_* flags, `delta` is +120 away from the user (up, back, zoom in)
// and -120 toward the user; `counter` is WheelEdgeNotches. Zoom needs the flags exactly
// MK_CONTROL. Scroll values are rounded half to even and kept within Min..Max.
WheelOutcome WheelNotch(int32_t keys, int32_t delta, const WheelInputs& inputs, int16_t counter);
// The notch applied to the main window, the page state and WheelEdgeNotches.
void HandleMouseWheel(int32_t keys, int32_t delta);

// Switches a running slideshow off (the archive readers call it before they show an error);
// nothing in a worker.
void StopAutoShow();

}  // namespace modEnqueueFromExplorer
