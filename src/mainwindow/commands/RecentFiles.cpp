/*
 * Keeps the recent list's order and maps its entries to settings slots and menu captions; storing
 * the result is left to the caller.
 */
#include "mainwindow/commands/RecentFiles.h"

#include <algorithm>

#include "core/ConfigSlotNames.h"
#include "core/modManageFiles.h"
#include "mainwindow/display/CaptionTexts.h"

namespace mainwindow {

int RecentSlot(int k) {
  return k < 10 ? cfg::kRecentFilesSlot + k : cfg::kMoreRecentFilesSlot + (k - 10);
}

RecentList PutRecentFirst(RecentList entries, const std::string& path) {
  // The last entry is not looked at: it falls off below anyway.
  for (int i = kRecentEntries - 2; i >= 0; --i) {
    if (entries[i] != path) continue;
    // Closes the gap: with A, B, C and path B, C moves up beside A, and the shift below then gives
    // B, A, C.
    std::move(entries.begin() + i + 1, entries.end(), entries.begin() + i);
    entries.back().clear();
  }
  std::move_backward(entries.begin(), entries.end() - 1, entries.end());
  entries.front() = path;
  return entries;
}

std::string RecentCaption(const std::string& path) {
  if (path == "/") return path;
  return MenuFileName(modManageFiles::GetFileName(modManageFiles::RemoveTrailingSeparator(path)));
}

}  // namespace mainwindow
