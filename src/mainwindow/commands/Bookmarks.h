#pragma once

#include <cstdint>
#include <string>

// The plain rules of the nine bookmarks: where each is stored, how it reads in the menus and the
// page it opens at.
namespace mainwindow {

inline constexpr int kBookmarks = 9;

// The settings slots of bookmark k (0..8): its document (44 + k, "" when empty) and its page
// (53 + k).
int BookmarkDocumentSlot(int k);
int BookmarkPageSlot(int k);

// "k+1: " and, for a set bookmark, the document's file name cut to 70 characters and its page in
// brackets: "4: Story 01.cbz (12)". Control characters and invisible reordering marks are left out.
std::string BookmarkCaption(int k, const std::string& document, const std::string& page);

// The page a bookmark opens at: its page line as a whole page number, else page 1.
int16_t BookmarkStartPage(const std::string& pageLine);

}  // namespace mainwindow
