// The monitors over injected monitor lists at 15 twips per pixel.
#include "ui/modMultimonitor.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "platform/toolkit/Screen.h"

namespace {

using Monitors = std::vector<tk::MonitorInfo>;
using Rect = std::array<int32_t, 4>;  // left, top, width, height

const Monitors kOne = {{0, 0, 1920, 1080, true}};
// The flag marks the primary, which is also the first in the list. The second monitor is 120
// pixels taller, so a point can lie below the first one and still be on the second.
const Monitors kSideBySide = {{0, 0, 1920, 1080, true}, {1920, 0, 1920, 1200}};

// Runs with the given monitors as the screen's.
class MonitorsTest : public testing::Test {
 protected:
  // The screen service points into this fixture. The destructor body runs before the members are
  // destroyed, so the pointer is withdrawn while screen_ still exists.
  ~MonitorsTest() override { tk::SetScreenService(nullptr); }
  void Use(const Monitors& monitors) {
    // screen_ keeps its address when it is assigned anew, so a test may call this repeatedly, once
    // for each case.
    screen_ = tk::FixedScreen(monitors);
    tk::SetScreenService(&screen_);
  }
  static Rect Area(int32_t x, int32_t y, bool all) {
    // Starts at -1 so that an output left unwritten cannot pass for a real 0.
    Rect r{-1, -1, -1, -1};
    modMultimonitor::GetMonitorArea(x, y, all, r[0], r[1], r[2], r[3]);
    return r;
  }

