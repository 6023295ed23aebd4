#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/CoreHooks.h"

// The procedure the hand-off module puts in front of the main window (frmMain): the extra mouse
// buttons go to the page box's handlers, the wheel to HandleMouseWheel, and the close request
// (close button, window manager, Alt+F4) first unhooks it and gives up the receiver role. Paths
// from later copies are taken only while it is hooked (MainWindowHooked). Hooking takes over those
// events and passes the others on to the handlers the window had; unhooking puts them back.
namespace mainwindow {

// Hooking the main window twice does nothing, unhooking it twice is harmless, and unhooking a
// window that is not the hooked main window does nothing.
void HookMainWindow(core::WindowHandle window);
void UnhookMainWindow(core::WindowHandle window);

// Switches a running slideshow off (the archive readers call it before they show an error);
// nothing in a worker.
void StopAutoShow();

// --- The wheel over the main window (modEnqueueFromExplorerWheel.cpp) ---

// Wheel notches counted at an edge before the page turns; -1 right after a turn made from a
// scrolled page. Kept for the whole process.
extern int16_t WheelEdgeNotches;

enum class WheelCommand { None, ZoomIn, ZoomOut, TurnBack, TurnForward };

// VScroll1's values.
struct ScrollBarValues {
  int value = 0, min = 0, max = 0, smallChange = 1;
};

// What one notch depends on besides its key flags and direction.
struct WheelInputs {
  bool showingPage = false;    // ShowingPage
  bool zoomBusy = false;       // ZoomBusy
  double verticalScale = 0;    // the vertical ScrollScale: above 0 when the page is taller than the view
  ScrollBarValues bar;         // VScroll1
  bool turnPages = false;      // cfg::kWheelTurnsSlot: the wheel may turn pages
  std::string_view jump;       // cfg::kWheelJumpSlot: the scroll step factor
  std::string_view edgeCount;  // cfg::kWheelEdgeCountSlot: notches counted at an edge before the page turns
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
// The notch applied to the loaded main window, the page state and WheelEdgeNotches; nothing
// without a main window.
void HandleMouseWheel(int32_t keys, int32_t delta);

}  // namespace mainwindow
