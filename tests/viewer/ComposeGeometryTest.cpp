// Composing a pair as arithmetic: what the windows cannot hold (targets beyond a control's extent
// or the composer's cap), and the gap of a given target at sizes the pixel tests cannot reach.
#include "viewer/ComposeGeometry.h"

#include <gtest/gtest.h>

namespace {

TEST(ComposeGeometryTest, TheCapIs16383PixelsASideAnd2To26InAll) {
  EXPECT_TRUE(viewer::WithinComposeCap(16383, 4096));
  EXPECT_FALSE(viewer::WithinComposeCap(16384, 1));
  EXPECT_FALSE(viewer::WithinComposeCap(1, 16384));
  EXPECT_TRUE(viewer::WithinComposeCap(8192, 8192));
  EXPECT_FALSE(viewer::WithinComposeCap(8192, 8193));
}

TEST(ComposeGeometryTest, TheGapOfAGivenTargetKeepsTheSecondPageInsideIt) {
  struct Case {
    const char* name;
    double extent;
    int gap;
  };
  const Case cases[] = {{"2020 pixels", 2020, 20}, {"20,200 pixels", 20200, 200}, {"a narrow target", 40, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(viewer::GapInTarget(c.extent), c.gap);
  }
  // Two 10,000-pixel pages in 20,200 pixels: the second ends at the target's last pixel.
  const viewer::PageScale page{10000, 10, 1};
  const viewer::PairPlaces places = viewer::PlacePair(page, page, 1, 1, false, viewer::GapInTarget(20200), 20200, 10);
  EXPECT_EQ(places.second.x + places.second.width, 20200);
}

}  // namespace
