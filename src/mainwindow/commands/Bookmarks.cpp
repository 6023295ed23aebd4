/*
 * Works out a bookmark's settings slots, menu text and opening page from its index and its stored
 * strings, without reading or changing a setting itself.
 */
#include "mainwindow/commands/Bookmarks.h"

#include "core/ConfigSlotNames.h"
#include "core/modMainStart.h"
#include "core/modManageFiles.h"
#include "mainwindow/display/CaptionTexts.h"

namespace mainwindow {

int BookmarkDocumentSlot(int k) {
  return cfg::kBookmarkDocumentSlot + k;
}

int BookmarkPageSlot(int k) {
  return cfg::kBookmarkPageSlot + k;
}

std::string BookmarkCaption(int k, const std::string& document, const std::string& page) {
  std::string caption = std::to_string(k + 1) + ": ";
  if (document.empty()) return caption;
  return caption + MenuFileName(modManageFiles::GetFileName(document)) + " (" + CaptionSafe(page) + ")";
}

int16_t BookmarkStartPage(const std::string& pageLine) {
  const auto page = modMainStart::Integer16Of(pageLine);
  // Text that gives no number, 0 and negative numbers all lead to page 1; "12" gives 12.
  return page && *page >= 1 ? *page : int16_t{1};
}

}  // namespace mainwindow
