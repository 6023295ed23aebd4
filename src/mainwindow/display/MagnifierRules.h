#pragma once

// The magnifier's rules as arithmetic: how much it magnifies, how large its window is, when the
// pointer has moved far enough to place it again, and where it goes. Lengths are twips in the main
// window's client coordinates; zooms are factors (1 = 100 %).
namespace mainwindow {

// The zoom items, in the order of their stored numbers ("0", "1", "2").
enum class MagnifierZoom { Automatic, Medium, High };
// The size items, in the order of their stored numbers.
enum class MagnifierSize { Little, Medium, Big };

// The zoom the magnified picture is composed at, from the shown page's zoom (zh, zv). Automatic
// gives a page shown below 70 % its natural size and a larger one 1 / 0.7 of its zoom, with both
// axes magnified alike (as the axis of the larger factor is); Medium is 1.7 times the shown zoom,
// High 2.5 times.
// Nothing (0, 0) for a zoom that is not above 0.
struct MagnifierFactors {
  double fx = 0, fy = 0;
};
MagnifierFactors MagnifierZoomFactors(MagnifierZoom zoom, double zh, double zv);

// The window: a half, a third or a quarter of the screen in each direction.
struct MagnifierWindow {
  double width = 0, height = 0;
};
MagnifierWindow MagnifierWindowSize(MagnifierSize size, double screenWidth, double screenHeight);

// The window is placed again only after the pointer moved 50 twips or more, counted as the sum of
// the horizontal and vertical distances from the last placement.
bool MagnifierMoves(double lastX, double lastY, double x, double y);

// Where the window and the magnified picture go for the pointer at (x, y).
struct MagnifierView {
  double windowWidth = 0, windowHeight = 0;
  double pageLeft = 0, pageTop = 0;  // the shown picture's top-left in the main window
  double ratio = 0;                  // magnified picture / shown picture
  bool pageShown = false;
};
struct MagnifierPlace {
  bool shown = false;
  double windowLeft = 0, windowTop = 0;
  double pictureLeft = 0, pictureTop = 0;  // the magnified picture inside the window
};
// The window is centred on the point and the magnified picture put so that the page point under the
// pointer (whole twips, halves to even) sits at the window's centre. Hidden for a point at 0 or
// less on either axis and while no page is shown.
MagnifierPlace PlaceMagnifier(double x, double y, const MagnifierView& view);

}  // namespace mainwindow
