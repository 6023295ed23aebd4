#pragma once

#include <array>
#include <functional>

#include "platform/toolkit/Buttons.h"
#include "platform/toolkit/Form.h"
#include "platform/toolkit/Graphics.h"
#include "ui/MainWindowControls.h"

// The main window's toolbar: the size of its buttons, their places along the side it stands on
// (cfg::kToolbarSideSlot) and the size of its frame and border. Sizes are twips; buttons take the
// size of the first toolbar icon, grown on large screens when cfg::kBigButtonsSlot is on. The
// window hands in the parts it works on.
namespace ui {

// The toolbar's side as cfg::kToolbarSideSlot stores it.
enum ToolbarSide { kSideLeft = 0, kSideRight = 1, kSideTop = 2, kSideBottom = 3 };

// The main window's parts the layout places, and those whose room it keeps.
struct ToolbarParts {
  const tk::Form& window;                                   // frmMain: its client area
  tk::Control& frame;                                       // frmControles
  tk::Shape& border;                                        // Shape1, drawn around the frame
  std::array<tk::CommandButton*, kToolbarButtons> buttons;  // in ToolbarButton's order
  const tk::Control* shownListPanel;                        // pct_FP while it is shown, else nullptr
  const tk::Control& verticalBar;                           // VScroll1: a right toolbar leaves it room
  const tk::Control& horizontalBar;                         // HScroll1: a bottom toolbar leaves it room
  std::function<void()> layOutWindow;                       // the window's Form_Resize
};

// The parts of a window that has the main window's toolbar controls under their names.
template <class Window>
ToolbarParts ToolbarPartsOf(Window& window) {
  return {.window = window,
          .frame = window.frmControles,
          .border = window.Shape1,
          .buttons = window.ToolbarButtons(),
          .shownListPanel = window.pct_FPVisible ? &window.pct_FP : nullptr,
          .verticalBar = window.VScroll1,
          .horizontalBar = window.HScroll1,
          .layOutWindow = [&window] { window.Form_Resize(); }};
}

// Sizes all buttons, lays the toolbar out, then the window.
void ScaleToolbarButtons(const ToolbarParts& parts);
// Places the buttons and the frame, then sizes the frame.
void LayoutToolbar(const ToolbarParts& parts);
// With resize, sets the frame's length along the bar (and with relayout then lays the window
// out); always fits the border around the frame.
void ResizeToolbarFrame(const ToolbarParts& parts, bool resize, bool relayout);

}  // namespace ui
