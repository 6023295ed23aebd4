// The page-list panel's arithmetic: where a drag moves a page or a pair, when a release in double
// page shows the pair again, and the panel's width under its strip.
#include "mainwindow/commands/PageListRules.h"

#include <gtest/gtest.h>

namespace {

TEST(PageListRulesTest, APairMovesByWholePairsOnlyWhenThePointerLeftItAndItFits) {
  struct Case {
    const char* name;
    int first, target, count, moved;
  };
  // Rows count from 0 and the distance is rounded to whole pairs, halves to the even count: from
  // row 2 to 5 is 1.5 pairs, so 2 pairs, giving row 6. A move that does not fit returns `first`:
  // with 9 rows, 6 + 2 is row 8, the last, leaving no row for the partner.
  const Case cases[] = {
      {"one row below its first row", 2, 3, 10, 2},
      {"one row above", 2, 1, 10, 2},
      {"two rows below: one pair", 2, 4, 10, 4},
      {"three rows below: 1.5 pairs round to 2", 2, 5, 10, 6},
      {"five rows below: 2.5 pairs round to 2", 2, 7, 10, 6},
      {"two rows above", 4, 2, 10, 2},
      {"three rows above", 4, 1, 10, 0},
      {"the new first row would be the last", 6, 8, 9, 6},
      {"it would start above the list", 1, -1, 10, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(mainwindow::PairDragTarget(c.first, c.target, c.count), c.moved);
  }
  EXPECT_EQ(mainwindow::PageDragTarget(2, 5, 6), 5);
  EXPECT_EQ(mainwindow::PageDragTarget(2, -1, 6), 2);  // the caret on no row
}

TEST(PageListRulesTest, AReleaseShowsThePairAgainWhereOneExists) {
  struct Case {
    const char* name;
    const char* slot81;
    int current, count;
    bool shows;
  };
  // Pages count from 1 here. With "0" five pages pair as 1-2, 3-4 and 5 alone; with "1" they stand
  // as 1 alone, 2-3, 4-5, so of four pages the fourth has no partner.
  const Case cases[] = {
      {"pairs from page 1, second page", "0", 2, 5, true},
      {"pairs from page 1, last page alone", "0", 5, 5, false},
      {"page 1 alone", "1", 1, 5, false},
      {"page 1 alone, the first of a pair", "1", 2, 5, true},
      {"page 1 alone, the second of a pair", "1", 3, 5, true},
      {"page 1 alone, the last page alone", "1", 4, 4, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(mainwindow::ReleaseShowsPair(c.current, c.count, c.slot81), c.shows);
  }
}

TEST(PageListRulesTest, ThePanelWidensToHalfTheWindowAndClosesBelowItsLeastWidth) {
  using mainwindow::PanelResize;
  struct Case {
    const char* name;
    double width, delta;
    PanelResize::Kind kind;
    double result;
  };
  // A positive delta narrows the panel. The limit is half of 12000: 2000 + 9000 stops at 6000. The
  // least width itself is still allowed: 2000 - 1820 leaves 180, while one twip more leaves 179
  // and closes the panel.
  const Case cases[] = {
      {"wider", 2000, -500, PanelResize::Resize, 2500},
      {"narrower", 2000, 500, PanelResize::Resize, 1500},
      {"stops at half the window", 2000, -9000, PanelResize::Resize, 6000},
      {"at half, wider does nothing", 6000, -10, PanelResize::Nothing, 0},
      {"at half, narrower works", 6000, 10, PanelResize::Resize, 5990},
      {"exactly the least width", 2000, 1820, PanelResize::Resize, 180},
      {"below it the panel closes", 2000, 1821, PanelResize::Close, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PanelResize resize = mainwindow::ResizePanel(c.width, c.delta, 12000, 180);
    EXPECT_EQ(resize.kind, c.kind);
    // The width counts only for a resize; the 0 in the other rows is a filler that is not
    // compared.
    if (c.kind == PanelResize::Resize) {
      EXPECT_EQ(resize.width, c.result);
    }
  }
  EXPECT_EQ(mainwindow::PanelListWidth(2000, 120), 1820);
  EXPECT_EQ(mainwindow::PanelListWidth(150, 120), 1);  // a tiny window: never below 1 twip
}

}  // namespace
