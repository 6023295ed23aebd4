/*
 * Computes the thumbnails window's sizes, positions, page numbers and arrow moves from plain
 * numbers, touching no control. SizePreview comes first: its cell growth, dw and dh, feeds the
 * shifts of the other controls, and its cell size feeds CellSlot. FitThumbnail and FitEnlarged
 * share one fitting rule, and PlaceEnlarged then positions a view of the fitted size around its
 * cell. Cells count from 0 along the rows, pages from 1.
 */
#include "slideshow/PreviewLayout.h"

#include <algorithm>
#include <cmath>

namespace slideshow {
namespace {

constexpr double kRoomShare = 0.9;
constexpr double kThumbnailGrowth = 1.15;
constexpr double kEnlargement = 1.8;
// The height the designed cell leaves to one row of the window (labels and gaps), and the outer
// height of a grown window per row.
constexpr double kRowOverhead = 2705;

double Nearest(double value) {
  return std::nearbyint(value);  // halves to the even neighbour
}

// The side that decides fits exactly; the other keeps the page's shape.
Size FitWithin(double width, double height, double boxWidth, double boxHeight, double maxGrowth) {
  // An empty page would otherwise lead to a division by zero below.
  if (width <= 0 || height <= 0) return {};
  // The side that fills more of the box decides. A page of 1000 x 1000 in a cell of 1680 x 2095 is
  // decided by its width; with a growth limit of 1.15 it becomes 1150 x 1150, not 1680 wide.
  if (width / boxWidth >= height / boxHeight) {
    const double w = maxGrowth * width > boxWidth ? boxWidth : maxGrowth * width;
    return {Nearest(w), Nearest(height * w / width)};
  }
  const double h = maxGrowth * height > boxHeight ? boxHeight : maxGrowth * height;
  return {Nearest(width * h / height), Nearest(h)};
}

// Centred on the span, then moved so that the span's far end and then its near end are covered.
double PlaceAlong(double start, double length, double spanStart, double spanLength) {
  // The near end is corrected last, so it wins when `length` is too short to cover the whole span.
  const double spanEnd = spanStart + spanLength;
  if (spanEnd > start + length) start = spanEnd - length;
  if (start > spanStart) start = spanStart;
  return start;
}

}  // namespace

PreviewSizing SizePreview(double screenWidth, double screenHeight, double mainOuterWidth, double mainOuterHeight) {
  const double roomWidth = std::min(screenWidth, kRoomShare * mainOuterWidth);
  const double roomHeight = std::min(screenHeight, kRoomShare * mainOuterHeight);
  PreviewSizing size;
  if (roomHeight <= kDesignOuterHeight) return size;
  const double cellRatio = static_cast<double>(kDesignCellHeight) / kDesignCellWidth;
  // Three rows share the extra height: room for 9615 gives cells 500 higher, 2595, and by the
  // designed shape 2081 wide.
  double h = Nearest(kDesignCellHeight + (roomHeight - kDesignOuterHeight) / 3);
  double w = Nearest(h / cellRatio);
  // Seven columns of that width may not fit; then the width decides and the height follows from
  // it.
  if (kPreviewColumns * (w - kDesignCellWidth) + kDesignOuterWidth > roomWidth) {
    w = Nearest((roomWidth - kDesignOuterWidth) / kPreviewColumns + kDesignCellWidth);
    h = Nearest(w * kDesignCellHeight / kDesignCellWidth);
  }
  // Rounding or a narrow room can leave a side no larger than designed; `size` is still untouched
  // here, so the designed values go back whole.
  if (w <= kDesignCellWidth || h <= kDesignCellHeight) return size;
  size.grown = true;
  size.cellWidth = static_cast<int32_t>(w);
  size.cellHeight = static_cast<int32_t>(h);
  size.dw = w - kDesignCellWidth;
  size.dh = h - kDesignCellHeight;
  size.outerWidth = kPreviewColumns * size.dw + kDesignOuterWidth;
  // With no growth this is 3 * 2705 = 8115, the designed outer height, so kRowOverhead and
  // kDesignOuterHeight must change together.
  size.outerHeight = 3 * (size.dh + kRowOverhead);
  return size;
}

Rect CellSlot(int k, int32_t cellWidth, int32_t cellHeight) {
  // The last gap is 1700, not 1696.
  constexpr double kColumnLefts[kPreviewColumns] = {160, 1856, 3552, 5248, 6944, 8640, 10340};
  constexpr double kRowTops[3] = {60, 2420, 4780};
  const int column = k % kPreviewColumns, row = k / kPreviewColumns;
  return {kColumnLefts[column] + column * static_cast<double>(cellWidth - kDesignCellWidth),
          kRowTops[row] + row * static_cast<double>(cellHeight - kDesignCellHeight), static_cast<double>(cellWidth),
          static_cast<double>(cellHeight)};
}

// Half of its own cell's growth keeps a label's place relative to the cell's middle; downwards its
// own row's growth counts in full. Cell 8 moves by 1.5 dw and 2 dh.
Shift LabelShift(int cell, const PreviewSizing& size) {
  return {((cell % kPreviewColumns) + 0.5) * size.dw, ((cell / kPreviewColumns) + 1) * size.dh};
}

Shift ButtonShift(const PreviewSizing& size) {
  // Half the growth of the seven columns, so the buttons keep their distance from the window's
  // middle.
  return {3.5 * size.dw, 0};
}

Shift PresentationShift(const PreviewSizing& size) {
  // Six columns and two rows of growth, plus half a cell's own, follow the middle of the empty
  // cell.
  return {6.5 * size.dw, 2.5 * size.dh};
}

std::string PageNumberFormat(int32_t pageCount) {
  if (pageCount <= 9) return "0";
  if (pageCount <= 99) return "00";
  if (pageCount <= 999) return "000";
  return "0000";
}

std::string PaddedPageNumber(int32_t number, const std::string& format) {
  std::string text = std::to_string(number);
  // Only ever lengthens: a number wider than the format stays whole.
  if (text.size() < format.size()) text.insert(0, format.size() - text.size(), '0');
  return text;
}

std::string RangeText(int32_t first, int32_t last, const std::string& format) {
  return PaddedPageNumber(first, format) + " - " + PaddedPageNumber(last, format);
}

// Pages start at 1, so page 20 is cell 19 and page 21 is cell 0 of the next screen.
int PositionInScreen(int32_t page) {
  const int remainder = static_cast<int>(page % kPreviewCells);
  return remainder == 0 ? kPreviewCells - 1 : remainder - 1;
}

// Only works out the step; whether a previous or next screen exists is left to the caller.
ArrowMove MoveByArrow(ArrowKey key, int from) {
  constexpr int last = kPreviewCells - 1;
  switch (key) {
    case ArrowKey::Left:
      return from == 0 ? ArrowMove{-1, last} : ArrowMove{0, from - 1};
    case ArrowKey::Right:
      return from == last ? ArrowMove{+1, 0} : ArrowMove{0, from + 1};
    case ArrowKey::Up:
      // From the first row the move lands in the third row of the previous screen: cell 2 leads to
      // cell 16.
      if (from >= kPreviewColumns) return {0, from - kPreviewColumns};
      // The third row has no seventh cell: from the first row's seventh, the last cell.
      return from == kPreviewColumns - 1 ? ArrowMove{-1, last} : ArrowMove{-1, from + 2 * kPreviewColumns};
    case ArrowKey::Down:
      // Cell 12 is the last with a cell below it, 19.
      if (from < 2 * kPreviewColumns - 1) return {0, from + kPreviewColumns};
      // Down from the second row's seventh cell, which has nothing below it, starts the next screen.
      return from == 2 * kPreviewColumns - 1 ? ArrowMove{+1, 0} : ArrowMove{+1, from - 2 * kPreviewColumns};
  }
  return {};
}

Size FitThumbnail(double width, double height, double cellWidth, double cellHeight) {
  return FitWithin(width, height, cellWidth, cellHeight, kThumbnailGrowth);
}

Size FitEnlarged(double width, double height, double cellWidth, double cellHeight) {
  // The unlimited growth makes the deciding side always fill its box, even for a tiny page.
  return FitWithin(width, height, kEnlargement * cellWidth, kEnlargement * cellHeight, HUGE_VAL);
}

int32_t RequestedPixels(double cellWidth, double cellHeight, double scale, double twipsPerPixelX,
                        double twipsPerPixelY) {
  // Each side is converted by its own twips per pixel before comparing, as the two may differ.
  const double across = Nearest(scale * cellWidth / twipsPerPixelX);
  const double down = Nearest(scale * cellHeight / twipsPerPixelY);
  return static_cast<int32_t>(std::max(across, down));
}

Rect PlaceEnlarged(int k, Size view, const Rect& cell, double clientWidth, double clientHeight) {
  const int column = k % kPreviewColumns;
  const int row = k / kPreviewColumns;
  // The top row starts at the client area's top, the bottom row ends at its bottom, and the middle
  // row is centred on its cell.
  double top = row == 0 ? 0 : row == 1 ? cell.top + (cell.height - view.height) / 2 : clientHeight - view.height;
  double left = cell.left + (cell.width - view.width) / 2;
  if (column == 0) left = 0;
  // Cell 19 is no last column: the third row has six cells.
  if (column == kPreviewColumns - 1) left = clientWidth - view.width;
  // Must follow the edge alignment, which it overrides where the cell would otherwise show beside
  // the view.
  top = PlaceAlong(top, view.height, cell.top, cell.height);
  left = PlaceAlong(left, view.width, cell.left, cell.width);
  return {left, top, view.width, view.height};
}

}  // namespace slideshow
