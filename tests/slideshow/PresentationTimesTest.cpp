// A presentation's arithmetic without a window: the time boxes' values, the player's source slots,
// buttons and timing.
#include "slideshow/PresentationTimes.h"

#include <gtest/gtest.h>

#include "platform/win32/LocaleInfo.h"
#include "slideshow/PreviewLayout.h"

namespace {

using slideshow::PlayerSlotPages;

// The second argument, 4, is the time the box falls back to when the text holds no number, as with
// "." or "x". Numbers out of range are clamped instead: "0" becomes 0.1 and "1000" becomes 999. A
// comma and a point both work as the decimal sign.
TEST(PresentationTimes, APageBoxKeepsATimeFromATenthToNineHundredNinetyNineSeconds) {
  struct Case {
    const char* text;
    double expected;
  } cases[] = {{"0", 0.1}, {"1000", 999}, {"07", 7}, {"2,5", 2.5}, {"2.5", 2.5}, {".", 4}, {"", 4}, {"x", 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_DOUBLE_EQ(slideshow::PresentationIntervalOf(c.text, 4), c.expected);
  }
}

// The default passed in is 2, so "2" and "2,00" both come back as -1, as does text without a
// number. Zero is exempt from the lower bound: "0" stays 0 while "0.01" is raised to 0.06.
TEST(PresentationTimes, TheVideoEditorStoresTwoDecimalsBetweenItsBoundsAndMinusOneForTheDefault) {
  struct Case {
    const char* name;
    const char* text;
    double expected;
  } cases[] = {
      {"zero leaves the page out", "0", 0},
      {"too short", "0.01", 0.06},
      {"too long", "5000", 3600},
      {"the default", "2", -1},
      {"the default typed", "2,00", -1},
      {"no number", "abc", -1},
      {"a comma", "1,5", 1.5},
      {"a point", "1.5", 1.5},
      {"rounded", "1.234", 1.23},
  };
  // Each text has to give the same value under both locales, whichever decimal sign the locale
  // itself uses.
  for (const char* locale : {"en_US", "de_DE"}) {
    platform::SetNumberLocale(locale);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(locale) + ": " + c.name);
      EXPECT_DOUBLE_EQ(slideshow::VideoPageTimeOf(c.text, 2), c.expected);
    }
  }
  // The number locale outlives this test, so it is put back for the tests that run after it.
  platform::SetNumberLocale("");
}

// In the slot list 0 marks an empty slot, and the result -1 means that no slot is given. With page
// 7 of 10 shown, pages 5 to 9 are in reach, so slots {4, 5, 6, 7, 8} give up slot 0. The reach
// wraps: around page 10 it is 8, 9, 10, 1 and 2, so the slot holding 5 goes.
TEST(PresentationTimes, ASlotIsReusedOrTakenOutsideTheTwoPagesAroundTheShownOne) {
  struct Case {
    const char* name;
    PlayerSlotPages slots;
    int32_t n, shown, count;
    int expected;
  } cases[] = {
      {"no page below 1", {0, 0, 0, 0, 0}, 0, 1, 3, -1},
      {"no page above the count", {0, 0, 0, 0, 0}, 4, 1, 3, -1},
      {"the slot that holds it", {3, 1, 2, 0, 0}, 2, 1, 3, 2},
      {"the first empty one", {1, 0, 2, 0, 0}, 3, 1, 3, 1},
      {"a single page is found again", {1, 0, 0, 0, 0}, 1, 1, 1, 0},
      {"a page far below goes", {4, 5, 6, 7, 8}, 9, 7, 10, 0},
      {"a page far above goes", {5, 6, 7, 8, 3}, 4, 5, 10, 3},
      {"around the end: 1 is near 10", {9, 10, 1, 2, 5}, 8, 10, 10, 4},
      {"around the start: 9 and 10 are near 1", {10, 9, 5, 1, 2}, 3, 1, 10, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(slideshow::ChoosePlayerSlot(c.slots, c.n, c.shown, c.count), c.expected);
  }
  // Stepping on from a full cache always frees a slot for the page that comes into reach.
  for (int32_t before = 1; before <= 10; ++before) {
    PlayerSlotPages slots{};
    // For page 1 the slots hold 9, 10, 1, 2 and 3. Stepping on to page 2 brings page 4 into reach
    // and leaves 9 outside it, so that slot can be taken.
    for (int s = 0; s < slideshow::kPlayerSlots; ++s) slots[s] = slideshow::WrappedPage(before + s - 2, 10);
    for (int32_t step : {1, -1}) {
      const int32_t shown = slideshow::WrappedPage(before + step, 10);
      const int32_t reached = slideshow::WrappedPage(shown + 2 * step, 10);
      EXPECT_NE(slideshow::ChoosePlayerSlot(slots, reached, shown, 10), -1) << before << " " << step;
    }
  }
}

// Editing overrides the loop, so the time editor stops at both ends. While playing a loop both
// buttons stay enabled even for a single page, which then wraps to itself.
TEST(PresentationTimes, TheButtonsWrapOnlyWhilePlayingALoop) {
  struct Case {
    const char* name;
    int32_t page, count;
    bool editing, loop, previous, next;
  } cases[] = {
      {"playing, first page", 1, 5, false, false, false, true},
      {"playing, middle page", 3, 5, false, false, true, true},
      {"playing, last page", 5, 5, false, false, true, false},
      {"looping, first page", 1, 5, false, true, true, true},
      {"looping, last page", 5, 5, false, true, true, true},
      {"editing with the loop, first page", 1, 5, true, true, false, true},
      {"editing with the loop, last page", 5, 5, true, true, true, false},
      {"a single page", 1, 1, false, false, false, false},
      {"a single page looping", 1, 1, false, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const slideshow::PlayerButtons buttons = slideshow::PlayerButtonStates(c.page, c.count, c.editing, c.loop);
    EXPECT_EQ(buttons.previous, c.previous);
    EXPECT_EQ(buttons.next, c.next);
  }
}

// The arguments are ticks elapsed, tick length in milliseconds and page time in seconds. The
// comparison is strict: 20 ticks of 100 ms only equal 2 seconds, and the 21st exceeds them. A time
// of 0 therefore still lasts one tick.
TEST(PresentationTimes, APageOfTSecondsTurnsAtTheTickAfterTenT) {
  EXPECT_FALSE(slideshow::PlayerPageTurns(20, 100, 2));
  EXPECT_TRUE(slideshow::PlayerPageTurns(21, 100, 2));
  EXPECT_TRUE(slideshow::PlayerPageTurns(1, 100, 0));
  // A count of 120 has three digits, so page 7 is padded to three.
  EXPECT_EQ(slideshow::PaddedPageNumber(7, slideshow::PageNumberFormat(120)), "007");
  EXPECT_EQ(slideshow::WrappedPage(0, 10), 10);
  EXPECT_EQ(slideshow::WrappedPage(12, 10), 2);
}

}  // namespace
