#pragma once

#include <array>
#include <cstdint>
#include <optional>

// Fit and zoom as arithmetic: how the shown page or pair stands at zoom 1, the room the window
// leaves for it, the zoom each view command gives and what the commands' indicators become. No
// window is touched here; the page engine's layout reads the window's room, calls these and writes the
// results back. Lengths are twips; zooms are (x, y) pairs, 1 = one page pixel per screen pixel.
namespace viewer {

using ZoomPair = std::array<double, 2>;

// The view commands.
enum ViewCommand : int32_t {
  kZoomOut = 0,
  kFitWidth = 1,
  kZoomIn = 2,
  kActualSize = 3,
  kRelayout = 4,
  kFitHeight = 5,
  kFitPage = 6,
  kLineJumpFit = 7,
};

// The shown page(s) and how a pair is arranged.
struct ShownPages {
  double width0 = 0, height0 = 0;  // the first page; 0 counts as 1 twip
  double width1 = 0, height1 = 0;  // the second page of a pair
  bool pair = false;               // double-page mode with a second page shown
  bool stackedItem = false;        // pairs stacked (menuDoublePageV)
  bool quarterTurn = false;        // the first page turned a quarter either way
  bool gap = false;                // a gap between the pages (menudoublepagseparation)
  bool sameSize = false;           // entry 300 "1": the larger page shrinks to the other's height (width)
};

// The pages as laid out at zoom 1: width and height, the gap as a fraction of the side the pages
// share, and each page's scale relative to the zoom. Composed at (zx, zy) the picture is
// width x zx x (1 + gapX) by height x zy x (1 + gapY).
struct ContentBox {
  double width = 1, height = 1;
  double gapX = 0, gapY = 0;
  ZoomPair pageScale{1, 1};
};
ContentBox ArrangePages(const ShownPages& pages);

// What of the window the page may take.
struct WindowRoom {
  double scaleWidth = 0, scaleHeight = 0;  // the client area
  double windowHeight = 0;                 // the outer height
  bool toolbarDocked = true;               // the toolbar keeps its own strip
  int toolbarSide = 0;                     // entry 108: 0 left, 1 right, 2 top, 3 bottom
  double frameWidth = 0, frameHeight = 0;  // frmControles
  bool fullScreen = false;                 // the window's own full screen, not its window state
  bool menuBarShown = true;
  bool panelShown = false;    // pct_FPVisible
  bool panelVisible = false;  // pct_FP.Visible(), the control's own flag
  double panelWidth = 0;
  double vscrollWidth = 0, hscrollHeight = 0;
  bool operator==(const WindowRoom&) const = default;
};

// The area for the page, and the same less the room of the vertical bar beside it or of the
// horizontal bar below it. In full screen with the menu bar shown the area reaches up under it.
struct AvailableArea {
  double width = 0, height = 0;
  double widthBesideBar = 0, heightAboveBar = 0;
};
AvailableArea AvailableAreaOf(const WindowRoom& room);

// Settings and menu states the fits follow.
struct FitSettings {
  bool enlargeLimited = false;   // entry 70 "0"
  double enlargeLimit = 2;       // entry 303 / 100
  double lineJumpPercent = 150;  // entry 248
  bool keepAspect = true;        // menuPermitirDeformarAlAjustar
  bool fullScreen = false;
};

// The largest picture the layout may ask for: the largest control (twips) and, through the
// screen's twips per pixel, the largest picture the composer makes.
struct PictureLimits {
  double maxControlWidth = 245745, maxControlHeight = 245745;
  double twipsPerPixelX = 15, twipsPerPixelY = 15;
};

// The largest composed picture: 16,383 pixels a side and 2^26 in all.
inline constexpr int kMaxPictureSide = 16383;
inline constexpr double kMaxPicturePixels = 67108864.0;
// Whether a picture of this size (twips) stays within the composer's cap, in the pixels the
// toolkit would give it.
bool WithinPictureCap(double width, double height, const PictureLimits& limits);

// The view-mode check marks a relayout reads (the first checked in this order decides).
struct CheckedMode {
  bool page = false, height = false, width = false, lineJump = false;
};

// The view before a command: its zoom, the zooms of the last fits (-100: none) and the size of
// the composed picture.
struct ViewState {
  ZoomPair zoom{1, 1};
  ZoomPair fitWidthZoom{-100, -100};
  ZoomPair fitBothZoom{-100, -100};
  double pictureWidth = 0, pictureHeight = 0;
};

// What a command does to the check marks and lit buttons; nothing where a field is empty.
struct Indicators {
  std::optional<bool> fitWidthLit, fitPageLit, actualSizeLit;  // cmdAjustar, cmdAjustarAmbos, cmd100
  std::optional<bool> widthChecked, heightChecked, pageChecked, lineJumpChecked, actualSizeChecked;
};

struct LayoutOutcome {
  ViewState view;
  std::array<bool, 2> viewFlags{false, false};  // room kept for the horizontal (0), vertical (1) bar
  Indicators indicators;
  bool zoomInEnabled = true, zoomOutEnabled = true;
};

struct LayoutRequest {
  int32_t command = kRelayout;
  ContentBox box;
  AvailableArea area;
  FitSettings settings;
  PictureLimits limits;
  CheckedMode checked;
  ViewState before;
};

// One command: the new zoom, picture size, fit memories, view flags, indicators and whether zoom
// in and out stay possible. A command outside 0-7 changes nothing but the availability.
LayoutOutcome LayOutView(const LayoutRequest& request);

}  // namespace viewer
