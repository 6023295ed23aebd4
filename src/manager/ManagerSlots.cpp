#include "manager/ManagerSlots.h"

#include <cstdint>

#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "core/modManageFiles.h"
#include "platform/toolkit/Forms.h"
#include "ui/frmResources.h"

namespace manager {
namespace {

constexpr int kBookmarkPathBase = 43, kBookmarkPageBase = 52, kFavoriteBase = 232;
constexpr int16_t kFavoriteCaptionLength = 130;

}  // namespace

int BookmarkPathEntry(int slot) {
  return kBookmarkPathBase + slot;
}

int BookmarkPageEntry(int slot) {
  return kBookmarkPageBase + slot;
}

int FavoriteEntry(int slot) {
  return kFavoriteBase + slot;
}

bool ReadSlotsAgain(SlotKind kind) {
  const int first = kind == SlotKind::Bookmarks ? BookmarkPathEntry(1) : FavoriteEntry(1);
  const int last = kind == SlotKind::Bookmarks ? BookmarkPageEntry(kSlots) : FavoriteEntry(kSlots);
  ConfigStore& store = modMainStart::AppConfig;
  if (!store.RefreshSlots(first, last)) return false;
  // The next write puts back what was read, over whatever the file holds by then.
  for (int entry = first; entry <= last; ++entry) store.ConfigDirty[static_cast<size_t>(entry)] = true;
  return true;
}

void WriteSlotsNow() {
  modMainStart::AppConfig.ConfigChanged = true;
  tk::FormOf<frmResources>().tmrReWriteCfg_Timer();
}

int16_t BookmarkPage(int slot) {
  const auto page = modMainStart::Integer16Of(modMainStart::AppConfig.Slot(BookmarkPageEntry(slot)));
  return page && *page >= 1 ? *page : int16_t{1};
}

std::string FavoriteCaption(int slot, const std::string& folder) {
  return std::to_string(slot) + ": " +
         modMainStart::ShortenText(modManageFiles::RemoveTrailingSeparator(folder), kFavoriteCaptionLength);
}

bool MoveBookmarks(const std::string& from, const std::string& to) {
  // Only the bookmarks that move are marked, so another copy's later bookmarks are not written
  // over; a file that cannot be read leaves the bookmarks in memory to go by.
  modMainStart::AppConfig.RefreshSlots(BookmarkPathEntry(1), BookmarkPageEntry(kSlots));
  bool moved = false;
  for (int slot = 1; slot <= kSlots; ++slot) {
    if (modMainStart::AppConfig.Slot(BookmarkPathEntry(slot)) != from) continue;
    modMainStart::AppConfig.ChangeSetting(BookmarkPathEntry(slot), to);
    moved = true;
  }
  if (moved) WriteSlotsNow();
  return moved;
}

}  // namespace manager
