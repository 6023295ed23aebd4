// The plain rules of the recent-file list and the bookmarks.
#include <gtest/gtest.h>

#include <string>

#include "mainwindow/commands/Bookmarks.h"
#include "mainwindow/commands/RecentFiles.h"

namespace {

using mainwindow::RecentList;

RecentList Entries(std::initializer_list<std::string> filled) {
  RecentList entries;
  std::copy(filled.begin(), filled.end(), entries.begin());
  return entries;
}

// The table of ordinary additions runs on the window (RecentFilesTest); these are the ends of the list.
TEST(RecentRules, PutFirstAtTheEndsOfTheList) {
  RecentList full;
  for (int k = 0; k < mainwindow::kRecentEntries; ++k) full[k] = "/p" + std::to_string(k);

  RecentList expected = full;
  std::rotate(expected.begin(), expected.end() - 1, expected.end());
  EXPECT_EQ(mainwindow::PutRecentFirst(full, "/p19"), expected) << "the oldest entry comes first once";

  EXPECT_EQ(mainwindow::PutRecentFirst(full, "/p0"), full) << "the newest stays where it is";

  // An empty entry between filled ones (a hand-edited file) keeps its place below the path.
  EXPECT_EQ(mainwindow::PutRecentFirst(Entries({"/a", "", "/b", "/c"}), "/b"), Entries({"/b", "/a", "", "/c"}));
}

TEST(RecentRules, SlotsAndCaptions) {
  EXPECT_EQ(mainwindow::RecentSlot(0), 12);
  EXPECT_EQ(mainwindow::RecentSlot(9), 21);
  EXPECT_EQ(mainwindow::RecentSlot(10), 345);
  EXPECT_EQ(mainwindow::RecentSlot(19), 354);

  struct Case {
    const char* name;
    std::string path;
    std::string caption;
  };
  const Case cases[] = {
      {"the root", "/", "/"},
      {"a folder with a trailing separator", "/home/u/comics/", "comics"},
      {"a file", "/home/ann/Comics/Story 01.cbz", "Story 01.cbz"},
      {"70 characters stay whole", "/c/" + std::string(66, 'm') + ".cbz", std::string(66, 'm') + ".cbz"},
      {"75 characters: 68 and \"..\"", "/c/" + std::string(75, 'x'), std::string(68, 'x') + ".."},
      {"characters, not bytes", "/c/" + std::string(70, 'a') + "\xC3\xA9", std::string(68, 'a') + ".."},
      {"an ampersand as it stands", "/c/Tom & Jerry.cbz", "Tom & Jerry.cbz"},
      // A line break and a right-to-left override (U+202E) in a name.
      {"hidden characters left out", "/c/evil\n\xE2\x80\xAEzbc.exe", "evilzbc.exe"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(mainwindow::RecentCaption(c.path), c.caption);
  }
}

TEST(BookmarkRules, SlotsCaptionsAndStartPages) {
  EXPECT_EQ(mainwindow::BookmarkDocumentSlot(3), 47);
  EXPECT_EQ(mainwindow::BookmarkPageSlot(3), 56);
  EXPECT_EQ(mainwindow::BookmarkDocumentSlot(8), 52);
  EXPECT_EQ(mainwindow::BookmarkPageSlot(8), 61);

  struct Case {
    const char* name;
    int k;
    std::string document, page, caption;
  };
  const Case cases[] = {
      {"set", 0, "/books/Story 01.cbr", "12", "1: Story 01.cbr (12)"},
      {"empty", 3, "", "", "4: "},
      {"a long name cut", 8, "/b/" + std::string(75, 'x') + ".pdf", "3", "9: " + std::string(68, 'x') + ".. (3)"},
      {"hidden characters left out", 1, "/b/a\tb.cbz", "2", "2: ab.cbz (2)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(mainwindow::BookmarkCaption(c.k, c.document, c.page), c.caption);
  }

  // The start leaves a whole page from 1 to 9999; anything else opens at page 1.
  struct PageCase {
    const char* line;
    int16_t page;
  };
  for (const PageCase& c : {PageCase{"12", 12}, PageCase{"9999", 9999}, PageCase{"", 1}, PageCase{"0", 1},
                            PageCase{"-4", 1}, PageCase{"x", 1}, PageCase{"99999", 1}}) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(mainwindow::BookmarkStartPage(c.line), c.page);
  }
}

}  // namespace
