// The zoom step at the pointer as arithmetic: the point's place before, the bar's value after.
#include "mainwindow/display/PointZoom.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

constexpr double kT = 15;  // twips per pixel

struct Case {
  const char* name;
  double pointer;      // pixels into the picture
  int value;           // the bar before
  double scaleBefore;  // twips per unit before; not above 0: the page fitted
  double edge;         // the picture's Left (Top) before
  double z0, z1;
  double scaleAfter;
  int max;
  double place;              // expected
  std::optional<int> after;  // expected
  bool keepsPoint;           // the point lands on its place (nothing was clamped)
};

TEST(PointZoomTest, ThePointKeepsItsPlaceUnlessTheBarRunsOutOrThePageFits) {
  const Case cases[] = {
      {"zoom in, across", 400, 100, 10, 0, 1, 1.1, 10, 1000, 5000, 160, true},
      {"zoom out, down", 600, 300, 12, 0, 1.21, 1.1, 11, 2000, 5400, 253, true},
      {"zoom in on a fine bar", 334, 700, 1, 0, 1, 1.1, 1, 30000, 4310, 1201, true},
      {"a page narrower than the viewport uses its Left", 400, 0, 0, 2000, 1, 1.5, 2, 3000, 8000, 500, true},
      {"near the left edge the value is raised to 0", 10, 0, 0, 3000, 1, 1.1, 10, 1000, 3150, 0, false},
      {"zooming out at the left edge", 10, 0, 10, 0, 1, 0.5, 10, 1000, 150, 0, false},
      {"near the right edge the value is lowered to Max", 1900, 990, 10, 0, 1, 1.1, 10, 1000, 18600, 1000, false},
      {"a page that fits after the step is left alone", 400, 100, 10, 0, 1, 1 / 1.1, 0, 1000, 5000, std::nullopt,
       false},
      {"a negative scale counts as fitting", 400, 100, 10, 0, 1, 1 / 1.1, -3, 1000, 5000, std::nullopt, false},
      {"a zoom of 0 before changes nothing", 400, 100, 10, 0, 0, 1.1, 10, 1000, 5000, std::nullopt, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const double place = mainwindow::PointPlace(kT, c.pointer, c.value, c.scaleBefore, c.edge);
    EXPECT_EQ(place, c.place);
    const std::optional<int> after =
        mainwindow::BarValueKeepingPoint(kT, c.pointer, place, c.z0, c.z1, c.scaleAfter, c.max);
    EXPECT_EQ(after, c.after);
    if (c.keepsPoint && after) {
      // Where the point lands: its place in the zoomed picture less the scrolled distance.
      const double landing = kT * c.pointer * c.z1 / c.z0 - *after * c.scaleAfter;
      EXPECT_NEAR(landing, c.place, c.scaleAfter <= 2 ? 1 : c.scaleAfter / 2);
    }
  }
}

TEST(PointZoomTest, PlacesAndValuesRoundHalvesToEven) {
  EXPECT_EQ(mainwindow::PointPlace(kT, 0.5, 0, 0, 0), 8);   // 7.5
  EXPECT_EQ(mainwindow::PointPlace(kT, 1.5, 0, 0, 0), 22);  // 22.5
  EXPECT_EQ(mainwindow::PointPlace(kT, 0.5, 1, 2, 0), 6);   // 7.5 - 2
  // (15 x 10 x 1 - 145) / 2 = 2.5 and (15 x 10 - 143) / 2 = 3.5
  EXPECT_EQ(mainwindow::BarValueKeepingPoint(kT, 10, 145, 1, 1, 2, 100), 2);
  EXPECT_EQ(mainwindow::BarValueKeepingPoint(kT, 10, 143, 1, 1, 2, 100), 4);
}

}  // namespace
