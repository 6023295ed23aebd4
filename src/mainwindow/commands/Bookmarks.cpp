#include "mainwindow/commands/Bookmarks.h"

#include "core/modMainStart.h"
#include "core/modManageFiles.h"
#include "mainwindow/display/CaptionTexts.h"

namespace mainwindow {
namespace {

constexpr int kFirstDocumentSlot = 44, kFirstPageSlot = 53;

}  // namespace

int BookmarkDocumentSlot(int k) {
  return kFirstDocumentSlot + k;
}

int BookmarkPageSlot(int k) {
  return kFirstPageSlot + k;
}

std::string BookmarkCaption(int k, const std::string& document, const std::string& page) {
  std::string caption = std::to_string(k + 1) + ": ";
  if (document.empty()) return caption;
  return caption + MenuFileName(modManageFiles::GetFileName(document)) + " (" + CaptionSafe(page) + ")";
}

int16_t BookmarkStartPage(const std::string& pageLine) {
  const auto page = modMainStart::Integer16Of(pageLine);
  return page && *page >= 1 ? *page : int16_t{1};
}

}  // namespace mainwindow
