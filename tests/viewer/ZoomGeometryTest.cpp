// Fit and zoom as plain arithmetic: no window, a screen of 15 twips per pixel (1920 x 1080).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "viewer/ZoomGeometry.h"

namespace {

using viewer::AvailableArea;
using viewer::LayoutOutcome;
using viewer::LayoutRequest;
using viewer::ShownPages;
using viewer::ZoomPair;

constexpr double kBar = 255;  // the scroll bars' thickness
// Marks a fit zoom that is not remembered; being negative, it cannot be mistaken for a real zoom.
constexpr double kNone = -100;

// Both bars take their room here: the default area of 10000 x 8000 leaves 9745 beside the vertical
// bar and 7745 above the horizontal one.
AvailableArea Area(double width, double height) {
  return {width, height, width - kBar, height - kBar};
}

// The picture starts at the size of the arranged pages, as it would be at 100 %. The enlargement
// limit is switched off so that a fit shows its plain quotient; cases that need the limit turn it
// on themselves.
LayoutRequest Request(int32_t command, const ShownPages& pages, const AvailableArea& area = Area(10000, 8000)) {
  LayoutRequest r;
  r.command = command;
  r.box = viewer::ArrangePages(pages);
  r.area = area;
  r.settings.enlargeLimited = false;
  r.before.pictureWidth = r.box.width;
  r.before.pictureHeight = r.box.height;
  return r;
}

LayoutRequest Page(int32_t command, double width, double height, const AvailableArea& area = Area(10000, 8000)) {
  return Request(command, ShownPages{.width0 = width, .height0 = height}, area);
}

// Works on a copy, so one base value can serve many cases without one changing the next. The
// change has to take its argument by reference, or its edits are lost.
template <class T, class Change>
T With(T value, Change change) {
  change(value);
  return value;
}

// The next command on the view the last one left.
LayoutRequest Then(LayoutRequest r, const LayoutOutcome& last, int32_t command) {
  r.command = command;
  // The whole view is handed on, with the remembered fit zooms as well as the zoom and picture
  // size. The settings, pages and area stay those of the first request.
  r.before = last.view;
  return r;
}

double Pixels(double twips) {
  return std::nearbyint(twips / 15);
}

TEST(ZoomGeometryTest, PagesAreArrangedSideBySideOrStackedWithTheirScales) {
  const ShownPages twins{.width0 = 1000, .height0 = 2000, .width1 = 1000, .height1 = 2000, .pair = true};
  const ShownPages tallFirst{.width0 = 1500, .height0 = 3000, .width1 = 1000, .height1 = 2000, .pair = true};
  const ShownPages wideFirst{.width0 = 3000, .height0 = 1000, .width1 = 2000, .height1 = 1000, .pair = true};
  struct Case {
    const char* name;
    ShownPages pages;
    viewer::ContentBox box;  // width, height, gaps, page scales
  };
  // With sameSize the larger page shrinks to the smaller: 1500 x 3000 beside 1000 x 2000 is scaled
  // by 2/3 to 1000 x 2000, so the box is 2000 wide. A quarter turn swaps the two arrangements, so
  // a pair both stacked and turned lies side by side. The gap is a fraction kept apart from the
  // box, whose width and height do not grow with it.
  const Case cases[] = {
      {"one page", With(tallFirst, [](auto& p) { p.pair = false; }), {1500, 3000, 0, 0, {1, 1}}},
      {"a page of no width counts as one twip", {.width0 = 0, .height0 = 2000}, {1, 2000, 0, 0, {1, 1}}},
      {"a pair brought to the lower height",
       With(tallFirst, [](auto& p) { p.sameSize = true; }),
       {2000, 2000, 0, 0, {2000.0 / 3000, 1}}},
      {"a pair at the larger height unscaled", tallFirst, {2500, 3000, 0, 0, {1, 1}}},
      {"a taller second page shrinks instead",
       {.width0 = 1000, .height0 = 2000, .width1 = 1500, .height1 = 3000, .pair = true, .sameSize = true},
       {2000, 2000, 0, 0, {1, 2000.0 / 3000}}},
      {"a stacked pair brought to the lower width",
       With(wideFirst, [](auto& p) { p.stackedItem = p.sameSize = true; }),
       {2000, 2000.0 / 3 + 1000, 0, 0, {2000.0 / 3000, 1}}},
      {"a quarter-turned pair stacks", With(twins, [](auto& p) { p.quarterTurn = true; }), {1000, 4000, 0, 0, {1, 1}}},
      {"a quarter turn of a stacked pair puts it side by side",
       With(twins, [](auto& p) { p.quarterTurn = p.stackedItem = true; }),
       {2000, 2000, 0, 0, {1, 1}}},
      {"the gap of a pair side by side", With(twins, [](auto& p) { p.gap = true; }), {2000, 2000, 0.01, 0, {1, 1}}},
      {"the gap of a stacked pair",
       With(twins, [](auto& p) { p.gap = p.stackedItem = true; }),
       {1000, 4000, 0, 0.01, {1, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const viewer::ContentBox box = viewer::ArrangePages(c.pages);
    EXPECT_DOUBLE_EQ(box.width, c.box.width);
    EXPECT_DOUBLE_EQ(box.height, c.box.height);
    EXPECT_DOUBLE_EQ(box.gapX, c.box.gapX);
    EXPECT_DOUBLE_EQ(box.gapY, c.box.gapY);
    EXPECT_DOUBLE_EQ(box.pageScale[0], c.box.pageScale[0]);
    EXPECT_DOUBLE_EQ(box.pageScale[1], c.box.pageScale[1]);
  }
}

TEST(ZoomGeometryTest, TheAreaLeavesOutTheDockedToolbarThePanelAndTheBarsRoom) {
  viewer::WindowRoom plain;
  plain.scaleWidth = 12000;
  plain.scaleHeight = 9000;
  plain.windowHeight = 9600;
  plain.frameWidth = 600;
  plain.frameHeight = 500;
  plain.vscrollWidth = 255;
  plain.hscrollHeight = 240;
  plain.panelWidth = 2000;
  struct Case {
    const char* name;
    viewer::WindowRoom room;
    AvailableArea area;
  };
  // The toolbar takes 600 from the width or 500 from the height, and the bars 255 and 240: docked
  // on the left that gives 12000 - 600 = 11400, then 11400 - 255 = 11145. On the right or at the
  // bottom the bar along that edge takes nothing more. The page list takes 2000 on top of the
  // toolbar's 600.
  const Case cases[] = {
      {"docked on the left", With(plain, [](auto& r) { r.toolbarSide = 0; }), {11400, 9000, 11145, 8760}},
      {"docked on the right: the bar lies on its strip",
       With(plain, [](auto& r) { r.toolbarSide = 1; }),
       {11400, 9000, 11400, 8760}},
      {"docked at the top", With(plain, [](auto& r) { r.toolbarSide = 2; }), {12000, 8500, 11745, 8260}},
      {"docked at the bottom: the bar lies on its strip",
       With(plain, [](auto& r) { r.toolbarSide = 3; }),
       {12000, 8500, 11745, 8500}},
      {"a hiding toolbar takes nothing",
       With(plain, [](auto& r) { r.toolbarDocked = false; }),
       {12000, 9000, 11745, 8760}},
      {"the page list beside the page", With(plain, [](auto& r) { r.panelShown = true; }), {9400, 9000, 9145, 8760}},
      {"full screen under the menu bar",
       With(plain,
            [](auto& r) {
              // The toolbar is undocked as well, so only the full-screen rule shows: the height
              // comes from windowHeight, 9600, and not from scaleHeight, 9000.
              r.toolbarDocked = false;
              r.fullScreen = true;
            }),
       {12000, 9600, 11745, 9360}},
      {"full screen without the menu bar",
       With(plain,
            [](auto& r) {
              r.toolbarDocked = false;
              r.fullScreen = true;
              // Without the menu bar the height is scaleHeight again, 9000, even in full screen.
              r.menuBarShown = false;
            }),
       {12000, 9000, 11745, 8760}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const AvailableArea area = viewer::AvailableAreaOf(c.room);
    EXPECT_DOUBLE_EQ(area.width, c.area.width);
    EXPECT_DOUBLE_EQ(area.height, c.area.height);
    EXPECT_DOUBLE_EQ(area.widthBesideBar, c.area.widthBesideBar);
    EXPECT_DOUBLE_EQ(area.heightAboveBar, c.area.heightAboveBar);
  }
}

TEST(ZoomGeometryTest, FitsGiveTheirZoomTheBarsRoomAndThePictureSize) {
  const auto limitedTo200 = [](LayoutRequest& r) {
    r.settings.enlargeLimited = true;
    r.settings.enlargeLimit = 2;
  };
  const auto fullScreen = [](LayoutRequest& r) { r.settings.fullScreen = true; };
  const ShownPages pairWithGap{
      .width0 = 1000, .height0 = 2000, .width1 = 1000, .height1 = 2000, .pair = true, .gap = true};
  struct Case {
    const char* name;
    LayoutRequest request;
    ZoomPair zoom;
    // The first flag is set when room was kept for the horizontal bar, the second when it was kept
    // for the vertical bar.
    std::array<bool, 2> viewFlags;
    double width, height;
  };
  // The zooms of a page 1000 twips wide or high once a bar has taken its room: 9.745 for the width
  // and 7.745 for the height.
  const double zw = (10000 - kBar) / 1000, zh = (8000 - kBar) / 1000;
  // A fit first tries the full area and gives up the bar's room only if the other side then
  // overflows. At zoom 10 a height of 800 gives exactly 8000 and stays; 801 gives 8010, so the
  // zoom drops to 9.745 and the room is kept although the picture, 7806 high, would now fit. The
  // size limit is 245745 twips, or 16383 pixels of 15 twips, hence 245745 / 100000 = 2.45745. The
  // pair's gap adds 1 % after zooming: 2000 * 4 * 1.01 = 8080.
  const Case cases[] = {
      {"fit width of a tall page keeps the vertical bar's room",
       Page(1, 1000, 2000),
       {zw, zw},
       {false, true},
       9745,
       19490},
      {"fit width in full screen fills the width",
       With(Page(1, 1000, 2000), fullScreen),
       {10, 10},
       {false, false},
       10000,
       20000},
      {"fit width of a page exactly the area's shape keeps no room",
       Page(1, 1000, 800),
       {10, 10},
       {false, false},
       10000,
       8000},
      {"fit width of a page one twip taller keeps the room",
       Page(1, 1000, 801),
       {zw, zw},
       {false, true},
       9745,
       std::nearbyint(801 * zw)},
      {"fit height of a wide page keeps the horizontal bar's room",
       Page(5, 2000, 1000),
       {zh, zh},
       {true, false},
       15490,
       7745},
      {"fit width of a long page stops at the size limit",
       Page(1, 1000, 100000),
       {2.45745, 2.45745},
       {false, true},
       2457,
       245745},
      {"fit page keeps the aspect ratio", Page(6, 1000, 2000), {4, 4}, {false, false}, 4000, 8000},
      {"fit page without the aspect ratio fills both ways",
       With(Page(6, 1000, 2000), [](auto& r) { r.settings.keepAspect = false; }),
       {10, 4},
       {false, false},
       10000,
       8000},
      {"a pair with the gap is 1 % wider", Request(6, pairWithGap), {4, 4}, {false, false}, 8080, 8000},
      {"100 %", Page(3, 1000, 2000), {1, 1}, {false, false}, 1000, 2000},
      {"the enlargement limit stops fit width",
       With(Page(1, 2000, 2000, Area(7000, 7000)), limitedTo200),
       {2, 2},
       {false, false},
       4000,
       4000},
      {"... fit height", With(Page(5, 2000, 2000, Area(7000, 7000)), limitedTo200), {2, 2}, {false, false}, 4000, 4000},
      {"... and fit page",
       With(Page(6, 2000, 2000, Area(7000, 7000)), limitedTo200),
       {2, 2},
       {false, false},
       4000,
       4000},
      {"but not the line jump",
       With(Page(7, 2000, 2000, Area(7000, 7000)), limitedTo200),
       {(7000 - kBar) / 940, (7000 - kBar) / 940},
       {true, false},
       std::nearbyint(2000 * (7000 - kBar) / 940),
       std::nearbyint(2000 * (7000 - kBar) / 940)},
      {"nor 100 %", With(Page(3, 2000, 2000, Area(7000, 7000)), limitedTo200), {1, 1}, {false, false}, 2000, 2000},
      {"the smallest fit zoom", Page(1, 100000000, 1000), {0.001, 0.001}, {false, false}, 100000, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const LayoutOutcome out = viewer::LayOutView(c.request);
    EXPECT_DOUBLE_EQ(out.view.zoom[0], c.zoom[0]);
    EXPECT_DOUBLE_EQ(out.view.zoom[1], c.zoom[1]);
    EXPECT_EQ(out.viewFlags, c.viewFlags);
    // The sizes are compared exactly because a fit rounds its picture to whole twips, as 2457.45
    // to 2457.
    EXPECT_EQ(out.view.pictureWidth, c.width);
    EXPECT_EQ(out.view.pictureHeight, c.height);
  }
}

TEST(ZoomGeometryTest, FitWidthAndFitPageRememberTheirZoomForTheSteps) {
  // The commands are 1 fit width, 3 actual size, 5 fit height, 6 fit page and 7 line jump. Just 1
  // and 6 leave a remembered zoom, each in its own field, and the other field is cleared.
  for (const int32_t command : {1, 3, 5, 6, 7}) {
    SCOPED_TRACE(command);
    const LayoutOutcome out = viewer::LayOutView(Page(command, 1000, 2000));
    EXPECT_EQ(out.view.fitWidthZoom, command == 1 ? out.view.zoom : (ZoomPair{kNone, kNone}));
    EXPECT_EQ(out.view.fitBothZoom, command == 6 ? out.view.zoom : (ZoomPair{kNone, kNone}));
  }
}

TEST(ZoomGeometryTest, ZoomStepsComeBackExactlyToTheModeTheyLeft) {
  struct Case {
    const char* name;
    LayoutRequest start;
    bool fitPage, fitWidth, actual;
  };
  // Fit page without the aspect ratio has a different zoom in each direction, 10 and 4, so both
  // have to find their way back.
  const Case cases[] = {
      {"100 %", Page(3, 1000, 2000), false, false, true},
      {"fit width", Page(1, 1000, 2000), false, true, false},
      {"fit page without the aspect ratio", With(Page(6, 1000, 2000), [](auto& r) { r.settings.keepAspect = false; }),
       true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const LayoutOutcome fitted = viewer::LayOutView(c.start);
    const LayoutOutcome in = viewer::LayOutView(Then(c.start, fitted, viewer::kZoomIn));
    EXPECT_DOUBLE_EQ(in.view.zoom[0], fitted.view.zoom[0] * 1.1);
    EXPECT_DOUBLE_EQ(in.view.zoom[1], fitted.view.zoom[1] * 1.1);
    EXPECT_DOUBLE_EQ(in.view.pictureWidth, fitted.view.pictureWidth * 1.1);
    // These are optional values, and an empty one does not equal false. Zooming in therefore has
    // to switch the marks off explicitly, not just leave them unset.
    EXPECT_EQ(in.indicators.fitWidthLit, false);
    EXPECT_EQ(in.indicators.fitPageLit, false);
    EXPECT_EQ(in.indicators.pageChecked, false);
    EXPECT_EQ(in.indicators.actualSizeLit, false);
    EXPECT_EQ(in.indicators.actualSizeChecked, false);

    const LayoutOutcome out = viewer::LayOutView(Then(c.start, in, viewer::kZoomOut));
    // Multiplying by 1.1 and dividing again may miss the old value in its last bit, and the marks
    // light up again only when the step lands on the mode's own zoom.
    EXPECT_EQ(out.view.zoom, fitted.view.zoom);  // exactly, not within rounding
    EXPECT_EQ(out.indicators.fitPageLit.value_or(false), c.fitPage);
    EXPECT_EQ(out.indicators.pageChecked.value_or(false), c.fitPage);
    EXPECT_EQ(out.indicators.fitWidthLit.value_or(false), c.fitWidth);
    EXPECT_EQ(out.indicators.widthChecked.value_or(false), c.fitWidth);
    EXPECT_EQ(out.indicators.actualSizeLit.value_or(false), c.actual);
    EXPECT_EQ(out.indicators.actualSizeChecked.value_or(false), c.actual);
  }
}

TEST(ZoomGeometryTest, ZoomStepsStopAtTheirLimits) {
  // Zoom and picture size are set independently, even where they do not match the page, so that
  // each limit can be reached without touching the others.
  const auto at = [](int32_t command, double zoom, double width, double height) {
    LayoutRequest r = Page(command, 1000, 1000);
    r.before.zoom = {zoom, zoom};
    r.before.pictureWidth = width;
    r.before.pictureHeight = height;
    return r;
  };
  struct Case {
    const char* name;
    LayoutRequest request;
    bool taken;
    bool zoomIn, zoomOut;  // available afterwards
  };
  // The zoom may not pass 300: 272.8 * 1.1 = 300.08 is refused and 272.7 * 1.1 = 299.97 is taken.
  // The side may not pass 245745 twips: 223405 * 1.1 = 245745.5 is refused. In the pixel cap row
  // 8000 pixels become 8800, well within a side, but 8800 * 8800 is more than 2^26. Zooming out,
  // 61.6 / 1.1 = 56 is still above 55, so a further step stays available.
  const Case cases[] = {
      {"zoom in above 300 / 1.1 is refused", at(2, 272.8, 1000, 1000), false, false, true},
      {"zoom in just below it is taken", at(2, 272.7, 1000, 1000), true, false, true},
      {"zoom in one twip short of the largest control", at(2, 1, 223404, 1000), true, false, true},
      {"zoom in at the largest control / 1.1", at(2, 1, 223405, 1000), false, false, true},
      {"zoom in that would pass the pixel cap", at(2, 1, 8000 * 15, 8000 * 15), false, false, true},
      {"zoom out of a 50-twip picture at zoom 0.5 is refused", at(0, 0.5, 50, 50), false, true, false},
      {"one twip wider than 55 it is taken", at(0, 0.5, 56 * 1.1, 56 * 1.1), true, true, true},
      {"at zoom 2 it is taken", at(0, 2, 50, 50), true, true, true},
      {"zoom out below the smallest zoom is refused", at(0, 0.0001, 1000, 1000), false, true, false},
      {"a command outside 0-7 changes nothing", at(99, 1.5, 1500, 1500), false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const LayoutOutcome out = viewer::LayOutView(c.request);
    // A step is taken as a whole or not at all: picture and zoom must both change or both stay.
    EXPECT_EQ(out.view.pictureWidth != c.request.before.pictureWidth, c.taken);
    EXPECT_EQ(out.view.zoom[0] != c.request.before.zoom[0], c.taken);
    EXPECT_EQ(out.zoomInEnabled, c.zoomIn);
    EXPECT_EQ(out.zoomOutEnabled, c.zoomOut);
  }
  // An unknown command still gets its two zoom buttons worked out, but sets no marks.
  const LayoutOutcome none = viewer::LayOutView(at(99, 1.5, 1500, 1500));
  EXPECT_FALSE(none.indicators.actualSizeLit.has_value() || none.indicators.fitWidthLit.has_value() ||
               none.indicators.widthChecked.has_value());
}

TEST(ZoomGeometryTest, ARelayoutKeepsAFreeZoomWithinTheLimitsAndFitsAgainInTheCheckedMode) {
  const auto free = [](double width, double height, double zoom) {
    LayoutRequest r = Page(4, width, height);
    r.before.zoom = {zoom, zoom};
    // Both remembered zooms start with a value, so the checks below can see that a relayout clears
    // the one that does not apply.
    r.before.fitWidthZoom = r.before.fitBothZoom = {2, 2};
    return r;
  };
  // Three steps down from 2.5 give about 1.878. For the page 120000 wide, two steps still leave
  // 247934 twips, above 245745, and the third gives 225394. For the square page, two steps leave
  // about 8264 pixels a side, still more than 2^26 in all.
  const double down3 = 2.5 / 1.1 / 1.1 / 1.1;
  struct Case {
    const char* name;
    LayoutRequest request;
    ZoomPair zoom;
  };
  // Growth stops at the first step that reaches 100 %, so it may overshoot: 0.5 * 1.1^7 is 0.97
  // and 0.5 * 1.1^8 is 1.07. The sliver grows the same eight steps, is then 321538 twips high, and
  // takes three steps back to 241577, which leaves 1.1^5.
  const Case cases[] = {
      {"a free zoom divided by 1.1 until the page fits the control", free(120000, 1500, 2.5), {down3, down3}},
      {"... until the picture fits the pixel cap", free(60000, 60000, 2.5), {down3, down3}},
      {"a zoom that fits stays", free(1000, 2000, 2.5), {2.5, 2.5}},
      {"a small page grows toward 100 %", free(10, 10, 0.5), {0.5 * std::pow(1.1, 8), 0.5 * std::pow(1.1, 8)}},
      {"a free zoom above 300", free(10, 10, 500), {300, 300}},
      {"a sliver grown toward 100 % is brought back within the control",
       free(15, 300000, 0.5),
       {0.5 * std::pow(1.1, 5), 0.5 * std::pow(1.1, 5)}},
      {"fit width checked", With(free(1000, 2000, 2.5), [](auto& r) { r.checked.width = true; }), {9.745, 9.745}},
      {"fit page checked comes first",
       With(free(1000, 2000, 2.5),
            [](auto& r) {
              // With every mode checked, fit page wins, and the fit width zoom is not remembered.
              r.checked = {true, true, true, true};
            }),
       {4, 4}},
      {"fit height checked applies the size limit too",
       With(free(100000, 1000, 2.5), [](auto& r) { r.checked.height = true; }),
       {2.45745, 2.45745}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const LayoutOutcome out = viewer::LayOutView(c.request);
    // Repeated steps of 1.1 round differently from one call of pow, so the zooms are compared with
    // a small tolerance.
    EXPECT_NEAR(out.view.zoom[0], c.zoom[0], 1e-12);
    EXPECT_NEAR(out.view.zoom[1], c.zoom[1], 1e-12);
    EXPECT_TRUE(viewer::WithinPictureCap(out.view.pictureWidth, out.view.pictureHeight, c.request.limits));
    EXPECT_EQ(out.view.fitWidthZoom,
              c.request.checked.width && !c.request.checked.page ? out.view.zoom : (ZoomPair{kNone, kNone}));
    EXPECT_EQ(out.view.fitBothZoom, c.request.checked.page ? out.view.zoom : (ZoomPair{kNone, kNone}));
    // A relayout leaves the buttons and check marks alone.
    EXPECT_FALSE(out.indicators.fitWidthLit.has_value() || out.indicators.widthChecked.has_value() ||
                 out.indicators.actualSizeLit.has_value() || out.indicators.pageChecked.has_value());
  }
  // A free zoom's picture is not rounded.
  const LayoutOutcome first = viewer::LayOutView(cases[0].request);
  // The width stays at about 225394.4 twips, fraction included, where a fit would give a whole
  // number.
  EXPECT_DOUBLE_EQ(first.view.pictureWidth, 120000 * down3);
}

TEST(ZoomGeometryTest, NoLayoutAsksForAPictureBeyondTheCap) {
  // A page zoomed in step by step stops below 2^26 pixels, with zoom in disabled.
  LayoutRequest r = Page(3, 2000, 3000);
  LayoutOutcome out = viewer::LayOutView(r);
  int steps = 0;
  // The bound of 200 ends the loop if zoom in were never disabled. The page starts at about 133 x
  // 200 pixels and reaches the cap after some 41 steps, at a zoom near 50, long before the zoom
  // limit of 300.
  for (; out.zoomInEnabled && steps < 200; ++steps) out = viewer::LayOutView(Then(r, out, viewer::kZoomIn));
  EXPECT_GT(steps, 30);
  EXPECT_LT(out.view.zoom[0], 300 / 1.1);
  EXPECT_TRUE(viewer::WithinPictureCap(out.view.pictureWidth, out.view.pictureHeight, r.limits));
  // One more step would pass the cap, so zoom in was not disabled too early.
  EXPECT_FALSE(viewer::WithinPictureCap(out.view.pictureWidth * 1.1, out.view.pictureHeight * 1.1, r.limits));
  const LayoutOutcome refused = viewer::LayOutView(Then(r, out, viewer::kZoomIn));
  EXPECT_EQ(refused.view.zoom, out.view.zoom);
  EXPECT_FALSE(refused.zoomInEnabled);

  // 100 % of a page of 12000 x 12000 pixels is reduced to the cap, and fills it.
  const LayoutOutcome actual = viewer::LayOutView(Page(3, 12000 * 15, 12000 * 15));
  EXPECT_LT(actual.view.zoom[0], 1);
  EXPECT_EQ(actual.view.zoom[0], actual.view.zoom[1]);
  EXPECT_TRUE(viewer::WithinPictureCap(actual.view.pictureWidth, actual.view.pictureHeight, r.limits));
  // 144 million pixels have to shrink to about 67 million, a zoom near 0.683. Rounding to whole
  // pixels may lose a little, hence the factor 0.999.
  EXPECT_GT(Pixels(actual.view.pictureWidth) * Pixels(actual.view.pictureHeight), 0.999 * viewer::kMaxPicturePixels);

  // A fit page that stretches keeps each direction within a side of the cap.
  const LayoutOutcome stretched =
      viewer::LayOutView(With(Page(6, 15, 15, Area(400000, 300000)), [](auto& r) { r.settings.keepAspect = false; }));
  // The area alone is about 26667 x 20000 pixels, so both directions would pass a side of the cap
  // if they simply filled it.
  EXPECT_TRUE(viewer::WithinPictureCap(stretched.view.pictureWidth, stretched.view.pictureHeight, r.limits));
}

TEST(ZoomGeometryTest, TheCapCountsThePixelsTheToolkitGivesThePicture) {
  const viewer::PictureLimits limits;
  struct Case {
    const char* name;
    double width, height;  // twips
    bool within;
  };
  // Twips are rounded to whole pixels before they are counted: 245752 / 15 = 16383.47 counts as
  // 16383, and one twip more as 16384. Both limits include their last value, 16383 pixels a side
  // and 2^26 in all.
  const Case cases[] = {
      {"16383 pixels wide", 16383 * 15, 1500, true},
      {"16384 pixels wide", 16384 * 15, 1500, false},
      {"16383.47 pixels high rounds down", 1500, 245752, true},
      {"16383.53 pixels high rounds up", 1500, 245753, false},
      {"2^26 pixels", 8192 * 15, 8192 * 15, true},
      {"one row more", 8192 * 15, 8193 * 15, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(viewer::WithinPictureCap(c.width, c.height, limits), c.within);
  }
}

// The zoom divides by the part of the percentage above 100, so 100 itself would divide by zero; it
// is treated as 101, a part of 0.01.
TEST(ZoomGeometryTest, ALineJumpPercentageOf100CountsAs101) {
  // A narrow page in a low area, so that neither the size limit nor the cap decides the zoom.
  const auto jump = [](double percent) {
    return viewer::LayOutView(
        With(Page(7, 100, 2000, Area(10000, 2000)), [percent](auto& r) { r.settings.lineJumpPercent = percent; }));
  };
  const LayoutOutcome hundred = jump(100), lowest = jump(101), usual = jump(150);
  // At 101 % the divisor is 20 * 0.94 = 18.8. With the full height of 2000 the page would be about
  // 10638 wide, more than the area's 10000, so the horizontal bar takes its room and 1745 / 18.8
  // is left.
  EXPECT_DOUBLE_EQ(lowest.view.zoom[0], (2000 - kBar) / (2000 / 100.0 * 0.94));
  EXPECT_EQ(hundred.view.zoom, lowest.view.zoom);
  EXPECT_EQ(hundred.view.pictureHeight, lowest.view.pictureHeight);
  // With 150 % a page is about 2.1 available heights tall.
  EXPECT_NEAR(usual.view.pictureHeight / 2000, 1 / (0.5 * 0.94), 1e-3);
}

}  // namespace
