// The monitors as the display lists them: Qt's offscreen display given two screens side by side,
// 1920 x 1080 at (0, 0) and 1920 x 1200 at (1920, 0), at 96 dpi.
#include <gtest/gtest.h>

#include <array>

#include "platform/toolkit/Screen.h"
#include "support/QtApplication.h"
#include "ui/modMultimonitor.h"

namespace {

class TwoScreensTest : public testing::Test {
 protected:
  // Runs once, before the suite's first test, so the Qt application and its two screens exist
  // before a test asks for monitors.
  static void SetUpTestSuite() { pmtest::EnsureQtApplicationOnScreens(pmtest::kTwoScreens); }
};

using Rect = std::array<int32_t, 4>;  // left, top, width, height

TEST_F(TwoScreensTest, TheToolkitListsBothWholeScreensInPixels) {
  const std::vector<tk::MonitorInfo> monitors = tk::Screen::Monitors();
  ASSERT_EQ(monitors.size(), 2u);
  EXPECT_EQ((Rect{monitors[0].left, monitors[0].top, monitors[0].width, monitors[0].height}), (Rect{0, 0, 1920, 1080}));
  EXPECT_EQ((Rect{monitors[1].left, monitors[1].top, monitors[1].width, monitors[1].height}),
            (Rect{1920, 0, 1920, 1200}));
  // A twip is 1/1440 inch, so at 96 dpi one pixel is 1440 / 96 = 15 twips.
  EXPECT_EQ(tk::Screen::TwipsPerPixelX(), 15);
}

TEST_F(TwoScreensTest, AreasAndPlacesComeFromBothScreens) {
  EXPECT_EQ(modMultimonitor::GetMonitorCount(), 2);
  struct Case {
    const char* name;
    int32_t x, y;
    bool all;
    Rect area;
  };
  // Areas are in twips: 1920 pixels give 28800 and 1080 give 16200. Over both screens the height
  // is the lower one, as the left screen has nothing below 16200.
  const Case cases[] = {
      {"all: the common height", 0, 0, true, {0, 0, 57600, 16200}},
      {"a point low on the right screen", 30000, 17000, false, {28800, 0, 28800, 18000}},
      {"the shared edge: the first screen", 28800, 100, false, {0, 0, 28800, 16200}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rect r{};
    modMultimonitor::GetMonitorArea(c.x, c.y, c.all, r[0], r[1], r[2], r[3]);
    EXPECT_EQ(r, c.area);
  }
  int32_t left = 0, top = 0;
  // The bottom limit here is 18000, not the common 16200: 17000 + 4000 overshoots it, so top
  // becomes 18000 - 4000 = 14000, while 40000 + 6000 stays within 57600.
  modMultimonitor::KeepInsideDesktop(40000, 17000, 6000, 4000, left, top);
  EXPECT_EQ(left, 40000);
  EXPECT_EQ(top, 14000);
  modMultimonitor::KeepInsideDesktop(60000, -300, 6000, 4000, left, top);
  EXPECT_EQ(left, 51600);
  EXPECT_EQ(top, 0);
}

}  // namespace
