/*
 * Turns pointer positions, distances and sizes into decisions and scroll positions. The functions
 * keep no state: the caller passes in the current values, such as the bar's value or where the
 * cursor last woke, and applies the result itself.
 */
#include "mainwindow/input/MouseRules.h"

#include <algorithm>
#include <cmath>

namespace mainwindow {
namespace {

int32_t RoundToWhole(double v) {
  return static_cast<int32_t>(std::lround(v));
}

}  // namespace

int SideOfPress(bool halvesOn, double viewportX, double viewportWidth) {
  return halvesOn && viewportX > viewportWidth / 2 ? 1 : 0;
}

int64_t ClickWaitMs(int doubleClickMs, bool plainWait) {
  return plainWait ? doubleClickMs : std::llround(doubleClickMs * 1.1);
}

int32_t CentredValue(double pointTwips, double viewportSize, double scale, int32_t max) {
  // A point at 6000 in a viewport of 4000 with scale 15 gives 4000 / 15, rounded to 267. A
  // negative max counts as 0, because std::clamp needs ordered bounds.
  return std::clamp(RoundToWhole((pointTwips - viewportSize / 2) / scale), 0, std::max(max, 0));
}

double TurnLimit(double pictureSize, double screenSize) {
  return std::min(0.6 * pictureSize, 0.25 * screenSize);
}

DragTurn DecideTurn(const TurnAxis& a) {
  // The drag must pass the limit, not just reach it, and a page that fits can turn either way, by
  // the sign of delta.
  if (a.delta > a.limit && a.atStart && a.previousEnabled) return DragTurn::Previous;
  if (-a.delta > a.limit && a.atEnd && a.nextEnabled) return DragTurn::Next;
  return DragTurn::None;
}

PanResult PanAlong(const PanAxis& a) {
  const double s = a.scale;
  int32_t t = RoundToWhole(a.pointer - a.grab + a.offset);
  if (-a.max * s > t) t = RoundToWhole(-a.max * s);
  if (t > -a.min * s) t = RoundToWhole(-a.min * s);
  int32_t w = RoundToWhole(a.min - t / s);
  // Rounding towards the grabbed point keeps a slow upward drag from snapping back a unit.
  if (w < a.value) w = RoundToWhole(a.min - t / s + 0.4);
  // Between the ends the picture keeps its finer offset: with min 0 and scale 15, an offset of
  // -307 gives 20 while the picture stays at -307. At an end both are aligned exactly.
  if (w > a.min && w < a.max) return {w, t};
  const int32_t value = w >= a.max ? a.max : a.min;
  return {value, RoundToWhole(-value * s)};
}

bool CursorWakes(double x, double y, int32_t wakeX, int32_t wakeY) {
  return std::abs(x - wakeX) > kCursorWakeTwips || std::abs(y - wakeY) > kCursorWakeTwips;
}

double MenuBandHeight(double x, double toolbarRight, double menuBarHeight) {
  return toolbarRight > x ? 1 : menuBarHeight;
}

bool BelowMenuBarBand(double y, double screenHeight, double menuBarHeight) {
  // With a menu bar of 300 on a screen 12000 high, hiding starts at 600, well below the bar
  // itself.
  return y >= std::max(screenHeight / 100, 2 * menuBarHeight);
}

EdgeBars ScrollBarsNearEdges(double x, double y, double width, double height, double screenWidth, double screenHeight) {
  // Being near one edge is enough. On a screen and viewport 20000 wide, bars show from x = 19800
  // and hide up to 19600; the gap prevents flicker.
  const bool insideNear = x < width - screenWidth / 100 && y < height - screenHeight / 100;
  if (!insideNear) return EdgeBars::Show;
  if (x <= width - screenWidth / 50 && y <= height - screenHeight / 50) return EdgeBars::Hide;
  return EdgeBars::Keep;
}

bool MusicStripWantedOverPicture(double x, double y, double W, double H, double T, double hscrollHeight) {
  return x <= 1.5 * W && y > T + 0.3 * H - hscrollHeight;
}

bool MusicStripWantedOverBackground(double x, double y, double W, double H, double T) {
  return x <= 1.5 * W && y > T - 0.3 * H;
}

}  // namespace mainwindow
