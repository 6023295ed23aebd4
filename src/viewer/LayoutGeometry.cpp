/*
 * Works out places for the window's parts by plain arithmetic and moves nothing itself.
 * LayoutWindow goes in a fixed order: toolbar frame, viewport, scroll bars, and last the overlay,
 * which PageOverlayPlace derives from those three. The other functions stand apart from that pass
 * and answer from their arguments; PlacementToStore only lists changes and leaves storing them to
 * its caller.
 */
#include "viewer/LayoutGeometry.h"

#include <cmath>
#include <initializer_list>

#include "core/ConfigAccess.h"
#include "core/modMainStart.h"

namespace viewer {
namespace {

std::string Twips(double value) {
  // The cast to a whole number keeps std::to_string from writing decimals: 1234.0 becomes 1234,
  // not 1234.000000.
  return std::to_string(static_cast<long long>(modMainStart::RoundHalfToEven(value)));
}

}  // namespace

int ToolbarSideOf(const std::string& slot108) {
  for (const int side : {kSideRight, kSideTop, kSideBottom})
    if (cfg::IsChoice(slot108, side)) return side;
  return kSideLeft;
}

LayoutResult LayoutWindow(const LayoutInput& in) {
  LayoutResult out;
  // P: the right edge of the area left of the page-list panel.
  const double p = in.panelShown ? in.panelLeft : in.scaleWidth;
  const bool frameIn = in.toolbarFixed || in.pointerAtToolbar;
  out.frameLeft = in.frameLeft;
  out.frameTop = in.frameTop;
  if (in.side == kSideRight) out.frameLeft = frameIn ? p - in.frameWidth : p;
  if (in.side == kSideBottom) out.frameTop = frameIn ? in.scaleHeight - in.frameHeight : in.scaleHeight;

  // The viewport starts m higher and is m taller, so its bottom edge stays put: a window height of
  // 9300 over a client height of 9000 gives m = 300, top -300, height 9300.
  const double m =
      in.menuBarShown && in.fullScreen ? modMainStart::RoundHalfToEven(in.windowHeight - in.scaleHeight) : 0;
  // The panel must end at the client area's right edge (panelLeft + panelWidth = scaleWidth), or
  // the viewport's width, taken from panelWidth, disagrees with the bars, placed from P.
  const double panel = in.panelShown ? in.panelWidth : 0;
  double width = modMainStart::RoundHalfToEven(in.scaleWidth - panel);
  double height = modMainStart::RoundHalfToEven(in.scaleHeight + m);
  out.viewportTop = -m;
  // Only a fixed toolbar takes room from the viewport; one that slides out lies over it.
  if (in.toolbarFixed) {
    switch (in.side) {
      case kSideLeft:
        out.viewportLeft = in.frameWidth;
        width = modMainStart::RoundHalfToEven(in.scaleWidth - panel - in.frameWidth);
        break;
      case kSideRight:
        width = modMainStart::RoundHalfToEven(in.scaleWidth - panel - in.frameWidth);
        break;
      case kSideTop:
        out.viewportTop = in.frameHeight - m;
        height = modMainStart::RoundHalfToEven(in.scaleHeight - in.frameHeight + m);
        break;
      default:
        height = modMainStart::RoundHalfToEven(in.scaleHeight - in.frameHeight + m);
        break;
    }
  }
  // A client width of 3000 less a panel of 2500 and a frame of 900 gives -400, hence 1.
  out.viewportWidth = width > 0 ? width : 1;
  out.viewportHeight = height > 0 ? height : 1;

  out.vscrollLeft = p - in.vscrollWidth;
  // The horizontal bar ends where the vertical one begins, so they do not overlap in the corner.
  out.hscrollWidth = out.vscrollLeft;
  out.hscrollTop = in.hscrollTop;
  if (out.viewportHeight > in.hscrollHeight) {
    out.vscrollHeight = in.scaleHeight;
    out.hscrollTop = in.scaleHeight - in.hscrollHeight;
  }

  const OverlayPlace overlay =
      PageOverlayPlace(in.side, in.toolbarFixed, out.frameLeft, out.frameTop, out.vscrollLeft, out.hscrollTop,
                       out.viewportLeft, out.viewportTop, in.overlayWidth, in.overlayHeight);
  out.overlayLeft = overlay.left;
  out.overlayTop = overlay.top;
  return out;
}

OverlayPlace PageOverlayPlace(int side, bool toolbarFixed, double frameLeft, double frameTop, double vscrollLeft,
                              double hscrollTop, double viewportLeft, double viewportTop, double width, double height) {
  OverlayPlace place;
  // Subtracting the viewport's origin turns client coordinates into viewport ones. Beside a fixed
  // right toolbar that origin is 0, and the factor 1.1 leaves a tenth of the width as gap: 11100 -
  // 1.1 * 1000 = 10000.
  place.left = side == kSideRight && toolbarFixed ? frameLeft - 1.1 * width : vscrollLeft - width - viewportLeft;
  place.top = side == kSideBottom && toolbarFixed ? frameTop - 1.1 * height : hscrollTop - height - viewportTop;
  return place;
}

double HorizontalBarRoom(double horizontalScale, bool verticalViewFlag, int side, bool toolbarFixed,
                         double hscrollHeight) {
  const bool room = horizontalScale > 0 && verticalViewFlag && (side != kSideBottom || !toolbarFixed);
  return room ? hscrollHeight : 0;
}

double VerticalBarRoom(double verticalScale, bool horizontalViewFlag, int side, bool toolbarFixed,
                       double vscrollWidth) {
  const bool room = verticalScale > 0 && horizontalViewFlag && (side != kSideRight || !toolbarFixed);
  return room ? vscrollWidth : 0;
}

std::optional<int> FitCommandFor(const CheckedFits& fits, bool force) {
  if (fits.width) return 1;
  if (fits.height) return 5;
  if (fits.page) return 6;
  if (fits.lineJump) return 7;
  // Forcing never overrides a checked fit: page checked and forced still gives 6.
  if (force) return 4;
  return std::nullopt;
}

std::vector<std::pair<int, std::string>> PlacementToStore(bool visible, bool minimized, bool maximized, bool fullScreen,
                                                          const std::string& slot110, double left, double top,
                                                          double width, double height) {
  std::vector<std::pair<int, std::string>> changes;
  if (!visible || minimized || fullScreen) return changes;
  const std::string state = maximized ? "1" : "0";
  if (slot110 != state) changes.emplace_back(110, state);
  // A maximised window's rectangle is left out, so the stored one stays that of the normal window.
  if (state == "0") {
    changes.emplace_back(111, Twips(left));
    changes.emplace_back(112, Twips(top));
    changes.emplace_back(113, Twips(width));
    changes.emplace_back(114, Twips(height));
  }
  return changes;
}

}  // namespace viewer
