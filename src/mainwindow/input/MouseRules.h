#pragma once

#include <cstdint>

// The arithmetic of the mouse on the page, in twips, apart from any window: which half was
// pressed, how long a press waits for its double click, when a drag turns the page, where a pan
// puts the scroll bar and the picture, and the bands near the screen's edges in full screen.
namespace mainwindow {

// A point of the main window's client area, in twips.
struct TwipPoint {
  double x = 0;
  double y = 0;
};

// Action codes the mouse settings give each button.
enum MouseAction : int16_t {
  kActionNext = 1,
  kActionPrevious = 2,
  kActionDrag = 3,
  kActionLineJump = 4,
  kActionPopup = 5,
  kActionZoomIn = 6,
  kActionZoomOut = 7,
  kActionNothing = 8,
  kActionCentre = 9,
  kActionDoublePagePairs = 10,
  kActionMagnifierMode = 11,
  kActionNextComic = 12,
  kActionPreviousComic = 13,
  kActionFullScreen = 14,
  kActionRotateClockwise = 15,
  kActionRotateCounterClockwise = 16,
  kActionComicManager = 17,
  kActionDoublePage = 18,
  kActionMagnifierWhileHeld = 19,
  kActionReverseLineJump = 20,
};

// Index of (button 1..6, side 0/1) in the action tables.
inline int ActionIndex(int button, int side) {
  return (button - 1) + 6 * side;
}

// Side 1 only with halves on and the point right of the middle (the middle line is the left half).
int SideOfPress(bool halvesOn, double viewportX, double viewportWidth);

// How long a press waits for its double click: 1.1 times the double-click time, or the plain time
// when the double action does nothing or the press shows the magnifier.
int64_t ClickWaitMs(int doubleClickMs, bool plainWait);

// The scroll-bar value that puts a point (twips of the picture) in the middle of the viewport,
// within 0..max.
int32_t CentredValue(double pointTwips, double viewportSize, double scale, int32_t max);

// A drag turns the page once it goes this far: 60 % of the picture, at most a quarter of the screen.
double TurnLimit(double pictureSize, double screenSize);

enum class DragTurn { None, Previous, Next };

// One axis of a drag: delta is the pointer's distance from where it grabbed (positive down or
// right); at the start or end means the bar stands there (or the page fits that way).
struct TurnAxis {
  double delta = 0;
  double limit = 0;
  bool atStart = false;
  bool atEnd = false;
  bool previousEnabled = false;
  bool nextEnabled = false;
};
DragTurn DecideTurn(const TurnAxis& axis);

// One axis of a pan: pointer and grab are twips inside the picture, offset is the picture's Top
// (or Left), scale the twips per bar unit (> 0).
struct PanAxis {
  double pointer = 0;
  double grab = 0;
  double offset = 0;
  double scale = 1;
  int32_t min = 0;
  int32_t max = 0;
  int32_t value = 0;
};
struct PanResult {
  int32_t value = 0;   // the bar's new value
  int32_t offset = 0;  // the picture's new Top (or Left)
};
PanResult PanAlong(const PanAxis& axis);

// A hidden cursor wakes only once the pointer has gone this far from where it last woke.
constexpr double kCursorWakeTwips = 350;
bool CursorWakes(double x, double y, int32_t wakeX, int32_t wakeY);

// Full screen: the top band that brings the menu bar back is 1 twip over the toolbar's column
// (toolbarRight is its Left + Width + the menu bar's height), else the menu bar's height.
double MenuBandHeight(double x, double toolbarRight, double menuBarHeight);
// The menu bar hides again only below both 1 % of the screen and twice its own height.
bool BelowMenuBarBand(double y, double screenHeight, double menuBarHeight);

// Full screen scroll bars by the viewport position: shown near the right or bottom edge (within 1 %
// of the screen), hidden well inside (2 %), left alone between.
enum class EdgeBars { Keep, Show, Hide };
EdgeBars ScrollBarsNearEdges(double x, double y, double width, double height, double screenWidth, double screenHeight);

// The music strip (W, H, T its size and top) comes out near its corner: over the picture the bar
// under it counts, over the background the band reaches 30 % of the strip above it.
bool MusicStripWantedOverPicture(double x, double y, double W, double H, double T, double hscrollHeight);
bool MusicStripWantedOverBackground(double x, double y, double W, double H, double T);

}  // namespace mainwindow
