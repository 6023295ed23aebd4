#pragma once

#include <optional>

#include "viewer/LayoutGeometry.h"

// The toolbar's rules as arithmetic: whether it is fixed, when the pointer counts as near it, how
// the big-buttons option grows and shrinks the page list, and where a slide moves the frame. All
// lengths in twips, in the main window's client coordinates.
namespace mainwindow {

// Each slide step moves the frame this far and then lets events run for this long.
inline constexpr double kSlideStep = 80;
inline constexpr float kSlideWaitSeconds = 0.03f;

// The toolbar stays in place unless it hides itself always, or only in full screen while the
// window is in full screen.
bool IsToolbarFixed(bool autoHide, bool autoHideOnlyInFullScreen, bool fullScreen);

struct FrameBox {
  double left = 0, top = 0, width = 0, height = 0;
};

// The pointer is near within the bar's thickness around the frame, the edges excluded. Until the
// bar has come out for the pointer, the top of a left bar (0.4 of its width) and of a top bar (0.15
// of its height) do not count, so the pointer can reach the window's corner and menus.
bool IsNearToolbar(int side, const FrameBox& frame, double x, double y, bool shownByHover);

// The page list's font size when the big buttons are switched on (x 1.65) or off (/ 1.65), to a
// whole size, halves to even.
double BigButtonsListFontSize(bool on, double size);
// The page-list panel's width after the switch, or nothing when it keeps its width: on, x 1.5 but
// at most half the client width; off, / 1.5 but at least an 18th of it, and only when it is wider
// than a 13th. The quotients of the client width are compared in single precision.
std::optional<double> BigButtonsPanelWidth(bool on, double width, double scaleWidth);

// What a slide reads of the window.
struct SlideFrame {
  int side = viewer::kSideLeft;
  FrameBox frame;
  double limit = 0;  // the page-list panel's left edge while it is shown, else the client width
  double scaleHeight = 0;
  double viewportWidth = 0, viewportHeight = 0;
};

// The coordinate that slides: Left of a left or right bar, Top of a top or bottom one.
double SlidingCoordinate(const SlideFrame& f);
// Where the bar is shown, and where a slide out of view leaves it.
double ShownPlace(const SlideFrame& f);
double ParkedPlace(const SlideFrame& f);
// Slide into view from a frame within a step of its place: where it is put (where it is, when it
// stays); nothing when it has to slide.
std::optional<double> AlreadyInView(const SlideFrame& f);
// Whether a slide into view takes one more step from where the frame is.
bool SlideInGoesOn(const SlideFrame& f);
bool AlreadyParked(const SlideFrame& f);
bool SlideOutGoesOn(const SlideFrame& f);
// The coordinate one step further into view, or out of it.
double SlideStep(const SlideFrame& f, bool intoView);

}  // namespace mainwindow
