/*
 * Checks how page lists are ordered, shortened for display and chosen from by typed page numbers.
 * The sorting tests go through Sorted, which fills one list of the resource window, runs the sort
 * over a work list and reads the order from a third list. The prefix tests measure the folder
 * shared by a list and then cut that many bytes from an entry. The page choice reads the core's
 * file list and leaves its result in both a vector and a list of the window. Expected values sit
 * in tables, one row per rule.
 */
#include "ui/modMainStartPages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ResourcesFixture.h"
#include "core/modMainStartState.h"

namespace {

using ui::GetCommonPrefixLength;
using ui::ParsePageList;
using ui::SortListNatural;
using ui::WithoutCommonPrefix;
using Texts = std::vector<std::string>;

const std::string k29Nines(29, '9');
const std::string k30Digits = "1" + std::string(29, '0');  // one more than 29 nines

// Leading zeros are dropped before the width is applied, so 25 zeros and "12" become "0000000012"
// at width 10. A run with more value digits than the width is kept whole, never cut, and each run
// of a text is padded on its own.
TEST(NaturalSortKey, PadsEveryNumberToTheWidthWithItsValueDigits) {
  struct Case {
    const char* name;
    std::string text;
    size_t width;
    std::string key;
  } cases[] = {
      {"short numbers", "p7-007.jpg", 10, "p0000000007-0000000007.jpg"},
      {"zero", "0", 10, "0000000000"},
      {"no digits", "cover.jpg", 10, "cover.jpg"},
      {"long run keeps its digits", "n" + k30Digits, 10, "n" + k30Digits},
      {"padded long run loses its zeros", "n" + std::string(25, '0') + "12", 10, "n0000000012"},
      {"wider", "v2", 12, "v000000000002"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ui::NaturalSortKey(c.text, c.width), c.key);
  }
}

class PageListsTest : public ResourcesTest {
 protected:
  // Runs one sort from input to output. Fill clears the source first, so several calls in one test
  // don't mix, but the work list keeps what the sort leaves in it.
  Texts Sorted(const Texts& input) {
    frmResources& r = Resources();
    Fill(r.ListInputAux, input);
    SortListNatural(r.ListInputAux, r.ListAuxOrdenada, r.ListFilesToLoad);
    EXPECT_EQ(ListTexts(r.ListInputAux), input) << "the source list stays as it is";
    return ListTexts(r.ListFilesToLoad);
  }
};

// Numbers must compare as digit text, not as floating point: the last two 30-digit runs differ
// only in their final digit. Width 10 would not do for the long runs either, since unpadded
// "1000..." sorts before "999...". A "._" companion is dropped only if the same folder lists the
// rest of its name in the same case; in the folder x, "._p1.jpg" goes because of "p1.jpg".
TEST_F(PageListsTest, SortPutsPagesInReadingOrder) {
  struct Case {
    const char* name;
    Texts input, expected;
  } cases[] = {
      {"numbers by value", {"p10.jpg", "p9.jpg", "p1.jpg"}, {"p1.jpg", "p9.jpg", "p10.jpg"}},
      {"numbered folders", {"vol10/p1.jpg", "vol2/p1.jpg"}, {"vol2/p1.jpg", "vol10/p1.jpg"}},
      {"a folder's entries before its subfolders'",
       {"a\\z.jpg", "a\\b\\c.jpg", "a\\y.jpg"},
       {"a\\y.jpg", "a\\z.jpg", "a\\b\\c.jpg"}},
      {"full paths", {"/c/b/1.jpg", "/c/2.jpg", "/c/a/1.jpg"}, {"/c/2.jpg", "/c/a/1.jpg", "/c/b/1.jpg"}},
      {"companion of a listed file dropped", {"x\\._p1.jpg", "x\\p1.jpg"}, {"x\\p1.jpg"}},
      {"companion alone stays", {"x\\._p1.jpg"}, {"x\\._p1.jpg"}},
      {"companion of a file in another folder stays", {"y\\p1.jpg", "x\\._p1.jpg"}, {"x\\._p1.jpg", "y\\p1.jpg"}},
      {"companion test is case-sensitive", {"._P1.jpg", "p1.jpg"}, {"._P1.jpg", "p1.jpg"}},
      {"companions of bare names", {"._a.jpg", "a.jpg", "b.jpg"}, {"a.jpg", "b.jpg"}},
      {"equal values by entry text", {"a1.jpg", "a01.jpg", "a001.jpg"}, {"a001.jpg", "a01.jpg", "a1.jpg"}},
      {"case ignored", {"b.jpg", "C.jpg", "A.jpg"}, {"A.jpg", "b.jpg", "C.jpg"}},
      {"case-only differences by entry text",
       {"page.jpg", "Page.jpg", "PAGE.jpg"},
       {"PAGE.jpg", "Page.jpg", "page.jpg"}},
      {"blanks and punctuation before digits before letters",
       {"ab.jpg", "a1.jpg", "a_b.jpg", "a b.jpg"},
       {"a b.jpg", "a_b.jpg", "a1.jpg", "ab.jpg"}},
      {"30-digit runs by value",
       {"n" + k30Digits + ".jpg", "n9.jpg", "n" + k29Nines + ".jpg"},
       {"n9.jpg", "n" + k29Nines + ".jpg", "n" + k30Digits + ".jpg"}},
      {"30-digit runs beyond floating point",
       {"n" + std::string(29, '1') + "3.jpg", "n" + std::string(29, '1') + "2.jpg"},
       {"n" + std::string(29, '1') + "2.jpg", "n" + std::string(29, '1') + "3.jpg"}},
      {"duplicates kept", {"p2.jpg", "p1.jpg", "p2.jpg"}, {"p1.jpg", "p2.jpg", "p2.jpg"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Sorted(c.input), c.expected);
  }
}

// The a01/a1 pair and the three spellings of page tie once numbers are padded and case is ignored,
// so only the tie-break on the entry text makes both inputs end alike.
TEST_F(PageListsTest, SortOrderDoesNotDependOnTheInputOrder) {
  const Texts expected = {"a01.jpg", "a1.jpg", "PAGE.jpg", "Page.jpg", "page.jpg"};
  EXPECT_EQ(Sorted({"page.jpg", "a1.jpg", "Page.jpg", "a01.jpg", "PAGE.jpg"}), expected);
  EXPECT_EQ(Sorted({"PAGE.jpg", "a01.jpg", "page.jpg", "Page.jpg", "a1.jpg"}), expected);
}

TEST_F(PageListsTest, SortWorkListHoldsTheWorkItemsInOrder) {
  frmResources& r = Resources();
  r.ListAuxOrdenada.SetSorted(true);  // even a sorted work list keeps the collated order
  Sorted({"a/p10.jpg", "a/b/p2.jpg"});
  // A work item is the folder, four blanks, the padded name, " * " and the original entry. The
  // blanks put a folder's own files before its subfolders, and the entry at the end settles ties.
  EXPECT_EQ(ListTexts(r.ListAuxOrdenada),
            (Texts{"a/    p0000000010.jpg * a/p10.jpg", "a/b/    p0000000002.jpg * a/b/p2.jpg"}));
}

// With nothing to sort the work list is not even cleared, while the old output must go so that no
// stale page is loaded.
TEST_F(PageListsTest, SortOfAnEmptySourceEmptiesOnlyTheOutput) {
  frmResources& r = Resources();
  Fill(r.ListAuxOrdenada, {"kept"});
  Fill(r.ListFilesToLoad, {"old.jpg"});
  EXPECT_EQ(Sorted({}), Texts{});
  EXPECT_EQ(ListTexts(r.ListAuxOrdenada), Texts{"kept"});
}

// The length includes the closing separator: "c:\a\" gives 5. Folders a and b under "c:\" give 0,
// not 3, because the count does not fall back to a higher folder they share. An empty list gives
// 9999, which callers must expect as a length.
TEST_F(PageListsTest, CommonPrefixLength) {
  struct Case {
    const char* name;
    Texts entries;
    int16_t expected;
  } cases[] = {
      {"shared folder", {"c:\\a\\1.jpg", "c:\\a\\b\\2.jpg"}, 5},
      {"different folders", {"c:\\a\\1.jpg", "c:\\b\\2.jpg"}, 0},
      {"slashes", {"/comics/a/b/2.jpg", "/comics/a/1.jpg"}, 10},
      {"one entry", {"/comics/a/1.jpg"}, 10},
      {"bare names count whole", {"1.jpg", "2.jpg"}, 0},
      {"an empty entry", {"/comics/1.jpg", ""}, 0},
      {"empty list", {}, 9999},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fill(Resources().ListInputAux, c.entries);
    EXPECT_EQ(GetCommonPrefixLength(Resources().ListInputAux), c.expected);
  }
}

// The shared folder is counted in bytes; the name shown after it never starts inside a character.
TEST_F(PageListsTest, NameAfterAnAccentedCommonFolder) {
  Fill(Resources().ListInputAux, {"/bd/andr\xC3\xA9/1.jpg", "/bd/andr\xC3\xA9/b/2.jpg"});
  const int16_t shared = GetCommonPrefixLength(Resources().ListInputAux);
  EXPECT_EQ(shared, 11);  // "/bd/andré/" is ten characters, eleven bytes
  EXPECT_EQ(WithoutCommonPrefix("/bd/andr\xC3\xA9/b/2.jpg", shared), "b/2.jpg");

  // In the first row "/bd/andr" takes bytes 0 to 7 and the accented letter bytes 8 and 9, so a cut
  // at 9 moves back to 8 and keeps the letter whole. Lengths past the end give an empty text, and
  // negative ones cut nothing.
  struct Case {
    const char* name;
    std::string entry;
    int16_t prefix;
    std::string rest;
  } cases[] = {
      {"a cut inside a two-byte character moves to its start", "/bd/andr\xC3\xA9/1.jpg", 9, "\xC3\xA9/1.jpg"},
      {"a cut inside a four-byte character", "/a/\xF0\x9F\x93\x9A/1.jpg", 6, "\xF0\x9F\x93\x9A/1.jpg"},
      {"a cut after a character", "/bd/andr\xC3\xA9/1.jpg", 10, "/1.jpg"},
      {"no prefix", "/bd/1.jpg", 0, "/bd/1.jpg"},
      {"the whole entry", "/bd/1.jpg", 9, ""},
      {"the length of an empty list", "/bd/1.jpg", 9999, ""},
      {"a negative length", "/bd/1.jpg", -1, "/bd/1.jpg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(WithoutCommonPrefix(c.entry, c.prefix), c.rest);
  }
}

// Pages count from 1, and the list has four. Items keep their typed order and repeats, pages
// outside the list are left out, and a single 0 stands for no page chosen. "2-4-6" runs from 2 to
// 6 and stops at 4.
TEST_F(PageListsTest, ParsePageListChoosesPagesOfTheList) {
  modMainStart::IFileList& pageList = modMainStart::FileList();
  for (int page = 1; page <= 4; ++page) pageList.AddItem("p" + std::to_string(page) + ".jpg", -1);
  pageList.SetTag("/comics/c.cbz");
  struct Case {
    const char* name;
    std::string text;
    std::vector<int32_t> pages;
  } cases[] = {
      {"range and a page past the end", "1-3,5", {1, 2, 3}},
      {"reversed range", "3-1", {0}},
      {"repeats kept", "2,2", {2, 2}},
      {"empty", "", {0}},
      {"blanks around", " 2 - 4 ", {2, 3, 4}},
      {"first and last piece", "2-4-6", {2, 3, 4}},
      {"fraction rounded half up to even", "1.5", {2}},
      {"fraction rounded half down to even", "2.5", {2}},
      {"not a number", "abc", {0}},
      {"empty items and zero skipped", ",,0,-2, ,4", {4}},
      {"overlapping ranges", "3-4,1-3", {3, 4, 1, 2, 3}},
      {"huge range ends at the list", "4-2000000000", {4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts with leftovers, so a routine that only appended would fail.
    std::vector<int32_t> pages = {7, 7};
    ParsePageList(c.text, pages);
    EXPECT_EQ(pages, c.pages);
    Texts names;
    for (int32_t page : c.pages) {
      if (page > 0) names.push_back("p" + std::to_string(page) + ".jpg");
    }
    EXPECT_EQ(ListTexts(Resources().CustomFileSource), names);
    // The tag comes over from the file list even when no page was chosen.
    EXPECT_EQ(Resources().CustomFileSource.Tag(), "/comics/c.cbz");
  }
}

}  // namespace
