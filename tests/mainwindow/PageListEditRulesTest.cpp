// Which rows the page-list commands act on, the page shown after a removal, and where a move takes
// a page or a pair.
#include "mainwindow/commands/PageListEditRules.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using mainwindow::ListTarget;

// The first source that applies decides alone, with no fallback: preview page 7 of 6 gives no
// target even though row 0 is marked and current, and a missing current row is not replaced by the
// marks 0 and 1.
TEST(PageListEditRulesTest, TheTargetIsThePreviewsPageThenTheCurrentRowThenTheMarkedPageOrPair) {
  struct Case {
    const char* name;
    bool onlyCurrentRow, customPage;
    // Counts from 1, unlike the rows: page 3 becomes index 2, and 0 lies outside the list just as
    // 7 does.
    int customizedPage, currentRow;
    std::vector<int> marked;
    // First row of the target, -1 when there is nothing to act on. With pair set, the row after it
    // belongs to the target too.
    int index;
    bool pair;
  };
  const Case cases[] = {
      {"the preview's page, alone, whatever is marked", true, true, 3, 4, {0, 1}, 2, false},
      {"a preview page past the list", false, true, 7, 0, {0}, -1, false},
      {"preview page 0", false, true, 0, 0, {0}, -1, false},
      {"the current row, alone", true, false, 0, 4, {0, 1}, 4, false},
      {"no current row", true, false, 0, -1, {0, 1}, -1, false},
      {"one marked row", false, false, 0, 4, {3}, 3, false},
      {"the marked pair", false, false, 0, 0, {2, 3}, 2, true},
      {"nothing marked", false, false, 0, 2, {}, -1, false},
      // Stray marks left by a show that failed: acting on index and index + 1 would take a page
      // that is not marked.
      {"two marks apart", false, false, 0, 1, {1, 4}, -1, false},
      {"three marks", false, false, 0, 1, {1, 2, 3}, -1, false},
  };
  for (const Case& c : cases) {
    // The expectations below don't stop the loop, so the case name is what tells which row of the
    // table failed.
    SCOPED_TRACE(c.name);
    const ListTarget target =
        mainwindow::ChooseListTarget(c.onlyCurrentRow, c.customPage, c.customizedPage, c.currentRow, c.marked, 6);
    EXPECT_EQ(target.index, c.index);
    EXPECT_EQ(target.pair, c.pair);
  }
}

// The target's size has to be smaller than the row count: a pair needs three rows, a single page
// two. A default target has no row and is refused whatever the count.
TEST(PageListEditRulesTest, ARemovalNeverEmptiesTheList) {
  EXPECT_TRUE(mainwindow::CanRemove({1, false}, 2));
  EXPECT_FALSE(mainwindow::CanRemove({0, false}, 1));
  EXPECT_FALSE(mainwindow::CanRemove({0, true}, 2));
  EXPECT_TRUE(mainwindow::CanRemove({0, true}, 3));
  EXPECT_FALSE(mainwindow::CanRemove({}, 5));
}

// From the main window the page number of the removed row is kept, limited to the pages left: row
// 4 gives page 5, cut to 4. From the preview the shown number drops by one only when the removed
// row lay before it: removing page 3 turns 5 into 4, removing page 7 leaves 5.
TEST(PageListEditRulesTest, AfterARemovalThePageInTheRemovedPlaceShowsAndThePreviewKeepsItsPicture) {
  struct Case {
    const char* name;
    ListTarget removed;
    bool customPage;
    // The shown page counts from 1, and countAfter is the list's length once the rows are gone.
    int shown, countAfter, page;
  };
  const Case cases[] = {
      {"page 5 of 5: the new last page", {4, false}, false, 5, 4, 4},
      {"page 2: the former page 3", {1, false}, false, 2, 4, 2},
      {"the last pair", {3, true}, false, 4, 3, 3},
      {"preview: page 3 while 5 shows", {2, false}, true, 5, 8, 4},
      {"preview: page 7 while 5 shows", {6, false}, true, 5, 8, 5},
      {"preview: the shown page itself", {4, false}, true, 5, 8, 5},
      // The shown page was the last: the same page number would lie past the list.
      {"preview: the shown last page", {4, false}, true, 5, 4, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(mainwindow::PageAfterRemoval(c.removed, c.customPage, c.shown, c.countAfter), c.page);
  }
}

// A pair's step is two rows or whatever room is left, if less. Of six rows, a pair at 3-4 has one
// row after it and goes to 4, while a pair at 2-3 has two and also lands on 4.
TEST(PageListEditRulesTest, APageMovesOnePlaceAndAPairAWholePairWhileThereIsRoom) {
  struct Case {
    const char* name;
    ListTarget target;
    int count;
    bool later;
    // The row where the target's first line ends up, or -1 for no move.
    int to;
  };
  const Case cases[] = {
      {"the first page does not move earlier", {0, false}, 5, false, -1},
      {"a page moves one place earlier", {3, false}, 5, false, 2},
      {"a page moves one place later", {2, false}, 5, true, 3},
      {"the last page does not move later", {4, false}, 5, true, -1},
      {"a pair at lines 0-1 does not move earlier", {0, true}, 6, false, -1},
      {"a pair at lines 1-2 moves to 0-1", {1, true}, 6, false, 0},
      {"a pair at lines 3-4 moves a whole pair earlier", {3, true}, 6, false, 1},
      {"a pair whose second line is the last does not move later", {4, true}, 6, true, -1},
      {"a pair with one line after it moves one place", {3, true}, 6, true, 4},
      {"a pair with two lines after it moves a whole pair", {2, true}, 6, true, 4},
      {"nothing marked", {}, 6, true, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(mainwindow::MoveTargetRow(c.target, c.count, c.later), c.to);
  }
}

// A list command that waited acts on the pages its rows named when it was chosen, wherever they
// stand now, and on nothing once one of them has left the list.
TEST(PageListEditRulesTest, TheRowsAskedOnAreFoundByTheirPages) {
  using mainwindow::ListRows;
  // The pages hold the current row's page first, then those of the marked rows, so "d" appears
  // twice because row 3 is both current and marked.
  const ListRows asked{3, {3, 4}, {"d", "d", "e"}};
  struct Case {
    const char* name;
    std::vector<std::string> now;
    // Empty when a page asked for is no longer listed; a partial match doesn't count, so losing
    // "e" alone gives up "d" as well.
    std::optional<ListRows> found;
  };
  const Case cases[] = {
      {"the list as it was", {"a", "b", "c", "d", "e"}, ListRows{3, {3, 4}, asked.pages}},
      {"a page before them removed", {"a", "c", "d", "e"}, ListRows{2, {2, 3}, asked.pages}},
      {"the pair moved to the front", {"d", "e", "a", "b", "c"}, ListRows{0, {0, 1}, asked.pages}},
      {"another list with as many rows", {"v", "w", "x", "y", "z"}, std::nullopt},
      {"one of the pair gone", {"a", "b", "c", "d"}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<ListRows> found = mainwindow::FindRowsAgain(asked, c.now);
    // Has to stop the test on a mismatch: past this point both optionals are filled or both empty,
    // which makes the single check of found enough before either is dereferenced.
    ASSERT_EQ(found.has_value(), c.found.has_value());
    if (!found) continue;
    EXPECT_EQ(found->current, c.found->current);
    EXPECT_EQ(found->marked, c.found->marked);
  }
  // Rows that name no page still give a result, one without a current row, rather than an empty
  // optional.
  EXPECT_EQ(mainwindow::FindRowsAgain(ListRows{}, {"a"})->current, -1);
}

}  // namespace
