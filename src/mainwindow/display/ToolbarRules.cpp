#include "mainwindow/display/ToolbarRules.h"

#include <algorithm>

#include "core/modMainStart.h"

namespace mainwindow {
namespace {

constexpr double kFontFactor = 1.65;
constexpr double kPanelFactor = 1.5;

bool Vertical(int side) {
  return side == viewer::kSideLeft || side == viewer::kSideRight;
}

// A left or top bar comes into view towards larger coordinates, a right or bottom one towards
// smaller ones.
bool ShowsUpwards(int side) {
  return side == viewer::kSideLeft || side == viewer::kSideTop;
}

// The frame's extent across the window's edge it stands at.
double Thickness(const SlideFrame& f) {
  return Vertical(f.side) ? f.frame.width : f.frame.height;
}

}  // namespace

bool IsToolbarFixed(bool autoHide, bool autoHideOnlyInFullScreen, bool fullScreen) {
  return !(autoHide || (autoHideOnlyInFullScreen && fullScreen));
}

bool IsNearToolbar(int side, const FrameBox& frame, double x, double y, bool shownByHover) {
  const double m = std::min(frame.width, frame.height);
  const bool near =
      frame.left - m < x && x < frame.left + frame.width + m && frame.top - m < y && y < frame.top + frame.height + m;
  if (!near || shownByHover) return near;
  if (side == viewer::kSideLeft) return y > 0.4 * frame.width;
  if (side == viewer::kSideTop) return y > 0.15 * frame.height;
  return true;
}

double BigButtonsListFontSize(bool on, double size) {
  return modMainStart::RoundHalfToEven(on ? size * kFontFactor : size / kFontFactor);
}

std::optional<double> BigButtonsPanelWidth(bool on, double width, double scaleWidth) {
  if (on) {
    const float half = static_cast<float>(scaleWidth / 2);
    const double grown = width * kPanelFactor;
    return half < grown ? half : grown;
  }
  const float thirteenth = static_cast<float>(scaleWidth / 13);
  if (thirteenth >= width) return std::nullopt;
  const float eighteenth = static_cast<float>(scaleWidth / 18);
  const double shrunk = width / kPanelFactor;
  return eighteenth > shrunk ? eighteenth : shrunk;
}

double SlidingCoordinate(const SlideFrame& f) {
  return Vertical(f.side) ? f.frame.left : f.frame.top;
}

double ShownPlace(const SlideFrame& f) {
  switch (f.side) {
    case viewer::kSideRight:
      return f.limit - f.frame.width;
    case viewer::kSideBottom:
      return f.scaleHeight - f.frame.height;
    default:
      return 0;
  }
}

// A bottom bar parks at the viewport's height, which is below the client area's bottom by the menu
// band in full screen; the layout parks it at the client height.
double ParkedPlace(const SlideFrame& f) {
  switch (f.side) {
    case viewer::kSideRight:
      return f.limit;
    case viewer::kSideBottom:
      return f.viewportHeight;
    default:
      return -Thickness(f);
  }
}

// A right bar within a step of its place is put exactly there, as the other sides are.
std::optional<double> AlreadyInView(const SlideFrame& f) {
  const double at = SlidingCoordinate(f);
  switch (f.side) {
    case viewer::kSideRight:
      if (at <= f.viewportWidth - f.frame.width + kSlideStep) return ShownPlace(f);
      break;
    case viewer::kSideBottom:
      if (at <= f.viewportHeight - f.frame.height + kSlideStep) return f.viewportHeight - f.frame.height;
      break;
    default:
      if (at >= -kSlideStep) return std::max(at, 0.0);
  }
  return std::nullopt;
}

bool SlideInGoesOn(const SlideFrame& f) {
  const double at = SlidingCoordinate(f);
  switch (f.side) {
    case viewer::kSideRight:
      return at > ShownPlace(f) + kSlideStep;
    case viewer::kSideBottom:
      return at > ShownPlace(f);
    default:
      return at < -kSlideStep;
  }
}

bool AlreadyParked(const SlideFrame& f) {
  const double at = SlidingCoordinate(f);
  switch (f.side) {
    case viewer::kSideRight:
      return at >= f.viewportWidth;
    case viewer::kSideBottom:
      return at >= f.viewportHeight;
    default:
      return at <= -Thickness(f);
  }
}

bool SlideOutGoesOn(const SlideFrame& f) {
  const double at = SlidingCoordinate(f);
  return ShowsUpwards(f.side) ? at > ParkedPlace(f) + kSlideStep : at < ParkedPlace(f) - kSlideStep;
}

double SlideStep(const SlideFrame& f, bool intoView) {
  return SlidingCoordinate(f) + (ShowsUpwards(f.side) == intoView ? kSlideStep : -kSlideStep);
}

}  // namespace mainwindow
