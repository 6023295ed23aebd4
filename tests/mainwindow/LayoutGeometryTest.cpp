/*
 * Checks the window's layout arithmetic on plain numbers, without creating a window. Window builds
 * a LayoutInput for one toolbar side, a case may change a copy of it, and LayoutWindow turns it
 * into a LayoutResult that is compared field by field with Expected. The remaining tests cover the
 * decisions around it: the room kept for a scroll bar, the fit to run again and the placement
 * slots to store. Lengths are in twips.
 */
#include "viewer/LayoutGeometry.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace viewer;

// A 15000 x 9000 client area under a 600-twip frame, a 600 x 600 toolbar frame parked at
// -600, 0, 180-twip scroll bars and a 1125 x 225 overlay.
LayoutInput Window(int side, bool fixed) {
  LayoutInput in;
  in.scaleWidth = 15000;
  in.scaleHeight = 9000;
  // 600 more than the client height. In full screen with the menu bar this difference lifts the
  // viewport to -600 and makes it 9600 high.
  in.windowHeight = 9600;
  in.side = side;
  in.toolbarFixed = fixed;
  // Where the layout leaves the frame alone, as with a left or top toolbar, this value must come
  // back unchanged.
  in.frameLeft = -600;
  in.frameWidth = 600;
  in.frameHeight = 600;
  in.vscrollWidth = 180;
  in.hscrollHeight = 180;
  // A value the layout would not work out itself, so finding it in the result shows that the
  // horizontal bar was left where it was.
  in.hscrollTop = 1234;
  in.overlayWidth = 1125;
  in.overlayHeight = 225;
  return in;
}

// The cases fill this by position, so the order of the members is the order of the twelve numbers
// in each row.
struct Expected {
  double frameLeft, frameTop;
  double left, top, width, height;  // the viewport
  double vscrollLeft;
  // Empty means the layout gives no new height and the bar keeps the one it has.
  std::optional<double> vscrollHeight;
  double hscrollWidth, hscrollTop;
  double overlayLeft, overlayTop;
};

