#pragma once

// The main window's toolbar: the size of its buttons, their places along the side it stands on
// (entry 108: "0" left, "1" right, "2" top, "3" bottom) and the size of its frame and border.
// Sizes are twips; buttons take the size of the first toolbar icon, grown on large screens when
// entry 293 is "1". Works on the installed main window and does nothing without one.
namespace viewer {

// Sizes all buttons, lays the toolbar out, then the window.
void ScaleToolbarButtons();
// Places the buttons and the frame, then sizes the frame.
void LayoutToolbar();
// With resize, sets the frame's length along the bar (and with relayout then lays the window
// out); always fits the border around the frame.
void ResizeToolbarFrame(bool resize, bool relayout);

}  // namespace viewer
