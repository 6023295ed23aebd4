// The transition dialog's plain rules: effect codes and list positions, the effects without a
// direction, the page buttons a document allows, and which way a preview turns.
#include "slideshow/TransitionChoices.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using slideshow::ApplyButtons;
using slideshow::PreviewTurn;

// The list order leaves the code order at position 8: codes 10 and 11 come there, code 8 follows
// at position 10, and code 9 is last at position 18. Stored entries hold codes while the list
// works in positions, so both directions are checked for each pair.
TEST(TransitionChoices, EveryCodeHasOnePositionAndBack) {
  const int codes[slideshow::kTransitionEntries] = {0, 1, 2, 3, 4, 5, 6, 7, 10, 11, 8, 12, 13, 14, 15, 16, 17, 18, 9};
  for (int position = 0; position < slideshow::kTransitionEntries; ++position) {
    SCOPED_TRACE(position);
    EXPECT_EQ(slideshow::TransitionCodeOfPosition(position), codes[position]);
    EXPECT_EQ(slideshow::TransitionPositionOfCode(codes[position]), position);
  }
  // A code past the last one and a position of -1 (no selection) both fall back to 0 instead of
  // reading outside the table.
  EXPECT_EQ(slideshow::TransitionPositionOfCode(19), 0);
  EXPECT_EQ(slideshow::TransitionCodeOfPosition(-1), 0);
}

// These are positions, not codes: 10 and 11 stand for codes 8 and 12, and 13 to 17 for codes 14 to
// 18. Position 12, code 13, lies between them and keeps its direction.
TEST(TransitionChoices, OnlyTheEffectsWithoutADirectionGreyTheDirectionList) {
  for (int position = 0; position < slideshow::kTransitionEntries; ++position) {
    const bool greyed = position == 10 || position == 11 || (position >= 13 && position <= 17);
    EXPECT_EQ(slideshow::TransitionDirectionGreyed(position), greyed) << position;
  }
}

TEST(TransitionChoices, ThePageButtonsFollowTheShownPageAndThePair) {
  struct Case {
    const char* name;
    modMainStart::OpenModes openMode;
    int16_t first, second;
    bool doublePage;
    int32_t count;
    bool previous, next;
  };
  // A second page of -1 means no pair. The last row has the same pages as "the last pair", but
  // with double-page mode off page 10 beside page 9 does not count, so going on is still allowed.
  const Case cases[] = {
      {"nothing open", modMainStart::OpenModes::Nothing, 1, -1, false, 10, false, false},
      {"page 1 of 10", modMainStart::OpenModes::Images, 1, -1, false, 10, false, true},
      {"a middle page", modMainStart::OpenModes::Archive, 5, -1, false, 10, true, true},
      {"the last page", modMainStart::OpenModes::Archive, 10, -1, false, 10, true, false},
      {"a single page", modMainStart::OpenModes::Images, 1, -1, false, 1, false, false},
      {"the last pair", modMainStart::OpenModes::Archive, 9, 10, true, 10, true, false},
      {"a pair before the end", modMainStart::OpenModes::Archive, 7, 8, true, 10, true, true},
      {"a pair shown while double-page mode is off", modMainStart::OpenModes::Archive, 9, 10, false, 10, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ApplyButtons b = slideshow::ApplyButtonsFor(c.openMode, c.first, c.second, c.doublePage, c.count);
    EXPECT_EQ(b.previous, c.previous);
    EXPECT_EQ(b.next, c.next);
    EXPECT_EQ(b.demo, c.previous || c.next);
  }
}

// lastNext matters only when both ways are open, and then the turn is the opposite of the last
// one. With a single way open that way is taken, whatever came before.
TEST(TransitionChoices, APreviewGoesBackWhereTheLastOneCameFrom) {
  struct Case {
    const char* name;
    bool previous, next, lastNext;
    PreviewTurn turn;
  };
  const Case cases[] = {
      {"both ways, last back", true, true, false, PreviewTurn::Forward},
      {"both ways, last on", true, true, true, PreviewTurn::Backward},
      {"only on, last on", false, true, true, PreviewTurn::Forward},
      {"only back, last back", true, false, false, PreviewTurn::Backward},
      {"neither", false, false, true, PreviewTurn::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The third member is false in each row, also where a turn is expected, so the choice must
    // come from previous and next alone.
    EXPECT_EQ(slideshow::ChoosePreviewTurn({c.previous, c.next, false}, c.lastNext), c.turn);
  }
}

}  // namespace
