/*
 * Checks the text builders for a page viewer's caption and overlay: zoom, page numbers, loading
 * text, cleaned names and dates. Apart from the loading-text test, each test walks a local table
 * and names the row through SCOPED_TRACE, so a failure tells which case broke. Results are
 * compared as exact strings, so leading and trailing spaces are part of what is fixed here.
 */
#include "mainwindow/display/CaptionTexts.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(CaptionTexts, ZoomText) {
  struct Case {
    const char* name;
    double zoomX, zoomY, first, second;
    const char* text;
  };
  // One figure is printed when both round to the same whole percent: 50.001 and 50 give " (50%)".
  // 12.5 goes to the even 12, where rounding half up would give 13. 40000 does not fit a 16-bit
  // integer.
  const Case cases[] = {
      {"100 %", 1, 1, 1, 1, " (100%)"},
      {"a stretched page", 0.5, 0.75, 1, 1, " (50% 75%)"},
      {"a pair with its second page scaled", 1, 1, 1, 0.8, " (100% 80%)"},
      {"halves to even", 0.125, 0.125, 1, 1, " (12%)"},
      {"differences below a whole percent do not count", 0.50001, 0.5, 1, 1, " (50%)"},
      {"above 32,767 %", 400, 400, 1, 1, " (40000%)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(mainwindow::ZoomText(c.zoomX, c.zoomY, c.first, c.second), c.text);
  }
}

TEST(CaptionTexts, PagesAndPairs) {
  struct Case {
    const char* name;
    bool doublePage;
    int first, second, count;
    const char* slot81;
    bool rightToLeft;
    const char* caption;  // the caption's page text
    const char* overlay;
  };
  // The overlay pads page numbers with zeros to the width of the count: 7 is "7" of 9, "07" of 10
  // and "0007" of 1000. The caption does not pad. A second page past the count, 41 of 40, is
  // dropped from both.
  const Case cases[] = {
      {"a single page", false, 12, -1, 40, "1", false, "  12/40", " 12/40 "},
      {"double page off", false, 6, 7, 40, "1", false, "  6/40", " 06/40 "},
      {"a pair", true, 6, 7, 40, "1", false, "  6-7/40", " 06-07/40 "},
      {"a pair right to left", true, 6, 7, 40, "1", true, "  7-6/40", " 07-06/40 "},
      {"page 1 stands alone", true, 1, 2, 40, "1", false, "  1/40", " 01-02/40 "},
      {"page 1 paired", true, 1, 2, 40, "0", false, "  1-2/40", " 01-02/40 "},
      {"no second page", true, 40, 41, 40, "0", false, "  40/40", " 40/40 "},
      {"7 of 9", false, 7, -1, 9, "1", false, "  7/9", " 7/9 "},
      {"7 of 10", false, 7, -1, 10, "1", false, "  7/10", " 07/10 "},
      {"7 of 1000", false, 7, -1, 1000, "1", false, "  7/1000", " 0007/1000 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The caption gets this computed pair, the overlay the plain double-page flag. With slot81 at
    // "1", pages 1 and 2 therefore read "1/40" in the caption but "01-02/40" in the overlay.
    const bool pair = mainwindow::IsCaptionPair(c.doublePage, c.first, c.second, c.count, c.slot81);
    EXPECT_EQ(mainwindow::PageText(c.first, c.second, c.count, pair, c.rightToLeft), c.caption);
    EXPECT_EQ(mainwindow::OverlayPageText(c.first, c.second, c.count, c.doublePage, c.rightToLeft), c.overlay);
  }
}

TEST(CaptionTexts, LoadingTextAndSuffixes) {
  EXPECT_EQ(mainwindow::OverlayLoadingText(" (LOADING)"), " LOADING ");
  // The suffix that is not shown comes back as reserved, in either state.
  const auto loading = mainwindow::ChooseSuffixes(true, " (LOADING)", " (100%)    01/05/2021 18:42");
  EXPECT_EQ(loading.shown, " (LOADING)");
  EXPECT_EQ(loading.reserved, " (100%)    01/05/2021 18:42");
  const auto shown = mainwindow::ChooseSuffixes(false, " (LOADING)", " (100%)");
  EXPECT_EQ(shown.shown, " (100%)");
  EXPECT_EQ(shown.reserved, " (LOADING)");
}

TEST(CaptionTexts, NamesLoseHiddenMarks) {
  struct Case {
    const char* name;
    std::string in, out;
  };
  // Some literals are split because a \x escape takes in every hex digit after it: an "a", "b",
  // "d" or "e" written straight on would become part of the byte.
  const Case cases[] = {
      {"plain", "Comic 01.cbz", "Comic 01.cbz"},
      {"accents stay", "Caf\xC3\xA9 \xE6\x97\xA5.jpg", "Caf\xC3\xA9 \xE6\x97\xA5.jpg"},
      {"a right-to-left override", "evil\xE2\x80\xAEgpj.exe", "evilgpj.exe"},
      {"isolates and marks",
       "\xE2\x81\xA6"
       "a\xE2\x80\x8F"
       "b\xE2\x81\xA9",
       "ab"},
      {"control characters",
       "a\tb\r\nc\x7F"
       "d\xC2\x85"
       "e",
       "abcde"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(mainwindow::CaptionSafe(c.in), c.out);
  }
}

TEST(CaptionTexts, Dates) {
  struct Case {
    const char* name;
    const char* text;
    const char* pattern;
    const char* shown;
  };
  // A missing time shows as 00:00. Text that is no valid date ignores the pattern: its first two
  // words are shown, and 30 February still gets hyphens for the colons of its date part.
  const Case cases[] = {
      {"a picture's own date", "2021:05:01 18:42:07", "dd/MM/yyyy HH:mm", "01/05/2021 18:42"},
      {"a file's date, 24-hour time", "2021-05-01 06:05:59", "yyyy-MM-dd HH:mm", "2021-05-01 06:05"},
      {"a date alone", "2021:12:31", "d.M.yy HH:mm", "31.12.21 00:00"},
      {"a missing file", "", "dd/MM/yyyy HH:mm", ""},
      {"no date: the first two words", "not a date", "dd/MM/yyyy HH:mm", "not a"},
      {"an impossible date", "2021:02:30 10:00:00", "dd/MM/yyyy HH:mm", "2021-02-30 10:00:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(mainwindow::FormatCaptionDate(c.text, c.pattern), c.shown);
  }
}

}  // namespace