TEST(Layout, ToolbarViewportScrollBarsAndOverlay) {
  using namespace mainwindow;
  struct Case {
    const char* name;
    LayoutInput in;
    Expected out;
  };
  // The input is taken by value and the changed copy returned, so a change stays within its own
  // case.
  auto with = [](LayoutInput in, auto change) {
    change(in);
    return in;
  };
  const Case cases[] = {
      {"left, fixed: the viewport right of the frame, which stays",
       Window(kSideLeft, true),
       {-600, 0, 600, 0, 14400, 9000, 14820, 9000, 14820, 8820, 13095, 8595}},
      {"right, fixed: the frame at the right edge, the overlay left of it",
       Window(kSideRight, true),
       {14400, 0, 0, 0, 14400, 9000, 14820, 9000, 14820, 8820, 14400 - 1.1 * 1125, 8595}},
      {"top, fixed: the viewport below the frame",
       Window(kSideTop, true),
       {-600, 0, 0, 600, 15000, 8400, 14820, 9000, 14820, 8820, 13695, 7995}},
      {"bottom, fixed: the frame at the bottom edge, the overlay above it",
       Window(kSideBottom, true),
       {-600, 8400, 0, 0, 15000, 8400, 14820, 9000, 14820, 8820, 13695, 8400 - 1.1 * 225}},
      {"right, hiding, pointer away: the frame parked outside, the whole area for the page",
       Window(kSideRight, false),
       {15000, 0, 0, 0, 15000, 9000, 14820, 9000, 14820, 8820, 13695, 8595}},
      {"right, hiding, pointer at it: the frame slides over the page",
       with(Window(kSideRight, false), [](LayoutInput& in) { in.pointerAtToolbar = true; }),
       {14400, 0, 0, 0, 15000, 9000, 14820, 9000, 14820, 8820, 13695, 8595}},
      {"bottom, hiding, pointer away: the frame parked below",
       Window(kSideBottom, false),
       {-600, 9000, 0, 0, 15000, 9000, 14820, 9000, 14820, 8820, 13695, 8595}},
      {"left, hiding: the frame is not moved",
       with(Window(kSideLeft, false), [](LayoutInput& in) { in.pointerAtToolbar = true; }),
       {-600, 0, 0, 0, 15000, 9000, 14820, 9000, 14820, 8820, 13695, 8595}},
      {"right, fixed, with the page list: panel, frame, bar, viewport from the right",
       with(Window(kSideRight, true),
            [](LayoutInput& in) {
              in.panelShown = true;
              // The panel reaches from 12000 to the right edge at 15000, and the rest is laid out
              // from its left side: the frame at 12000 - 600 = 11400 and the vertical bar at 12000
              // - 180 = 11820.
              in.panelLeft = 12000;
              in.panelWidth = 3000;
            }),
       {11400, 0, 0, 0, 11400, 9000, 11820, 9000, 11820, 8820, 11400 - 1.1 * 1125, 8595}},
      {"a panel that is not shown takes no room",
       with(Window(kSideTop, true),
            [](LayoutInput& in) {
              // The panel has a position and a width but is not marked as shown, so the result
              // must equal the plain top toolbar case.
              in.panelLeft = 12000;
              in.panelWidth = 3000;
            }),
       {-600, 0, 0, 600, 15000, 8400, 14820, 9000, 14820, 8820, 13695, 7995}},
      {"full screen with the menu bar: the viewport reaches up under it",
       with(Window(kSideLeft, true), [](LayoutInput& in) { in.fullScreen = true; }),
       {-600, 0, 600, -600, 14400, 9600, 14820, 9000, 14820, 8820, 13095, 9195}},
      {"full screen with the menu bar, top toolbar",
       with(Window(kSideTop, true), [](LayoutInput& in) { in.fullScreen = true; }),
       {-600, 0, 0, 0, 15000, 9000, 14820, 9000, 14820, 8820, 13695, 8595}},
      {"full screen without the menu bar",
       with(Window(kSideLeft, true),
            [](LayoutInput& in) {
              in.fullScreen = true;
              in.menuBarShown = false;
            }),
       {-600, 0, 600, 0, 14400, 9000, 14820, 9000, 14820, 8820, 13095, 8595}},
      {"too narrow: 1 twip; no taller than a bar: the bars keep their heights",
       with(Window(kSideLeft, true),
            [](LayoutInput& in) {
              // The frame leaves 500 - 600 = -100 for the viewport, which is raised to 1. The
              // overlay does not use that raised width: it follows the bar at 500 - 180 = 320, so
              // its left is 320 - 1125 - 600 = -1405.
              in.scaleWidth = 500;
              // 150 is less than the 180 of a bar, so the vertical bar gets no height and the
              // horizontal one stays at 1234. The overlay follows it to 1234 - 225 = 1009.
              in.scaleHeight = 150;
              in.windowHeight = 750;
            }),
       {-600, 0, 600, 0, 1, 150, 320, std::nullopt, 320, 1234, -1405, 1009}},
      {"too low for a top toolbar",
       with(Window(kSideTop, true), [](LayoutInput& in) { in.scaleHeight = 400; }),
       {-600, 0, 0, 600, 15000, 1, 14820, std::nullopt, 14820, 1234, 13695, 409}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const LayoutResult got = viewer::LayoutWindow(c.in);
    EXPECT_DOUBLE_EQ(got.frameLeft, c.out.frameLeft);
    EXPECT_DOUBLE_EQ(got.frameTop, c.out.frameTop);
    EXPECT_DOUBLE_EQ(got.viewportLeft, c.out.left);
    EXPECT_DOUBLE_EQ(got.viewportTop, c.out.top);
    EXPECT_DOUBLE_EQ(got.viewportWidth, c.out.width);
    EXPECT_DOUBLE_EQ(got.viewportHeight, c.out.height);
    EXPECT_DOUBLE_EQ(got.vscrollLeft, c.out.vscrollLeft);
    // This compares the optional as a whole, so an empty height matches only an empty one.
    EXPECT_EQ(got.vscrollHeight, c.out.vscrollHeight);
    EXPECT_DOUBLE_EQ(got.hscrollWidth, c.out.hscrollWidth);
    EXPECT_DOUBLE_EQ(got.hscrollTop, c.out.hscrollTop);
    EXPECT_DOUBLE_EQ(got.overlayLeft, c.out.overlayLeft);
    EXPECT_DOUBLE_EQ(got.overlayTop, c.out.overlayTop);
  }
}

// A bar needs room beside the page only when the page overflows in the bar's own direction, the
// fit kept room for it, and no fixed toolbar lies under the bar. The last argument, 180, is the
// thickness of the bar and the room returned when all three hold.
TEST(Layout, RoomKeptBesideAPageThatFits) {
  using namespace mainwindow;
  struct Case {
    const char* name;
    double scale;  // of the other direction
    bool viewFlag;
    int side;
    bool fixed;
    double room;
  };
  // Only a fixed bottom toolbar takes the room away here: in the layout above it covers 8400 to
  // 9000, and the horizontal bar at 8820 lies within that.
  const Case below[] = {
      {"wide page, room kept", 2.5, true, kSideLeft, true, 180},
      {"the page fits across", 0, true, kSideLeft, true, 0},
      {"the fit kept no room", 2.5, false, kSideLeft, true, 0},
      {"the bar lies on a fixed bottom toolbar", 2.5, true, kSideBottom, true, 0},
      {"a bottom toolbar that hides", 2.5, true, kSideBottom, false, 180},
      {"a fixed right toolbar does not matter", 2.5, true, kSideRight, true, 180},
  };
  for (const Case& c : below) {
    SCOPED_TRACE(std::string("below: ") + c.name);
    EXPECT_EQ(HorizontalBarRoom(c.scale, c.viewFlag, c.side, c.fixed, 180), c.room);
  }
  // The same rules turned by a quarter: the vertical bar at 14820 lies on a fixed right toolbar,
  // which starts at 14400.
  const Case beside[] = {
      {"tall page, room kept", 2.5, true, kSideLeft, true, 180},
      {"the page fits down", 0, true, kSideLeft, true, 0},
      {"the fit kept no room", 2.5, false, kSideLeft, true, 0},
      {"the bar lies on a fixed right toolbar", 2.5, true, kSideRight, true, 0},
      {"a right toolbar that hides", 2.5, true, kSideRight, false, 180},
  };
  for (const Case& c : beside) {
    SCOPED_TRACE(std::string("beside: ") + c.name);
    EXPECT_EQ(VerticalBarRoom(c.scale, c.viewFlag, c.side, c.fixed, 180), c.room);
  }
}

// The flags stand for width, height, page and line jump, and the first one set wins, whatever
// follows it. Forcing matters only when none is set: it gives command 4 instead of no command,
// while a set flag gives its own command either way.
TEST(Layout, FitAppliedAgain) {
  using viewer::CheckedFits;
  struct Case {
    const char* name;
    CheckedFits fits;
    bool force;
    std::optional<int> command;
  };
  const Case cases[] = {
      {"fit width first", {true, true, true, true}, false, 1},
      {"then fit height", {false, true, true, true}, false, 5},
      {"then fit page", {false, false, true, true}, true, 6},
      {"then the line-jump fit", {false, false, false, true}, false, 7},
      {"no fit, forced: laid out again at the zoom", {}, true, 4},
      {"no fit: the page keeps its size", {}, false, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(viewer::FitCommandFor(c.fits, c.force), c.command);
  }
}

// Slot 110 holds the maximised state, and 111 to 114 take the last four arguments in their order.
// A maximised window stores no rectangle, so the one from its last windowed pass stays available
// for restoring.
TEST(Layout, PlacementStored) {
  using Stored = std::vector<std::pair<int, std::string>>;
  const Stored rectangle = {{111, "150"}, {112, "300"}, {113, "9000"}, {114, "6000"}};
  Stored normalAgain = {{110, "0"}};
  // The state comes before the rectangle because the lists are compared in order.
  normalAgain.insert(normalAgain.end(), rectangle.begin(), rectangle.end());
  struct Case {
    const char* name;
    bool visible, minimized, maximized, fullScreen;
    const char* slot110;
    Stored stored;
  };
  // The state is listed only when it differs from slot 110, which is why the second maximised case
  // is empty, while the rectangle is listed on each windowed pass even if 110 is already 0.
  const Case cases[] = {
      {"minimised: nothing", true, true, false, false, "0", {}},
      {"hidden: nothing", false, false, false, false, "0", {}},
      {"full screen: nothing", true, false, false, true, "0", {}},
      {"maximised: only the state", true, false, true, false, "0", {{110, "1"}}},
      {"maximised again: nothing changes", true, false, true, false, "1", {}},
      {"restored: the state and the rectangle", true, false, false, false, "1", normalAgain},
      {"every windowed pass stores the rectangle", true, false, false, false, "0", rectangle},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(
        viewer::PlacementToStore(c.visible, c.minimized, c.maximized, c.fullScreen, c.slot110, 150, 300, 9000, 6000),
        c.stored);
  }
}

}  // namespace
