#pragma once

#include <string>

// The nine bookmarks and nine favourite folders as the comic manager keeps them in the settings:
// slot i (1 to 9) is a bookmark's path in entry 43 + i and its page in 52 + i, a favourite folder
// in 232 + i; an empty path is a free slot. Another running copy may change them in the file at
// any time, so the commands that list or change them read them again first and write at once.
namespace manager {

inline constexpr int kSlots = 9;

int BookmarkPathEntry(int slot);
int BookmarkPageEntry(int slot);
int FavoriteEntry(int slot);

enum class SlotKind { Bookmarks, Favorites };
// The kind's entries (bookmarks: all eighteen, paths and pages) read again from the settings file
// into memory (a change not yet written stays) and marked changed, so the next write puts them
// back as read. False, with memory untouched and nothing marked, when the file cannot be read.
bool ReadSlotsAgain(SlotKind kind);
// The changed entries written into the settings file now, through the settings writer.
void WriteSlotsNow();
// The page a bookmark opens at: its page entry as a whole page number, else page 1.
int16_t BookmarkPage(int slot);

// A favourite's menu caption: "i: " and the folder without its trailing "/" (the root "/" keeps
// it), cut to 130 characters (128 and "..").
std::string FavoriteCaption(int slot, const std::string& folder);

// After a file was renamed: the bookmarks read again, those whose path is exactly `from` pointed
// at `to` and written at once, nothing else marked. True when one was.
bool MoveBookmarks(const std::string& from, const std::string& to);

}  // namespace manager
