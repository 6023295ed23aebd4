#pragma once

#include <array>
#include <string>

// The plain rules of the recent-file list: where its entries are stored, how the list takes a new
// path, and how an entry reads in the menu. frmMain::AñadirReciente, which every opening reaches,
// reads the entries back from the file under its lock first and has the writer merge them at once.
namespace mainwindow {

inline constexpr int kRecentEntries = 20;

// Entry 0 is the newest; "" entries are empty and the filled ones come first.
using RecentList = std::array<std::string, kRecentEntries>;

// The settings slot of entry k (0..19): 12 + k for the first ten, 335 + k for the rest.
int RecentSlot(int k);

// The list with `path` first: an equal entry (letter case counts) is taken out, the others move
// down by one place, and what falls past the last entry is lost.
RecentList PutRecentFirst(RecentList entries, const std::string& path);

// The menu caption of an entry: the root "/" whole; any other path its last component (one
// trailing "/" ignored) without control characters or invisible reordering marks, cut to 70
// characters.
std::string RecentCaption(const std::string& path);

}  // namespace mainwindow
