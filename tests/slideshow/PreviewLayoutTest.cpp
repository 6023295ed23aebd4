// The thumbnails window's arithmetic: its growth with the main window, the range text, the arrow
// table, the fits and the enlarged view's place.
#include <gtest/gtest.h>

#include <string>

#include "slideshow/PreviewLayout.h"

namespace {

using slideshow::ArrowKey;

// 1920 x 1080 pixels at 15 twips per pixel.
constexpr double kScreenWidth = 28800, kScreenHeight = 16200;

// Each bound is the lesser of the screen's side and 0.9 times the main window's; the screen's side
// is not reduced, so 13500 stays 13500. The cell grows only if both bounds exceed the designed
// 12270 x 8115. The height bound sizes it first; if seven such columns would pass the width bound,
// the width sizes it instead. The other side follows from the shape 1680 : 2095.
TEST(PreviewLayout, TheWindowGrowsWithTheMainWindowKeepingTheCellsShape) {
  struct Case {
    const char* name;
    double screenWidth, screenHeight, mainWidth, mainHeight;
    bool grown;
    int32_t cellWidth, cellHeight;
    double outerWidth, outerHeight;
  } cases[] = {
      {"0.9 times the height is 8115 or less", kScreenWidth, kScreenHeight, 28800, 9016, false, 1680, 2095, 12270,
       8115},
      // H = 14580: h = 2095 + 6465 / 3 = 4250, w = 4250 / (2095 / 1680) = 3408.1.
      {"tall and wide: the height decides", kScreenWidth, kScreenHeight, 28800, 16200, true, 3408, 4250, 24366, 14580},
      // W = 13500: w = 1230 / 7 + 1680 = 1855.7, h = 1856 * 2095 / 1680 = 2314.5.
      {"tall and narrow: the width decides", kScreenWidth, kScreenHeight, 15000, 16200, true, 1856, 2314, 13502, 8772},
      {"a width that gives no wider cell", kScreenWidth, kScreenHeight, 13000, 16200, false, 1680, 2095, 12270, 8115},
      {"the screen is smaller than the main window", 13500, 14580, 40000, 40000, true, 1856, 2314, 13502, 8772},
      // (H - 8115) / 3 = 1.5: h = 2096 (halves to even), w = 1680.8.
      {"halves round to even", kScreenWidth, 8119.5, 40000, 40000, true, 1681, 2096, 12277, 8118},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const slideshow::PreviewSizing size =
        slideshow::SizePreview(c.screenWidth, c.screenHeight, c.mainWidth, c.mainHeight);
    EXPECT_EQ(size.grown, c.grown);
    EXPECT_EQ(size.cellWidth, c.cellWidth);
    EXPECT_EQ(size.cellHeight, c.cellHeight);
    EXPECT_EQ(size.dw, c.cellWidth - 1680);
    EXPECT_EQ(size.dh, c.cellHeight - 2095);
    // The outer size is built from the rounded cell, so it can pass its bound a little: 12270 + 7
    // * 176 = 13502 for a bound of 13500.
    EXPECT_EQ(size.outerWidth, c.outerWidth);
    EXPECT_EQ(size.outerHeight, c.outerHeight);
  }
}

// Cells run seven to a row, so cell k moves by k % 7 whole growths across and k / 7 down: cell 19
// by 5 * 176 and 2 * 219.
TEST(PreviewLayout, GrownCellsLabelsAndButtonsMoveByTheGrowthBeforeThem) {
  const slideshow::PreviewSizing size = slideshow::SizePreview(kScreenWidth, kScreenHeight, 15000, 16200);
  ASSERT_EQ(size.dw, 176);
  ASSERT_EQ(size.dh, 219);
  struct Case {
    int k;
    double left, top;
  } cells[] = {{0, 160, 60}, {6, 10340 + 6 * 176, 60}, {7, 160, 2420 + 219}, {19, 8640 + 5 * 176, 4780 + 2 * 219}};
  for (const Case& c : cells) {
    SCOPED_TRACE(c.k);
    const slideshow::Rect slot = slideshow::CellSlot(c.k, size.cellWidth, size.cellHeight);
    EXPECT_EQ(slot.left, c.left);
    EXPECT_EQ(slot.top, c.top);
    EXPECT_EQ(slot.width, 1856);
    EXPECT_EQ(slot.height, 2314);
  }
  // A label is centred at the bottom of its cell, so it also takes half of its own column's
  // growth, 0.5 * 176 = 88, and the whole of its own row's.
  EXPECT_EQ(slideshow::LabelShift(0, size).right, 88);
  EXPECT_EQ(slideshow::LabelShift(0, size).down, 219);
  EXPECT_EQ(slideshow::LabelShift(19, size).right, 5.5 * 176);
  EXPECT_EQ(slideshow::LabelShift(19, size).down, 3 * 219);
  // OK and Cancel keep to the middle of seven columns, 3.5 * 176 = 616; the next shift is 6.5
  // columns and 2.5 rows, its half twip unrounded.
  EXPECT_EQ(slideshow::ButtonShift(size).right, 616);
  EXPECT_EQ(slideshow::ButtonShift(size).down, 0);
  EXPECT_EQ(slideshow::PresentationShift(size).right, 1144);
  EXPECT_EQ(slideshow::PresentationShift(size).down, 547.5);
}

TEST(PreviewLayout, TheRangeIsPaddedToTheWidthOfTheLargestPageNumber) {
  struct Case {
    int32_t pages, first, last;
    const char* text;
  } cases[] = {
      {5, 1, 5, "1 - 5"},           {9, 1, 9, "1 - 9"},
      {10, 1, 10, "01 - 10"},       {45, 1, 20, "01 - 20"},
      {45, 41, 45, "41 - 45"},      {99, 81, 99, "81 - 99"},
      {100, 1, 20, "001 - 020"},    {999, 981, 999, "981 - 999"},
      {1000, 1, 20, "0001 - 0020"}, {9999, 9981, 9999, "9981 - 9999"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The page count sets the number of digits, not the range shown: 99 pages give two, 100 give
    // three, even for pages 1 to 20.
    EXPECT_EQ(slideshow::RangeText(c.first, c.last, slideshow::PageNumberFormat(c.pages)), c.text);
  }
}

TEST(PreviewLayout, APageHasItsCellWithinItsOwnScreen) {
  const std::pair<int32_t, int> cases[] = {{1, 0}, {7, 6}, {20, 19}, {21, 0}, {27, 6}, {40, 19}, {45, 4}, {9999, 18}};
  // Pages count from 1 and cells from 0, so the cell is (page - 1) % 20: page 20 gives 19, page 21
  // gives 0.
  for (const auto& [page, cell] : cases) EXPECT_EQ(slideshow::PositionInScreen(page), cell) << page;
}

// The rows are 0 to 6, 7 to 13 and 14 to 19, the last one cell short. Up from the first row keeps
// the column but is capped at the last cell: 6 + 14 = 20 becomes 19. Down from cell 13 finds no
// cell 20 and goes to the next screen's cell 0, while the third row keeps its column, 19 to 5. The
// page count plays no part here, so the window itself must refuse a target past the last page.
TEST(PreviewLayout, ArrowsMoveWithinTheScreenAndAcrossItsEdges) {
  struct Case {
    const char* name;
    ArrowKey key;
    int from, screenStep, target;
  } cases[] = {
      {"left", ArrowKey::Left, 5, 0, 4},
      {"left from the first cell", ArrowKey::Left, 0, -1, 19},
      {"right", ArrowKey::Right, 18, 0, 19},
      {"right from the last cell", ArrowKey::Right, 19, +1, 0},
      {"up from the second row", ArrowKey::Up, 7, 0, 0},
      {"up from the third row", ArrowKey::Up, 19, 0, 12},
      {"up from the first row", ArrowKey::Up, 3, -1, 17},
      {"up from the first row's first", ArrowKey::Up, 0, -1, 14},
      {"up from the first row's seventh", ArrowKey::Up, 6, -1, 19},
      {"down from the first row", ArrowKey::Down, 0, 0, 7},
      {"down to the third row's last", ArrowKey::Down, 12, 0, 19},
      {"down from the second row's seventh", ArrowKey::Down, 13, +1, 0},
      {"down from the third row", ArrowKey::Down, 14, +1, 0},
      {"down from the last cell", ArrowKey::Down, 19, +1, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const slideshow::ArrowMove move = slideshow::MoveByArrow(c.key, c.from);
    EXPECT_EQ(move.screenStep, c.screenStep);
    EXPECT_EQ(move.target, c.target);
  }
}

// The scale is the smallest of the two side ratios and 1.15. For 1500 x 1800 it is 1680 / 1500 =
// 1.12; for 600 x 900 both ratios exceed 2, so 1.15 decides. A page without width gives 0 x 0.
TEST(PreviewLayout, ThumbnailsFitTheirCellGrowingAtMostFifteenPercent) {
  struct Case {
    const char* name;
    double width, height, fitWidth, fitHeight;
  } cases[] = {
      {"a large upright page: the height decides", 30000, 45000, 1397, 2095},
      {"a large wide page: the width decides", 45000, 30000, 1680, 1120},
      {"the cell's own shape", 3360, 4190, 1680, 2095},
      {"a small page grows by 15 %", 600, 900, 690, 1035},
      {"a page just below the cell fills it", 1500, 1800, 1680, 2016},
      {"an empty page", 0, 900, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const slideshow::Size fit = slideshow::FitThumbnail(c.width, c.height, 1680, 2095);
    EXPECT_EQ(fit.width, c.fitWidth);
    EXPECT_EQ(fit.height, c.fitHeight);
  }
  // However small, the enlarged view is 1.8 times the cell.
  const slideshow::Size enlarged = slideshow::FitEnlarged(600, 900, 1680, 2095);
  // The 15 % limit does not hold here: the page takes the full height 1.8 * 2095 = 3771, and 3771
  // * 600 / 900 = 2514.
  EXPECT_EQ(enlarged.width, 2514);
  EXPECT_EQ(enlarged.height, 3771);
  EXPECT_EQ(slideshow::FitEnlarged(45000, 30000, 1680, 2095).width, 3024);
}

TEST(PreviewLayout, TheLoaderIsAskedForTheCellsLargerSideInPixels) {
  EXPECT_EQ(slideshow::RequestedPixels(1680, 2095, 1, 15, 15), 140);    // 112 x 139.7
  EXPECT_EQ(slideshow::RequestedPixels(1680, 2095, 1.8, 15, 15), 251);  // 201.6 x 251.4
  EXPECT_EQ(slideshow::RequestedPixels(3408, 4250, 1, 7.5, 7.5), 567);
  EXPECT_EQ(slideshow::RequestedPixels(3000, 1500, 1, 15, 15), 200);
}

// Centring moves the 3024 x 3771 view (3024 - 1680) / 2 = 672 left and (3771 - 2095) / 2 = 838 up
// from its cell. Cell 19 ends its row but stands in the sixth column, so it is still centred
// across.
TEST(PreviewLayout, TheEnlargedViewStandsAgainstTheEdgesOfItsRowAndColumn) {
  constexpr double kClientWidth = 12180, kClientHeight = 7695;
  const slideshow::Size tall{3024, 3771}, flat{3024, 1000}, narrow{500, 3771};
  struct Case {
    const char* name;
    int k;
    slideshow::Size view;
    double left, top;
  } cases[] = {
      {"first row, first column", 0, tall, 0, 0},
      {"first row, centred", 3, tall, 5248 - 672, 0},
      {"first row, last column", 6, tall, kClientWidth - 3024, 0},
      {"second row: centred on the cell", 7, tall, 0, 2420 - 838},
      {"second row, last column", 13, tall, kClientWidth - 3024, 2420 - 838},
      {"third row: against the bottom", 14, tall, 0, kClientHeight - 3771},
      {"third row's last cell is centred", 19, tall, 8640 - 672, kClientHeight - 3771},
      // A view lower than the cell is moved to cover the cell's bottom, then its top.
      {"first row, a flat view", 0, flat, 0, 60},
      {"third row, a flat view", 14, flat, 0, 4780},
      {"last column, a narrow view", 6, narrow, 10340, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const slideshow::Rect cell = slideshow::CellSlot(c.k, 1680, 2095);
    // The order of the two covering steps matters. For the flat view on cell 0, covering the
    // bottom at 2155 asks for a top of 1155, and covering the top then brings it to 60; swapped,
    // the cell's top would stay bare.
    const slideshow::Rect place = slideshow::PlaceEnlarged(c.k, c.view, cell, kClientWidth, kClientHeight);
    EXPECT_EQ(place.left, c.left);
    EXPECT_EQ(place.top, c.top);
    EXPECT_EQ(place.width, c.view.width);
    EXPECT_EQ(place.height, c.view.height);
  }
}

}  // namespace
