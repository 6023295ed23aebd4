// The page-list panel's lines as plain text: the padded numbers, the folder names of pages in
// different folders, the numbered copies' prefix and what is left out of a shown name.
#include "mainwindow/commands/PageListLines.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using mainwindow::PageLine;
using mainwindow::PageLineStyleOf;

// `count` pages named "/c/p<i>.jpg" with some of them renamed.
std::vector<std::string> PageNames(int count, const std::vector<std::pair<int, std::string>>& renamed = {}) {
  std::vector<std::string> names;
  for (int i = 1; i <= count; ++i) names.push_back("/c/p" + std::to_string(i) + ".jpg");
  for (const auto& [page, name] : renamed) names[page - 1] = name;
  return names;
}

TEST(PageListLinesTest, ALineIsThePaddedNumberTheFolderWhenTheyDifferAndTheName) {
  struct Case {
    const char* name;
    std::vector<std::string> pages;
    bool archive;
    std::vector<std::pair<int, std::string>> lines;  // page, its line as a rebuild writes it
  };
  const Case cases[] = {
      {"9 pages are not padded", PageNames(9), false, {{1, "1: p1"}, {9, "9: p9"}}},
      {"10 pages take two digits", PageNames(10), false, {{1, "01: p1"}, {10, "10: p10"}}},
      {"1000 pages take four", PageNames(1000), false, {{1, "0001: p1"}, {999, "0999: p999"}}},
      {"a longer number keeps its digits", PageNames(10000), false, {{10000, "10000: p10000"}}},
      {"sibling folders", {"a/x.jpg", "b/y.jpg"}, true, {{1, "1: a/x"}, {2, "2: b/y"}}},
      {"a page below the others", {"x.jpg", "sub/y.jpg"}, true, {{1, "1: x"}, {2, "2: sub/y"}}},
      {"files in sibling folders", {"/c/a/x.jpg", "/c/b/y.jpg"}, false, {{1, "1: a/x"}, {2, "2: b/y"}}},
      {"an archive's backslashes", {"ch1\\p1.jpg", "ch2\\p2.jpg"}, true, {{2, "2: ch2\\p2"}}},
      {"one folder shows no folder", {"/c/d/x.jpg", "/c/d/y.png"}, false, {{1, "1: x"}, {2, "2: y"}}},
      // On disk a backslash is part of a file's name.
      {"a file named with a backslash", {"/c/a\\x.jpg", "/c/b.jpg"}, false, {{1, "1: a\\x"}}},
      {"the number's prefix drops",
       PageNames(12, {{3, "/c/03_cover.jpg"}, {12, "/c/12_title.png"}}),
       false,
       {{3, "03: cover"}, {12, "12: title"}}},
      {"another number stays",
       PageNames(12, {{3, "/c/003_cover.jpg"}, {4, "/c/03_x.jpg"}}),
       false,
       {{3, "03: 003_cover"}, {4, "04: 03_x"}}},
      {"a prefix with nothing after it stays", PageNames(12, {{3, "/c/03_.jpg"}}), false, {{3, "03: 03_"}}},
      {"so does a long number's", PageNames(10000, {{10000, "/c/10000_.jpg"}}), false, {{10000, "10000: 10000_"}}},
      {"control and reordering marks are left out",
       PageNames(2, {{2, "/c/evil\xE2\x80\xAEgpj.exe"}, {1, "/c/a\tb.jpg"}}),
       false,
       {{1, "1: ab"}, {2, "2: evilgpj"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const mainwindow::PageLineStyle style = PageLineStyleOf(c.pages, c.archive);
    for (const auto& [page, line] : c.lines) EXPECT_EQ(PageLine(page, c.pages[page - 1], style, true), line);
  }
}

TEST(PageListLinesTest, FoldersAreShownOnlyWhenThePagesLieInDifferentOnes) {
  struct Case {
    const char* name;
    std::vector<std::string> pages;
    bool archive, shown;
  };
  const Case cases[] = {
      {"no pages", {}, false, false},
      {"one folder", {"/c/d/x.jpg", "/c/d/y.jpg"}, false, false},
      {"one page in a subfolder", {"/c/x.jpg", "/c/sub/y.jpg"}, false, true},
      {"archive entries at the top", {"x.jpg", "y.jpg"}, true, false},
      {"archive folders by backslash", {"a\\x.jpg", "b\\y.jpg"}, true, true},
      {"a backslash in a file's name is no folder", {"/c/a\\x.jpg", "/c/b\\y.jpg"}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PageLineStyleOf(c.pages, c.archive).showFolder, c.shown);
  }
}

// A refresh after a move keeps the prefix, so the line shows the name the page really has.
TEST(PageListLinesTest, ARefreshKeepsTheNumbersPrefix) {
  const std::vector<std::string> pages = PageNames(40, {{13, "/c/12_title.png"}});
  EXPECT_EQ(PageLine(13, pages[12], PageLineStyleOf(pages, false), false), "13: 12_title");
}

}  // namespace
