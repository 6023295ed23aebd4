#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ui/ToolbarLayout.h"

// The main window's layout as arithmetic: where the toolbar frame, the viewport, the scroll bars
// and the page-number overlay go for a client area, a toolbar side and mode, the page-list panel
// and full screen; how a page that fits is centred; which fit a layout applies again; and which
// placement settings a pass stores. All lengths in twips.
namespace viewer {

using enum ui::ToolbarSide;
// The toolbar side a settings text names; anything else is the left.
int ToolbarSideOf(const std::string& slot108);

struct LayoutInput {
  double scaleWidth = 0, scaleHeight = 0;  // the client area under the menu bar
  double windowHeight = 0;                 // the whole window
  bool menuBarShown = true;
  bool fullScreen = false;
  int side = kSideLeft;
  bool toolbarFixed = true;
  bool pointerAtToolbar = false;  // a hiding toolbar has slid out
  bool panelShown = false;
  double panelLeft = 0, panelWidth = 0;
  double frameLeft = 0, frameTop = 0, frameWidth = 0, frameHeight = 0;
  double vscrollWidth = 0, hscrollHeight = 0;
  double hscrollTop = 0;  // kept when the viewport is not taller than the bar
  double overlayWidth = 0, overlayHeight = 0;
};

struct LayoutResult {
  double frameLeft = 0, frameTop = 0;
  double viewportLeft = 0, viewportTop = 0, viewportWidth = 1, viewportHeight = 1;
  double vscrollLeft = 0;
  std::optional<double> vscrollHeight;  // unchanged when the viewport is not taller than the bar
  double hscrollWidth = 0, hscrollTop = 0;
  double overlayLeft = 0, overlayTop = 0;  // in the viewport
};

// A right or bottom toolbar is placed in or parked just outside; a left or top one is not moved.
// With the menu bar over a full-screen window the viewport reaches up under it. A viewport too
// small for the toolbar and the panel is 1 twip in that direction.
LayoutResult LayoutWindow(const LayoutInput& in);

// Where the page-number overlay stands in the viewport: at its bottom right, clear of the scroll
// bars, or of a fixed toolbar on the right or at the bottom.
struct OverlayPlace {
  double left = 0, top = 0;
};
OverlayPlace PageOverlayPlace(int side, bool toolbarFixed, double frameLeft, double frameTop, double vscrollLeft,
                              double hscrollTop, double viewportLeft, double viewportTop, double width, double height);

// The room the horizontal bar keeps under a page that fits vertically: its height when the page
// is wider than the viewport, the last fit kept room for the bar, and the bar does not lie on a
// fixed bottom toolbar's strip. The vertical bar's room beside a page mirrors it on the right.
double HorizontalBarRoom(double horizontalScale, bool verticalViewFlag, int side, bool toolbarFixed,
                         double hscrollHeight);
double VerticalBarRoom(double verticalScale, bool horizontalViewFlag, int side, bool toolbarFixed, double vscrollWidth);

struct CheckedFits {
  bool width = false, height = false, page = false, lineJump = false;
};
// The fit command a layout applies again: the first checked of fit width (1), fit height (5),
// fit page (6), fit for the line jump (7); else, when forced, a relayout at the zoom (4).
std::optional<int> FitCommandFor(const CheckedFits& fits, bool force);

// The settings a layout pass stores: nothing while the window is minimised, hidden or in full
// screen; the maximised state (cfg::kMaximisedSlot) when it changed; and, while not maximised, the window's
// rectangle (cfg::kWindowLeftSlot to cfg::kWindowHeightSlot), changed or not.
std::vector<std::pair<int, std::string>> PlacementToStore(bool visible, bool minimized, bool maximized, bool fullScreen,
                                                          const std::string& slot110, double left, double top,
                                                          double width, double height);

}  // namespace viewer
