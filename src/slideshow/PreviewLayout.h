#pragma once

#include <cstdint>
#include <string>

// The page preview window's arithmetic, in twips: how large it grows with the main window, the
// range text of a screen, where the arrow keys lead, how a page fits its cell and where the
// enlarged view stands. Screens hold 20 cells in rows of 7, 7 and 6.
namespace slideshow {

inline constexpr int kPreviewCells = 20;
inline constexpr int kPreviewColumns = 7;
// The designed cell and the window's designed outer size, which goes with it.
inline constexpr int32_t kDesignCellWidth = 1680, kDesignCellHeight = 2095;
inline constexpr double kDesignOuterWidth = 12270, kDesignOuterHeight = 8115;

// The window's size for the room the main window offers. Only when both sides of the cell grow
// does anything change; otherwise the designed size stays (grown false, dw = dh = 0).
struct PreviewSizing {
  bool grown = false;
  int32_t cellWidth = kDesignCellWidth, cellHeight = kDesignCellHeight;
  double dw = 0, dh = 0;  // how much a cell grew
  double outerWidth = kDesignOuterWidth, outerHeight = kDesignOuterHeight;
};
// The available room is the screen or 0.9 times the main window's outer size, the smaller.
PreviewSizing SizePreview(double screenWidth, double screenHeight, double mainOuterWidth, double mainOuterHeight);

struct Rect {
  double left = 0, top = 0, width = 0, height = 0;
};
// Cell k's place with cells of that size: the designed place, moved by the growth of the cells
// to its left and above it.
Rect CellSlot(int k, int32_t cellWidth, int32_t cellHeight);

// How far the sizing moves the other controls (right, down).
struct Shift {
  double right = 0, down = 0;
};
Shift LabelShift(int cell, const PreviewSizing& size);
Shift ButtonShift(const PreviewSizing& size);        // OK and Cancel
Shift PresentationShift(const PreviewSizing& size);  // the controls in the empty seventh cell

// The zero padding of the range text: "0" up to 9 pages, "00" up to 99, "000" up to 999, else "0000".
std::string PageNumberFormat(int32_t pageCount);
// A page number padded to the format's width: page 7 with "000" gives "007".
std::string PaddedPageNumber(int32_t number, const std::string& format);
// "041 - 045": both ends padded to the format's width.
std::string RangeText(int32_t first, int32_t last, const std::string& format);

// The cell (0..19) of a page within its own screen.
int PositionInScreen(int32_t page);

enum class ArrowKey { Left, Up, Right, Down };
// What an arrow does from cell m: the screen to go to (-1 previous, 0 this one, +1 next) and the
// cell to select there.
struct ArrowMove {
  int screenStep = 0;
  int target = 0;
};
ArrowMove MoveByArrow(ArrowKey key, int from);

struct Size {
  double width = 0, height = 0;
};
// A page of width x height in a cell: fitted, but enlarged by at most 15 %. Rounded sizes; an
// empty page gives an empty size.
Size FitThumbnail(double width, double height, double cellWidth, double cellHeight);
// A page fitted to 1.8 times the cell, however small it is.
Size FitEnlarged(double width, double height, double cellWidth, double cellHeight);

// The pixels asked of the page loader: the cell's larger side (times `scale`), each side rounded.
int32_t RequestedPixels(double cellWidth, double cellHeight, double scale, double twipsPerPixelX,
                        double twipsPerPixelY);

// Where the enlarged view of cell k (its size in `view`) stands in a client area of that size:
// against the top row's top, the bottom row's bottom and the outer columns' sides, else centred on
// the cell, and never leaving the cell uncovered on any side it can cover.
Rect PlaceEnlarged(int k, Size view, const Rect& cell, double clientWidth, double clientHeight);

}  // namespace slideshow
