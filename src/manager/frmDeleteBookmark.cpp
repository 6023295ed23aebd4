#include "manager/frmDeleteBookmark.h"

#include "manager/ManagerHooks.h"

frmDeleteBookmark::frmDeleteBookmark()
    : SlotCleanupDialog("frmDeleteBookmark",
                        {8895, 68, 8745, 8535, 3082, 4672, "FRM1_CLEANALLBOOKMARKS", manager::SlotKind::Bookmarks}) {}

// The main window's items (menuGetBookmark), as its last rebuild left them.
std::vector<SlotCleanupDialog::MenuItem> frmDeleteBookmark::SourceItems() {
  std::vector<MenuItem> items;
  for (const auto& item : manager::CurrentManagerHooks().BookmarkItems()) items.push_back({item.caption, item.visible});
  return items;
}