 private:
  tk::FixedScreen screen_;
};

TEST_F(MonitorsTest, TheAreaOfThePointsMonitorOrOfAllMonitors) {
  struct Case {
    const char* name;
    Monitors monitors;
    int32_t x, y;
    bool all;
    Rect area;
  };
  // Pixels times 15 give the expected twips. With the one-pixel gap the right edge is (1921 +
  // 1920) * 15 = 57615, and the gap does not split the area. With the smaller monitor on the left,
  // the width is (1280 + 1920) * 15 = 48000 and the height that of the lower monitor, 1024 * 15 =
  // 15360. With one monitor above the other, the shared column is 1280 * 15 = 19200 wide and 2160
  // * 15 = 32400 high.
  const Case cases[] = {
      {"one monitor, a point on it", kOne, 100, 100, false, {0, 0, 28800, 16200}},
      {"one monitor, a point far off", kOne, -90000, 90000, false, {0, 0, 28800, 16200}},
      {"one monitor, all", kOne, 100, 100, true, {0, 0, 28800, 16200}},
      {"side by side, all: the common height", kSideBySide, 0, 0, true, {0, 0, 57600, 16200}},
      {"side by side, a point low on the taller one", kSideBySide, 30000, 17000, false, {28800, 0, 28800, 18000}},
      {"side by side, the shared edge belongs to the first", kSideBySide, 28800, 100, false, {0, 0, 28800, 16200}},
      {"side by side, a point on no monitor: the primary", kSideBySide, 30000, 19000, false, {0, 0, 28800, 16200}},
      {"a one-pixel gap is still covered",
       {{0, 0, 1920, 1080, true}, {1921, 0, 1920, 1080}},
       0,
       0,
       true,
       {0, 0, 57615, 16200}},
      {"two 4K monitors: both together beat either",
       {{0, 0, 3840, 2160, true}, {3840, 0, 3840, 2160}},
       0,
       0,
       true,
       {0, 0, 115200, 32400}},
      {"a smaller monitor left of the primary",
       {{0, 0, 1920, 1080, true}, {-1280, 0, 1280, 1024}},
       0,
       0,
       true,
       {-19200, 0, 48000, 15360}},
      {"a monitor above the primary, all: the column both share",
       {{0, 0, 1920, 1080, true}, {0, -1080, 1280, 1080}},
       0,
       0,
       true,
       {0, -16200, 19200, 32400}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Use(c.monitors);
    EXPECT_EQ(Area(c.x, c.y, c.all), c.area);
  }
}

TEST_F(MonitorsTest, AnEmptyOrSingleListKeepsTheDefaultsAndCountsOne) {
  struct Case {
    const char* name;
    Monitors monitors;
    int32_t count;
  };
  // The count is never below 1, even for an empty list, and it includes a monitor without an area
  // although the union leaves that one out.
  const Case cases[] = {
      {"nothing listed", {}, 1},
      {"one monitor", kOne, 1},
      {"two monitors", kSideBySide, 2},
      {"three, one of them without an area", {{0, 0, 1920, 1080, true}, {1920, 0, 1920, 1200}, {0, 0, 0, 0}}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Use(c.monitors);
    EXPECT_EQ(modMultimonitor::GetMonitorCount(), c.count);
  }
  // Nothing listed: the toolkit's screen size, which knows nothing either.
  Use({});
  EXPECT_EQ(Area(30000, 100, false), (Rect{0, 0, 0, 0}));
  // A monitor without an area is left out of the union.
  Use(cases[3].monitors);
  // Relies on the position of the three-monitor case in the table above; the result equals that of
  // the two real monitors alone.
  EXPECT_EQ(Area(0, 0, true), (Rect{0, 0, 57600, 16200}));
}

TEST_F(MonitorsTest, AWindowIsKeptOnTheDesktop) {
  struct Case {
    const char* name;
    Monitors monitors;
    int32_t left, top, width, height;
    int32_t newLeft, newTop;
  };
  // A window that overshoots the right or bottom edge moves back by the excess: 28800 - 6000 =
  // 22800 and 16200 - 4000 = 12200. The right edge wins over the left when both cannot hold, so a
  // width of 40000 gives 28800 - 40000 = -11200. In the last case left + width is 4294966000,
  // beyond int32_t, yet the result must be 28800 - 2147483000 = -2147454200.
  const Case cases[] = {
      {"left of the screen", kOne, -500, 100, 6000, 4000, 0, 100},
      {"past the right edge", kOne, 27000, 100, 6000, 4000, 22800, 100},
      {"below the bottom", kOne, 100, 15000, 6000, 4000, 100, 12200},
      {"wider than the desktop: aligned right", kOne, 0, 0, 40000, 4000, -11200, 0},
      {"inside", kOne, 1000, 1000, 6000, 4000, 1000, 1000},
      {"on the second monitor", kSideBySide, 40000, 100, 6000, 4000, 40000, 100},
      {"past the second monitor", kSideBySide, 60000, 17000, 6000, 4000, 51600, 14000},
      {"on a monitor left of the primary",
       {{0, 0, 1920, 1080, true}, {-1280, 0, 1280, 1024}},
       -10000,
       100,
       6000,
       4000,
       -10000,
       100},
      {"a huge window cannot wrap around", kOne, 2147483000, 0, 2147483000, 100, -2147454200, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Use(c.monitors);
    int32_t left = 0, top = 0;
    modMultimonitor::KeepInsideDesktop(c.left, c.top, c.width, c.height, left, top);
    EXPECT_EQ(left, c.newLeft);
    EXPECT_EQ(top, c.newTop);
  }
}

TEST(MonitorCover, PointsWithinTheToleranceCountAsOnAMonitor) {
  // The edges are parallel lists of lefts, rights, tops and bottoms in twips; the same index in
  // each list describes one monitor.
  const modMultimonitor::MonitorEdges one{{0}, {28800}, {0}, {16200}};
  struct Case {
    const char* name;
    int32_t x, y;
    bool on;
  };
  // The tolerance of 30 twips, two pixels, is inclusive: 28800 + 30 = 28830 still counts and 28831
  // does not.
  const Case cases[] = {
      {"a corner", 28800, 16200, true},        {"two pixels right", 28830, 100, true},
      {"one twip further", 28831, 100, false}, {"two pixels above", 100, -30, true},
      {"far off", -5000, 100, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(modMultimonitor::IsPointOnAnyMonitor(c.x, c.y, one, 30), c.on);
  }
  // With no monitors, all four outputs must be overwritten with 0. The call returns left and width
  // before top and height, unlike the order in Rect.
  int32_t left = -1, width = -1, top = -1, height = -1;
  modMultimonitor::LargestCoveredRectangle({}, 25, 30, left, width, top, height);
  EXPECT_EQ((Rect{left, top, width, height}), (Rect{0, 0, 0, 0}));
  // An L of two monitors: the square corner between them is not covered.
  const modMultimonitor::MonitorEdges corner{{0, 28800}, {28800, 57600}, {0, 16200}, {16200, 32400}};
  EXPECT_FALSE(modMultimonitor::IsRectangleCovered(0, 57600, 0, 32400, 25, corner, 30));
  EXPECT_TRUE(modMultimonitor::IsRectangleCovered(0, 28800, 0, 16200, 25, corner, 30));
}

}  // namespace
