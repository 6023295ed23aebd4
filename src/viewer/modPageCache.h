#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "imaging/PageRotation.h"
#include "imaging/PictureCache.h"
#include "viewer/ViewSettings.h"

namespace modMainStart {
class IFileList;
}

// The page cache: six slots of decoded pages, the read-ahead window around the pages on screen,
// and the renumbering of the slots when pages leave or move in the page list. A slot is empty
// when its mPagNumber is -1.
namespace viewer {

inline constexpr int kPageCacheSlotCount = 6;
// Bound to the resource window's surfaces 1 to 6 when the first list starts (Init(i + 1)).
extern std::array<PictureCache, kPageCacheSlotCount> PageCacheSlots;

// Whether page `page` of a list of `count` pages lies in the window [low, high]. The window may
// reach below 1 or above `count`; it then wraps round the other end of the list.
bool IsPageInWindow(int page, int low, int high, int count);

// GetCachedPage's answer when the page was not tried at all, or not to its end: the slots are not
// bound to their surfaces yet (the first list is still being set up), none is left to take it, the
// show gave up (platform::GivenUp), or the page's archive changed on disk since it was listed
// (containers::PagesMissedByChange). Nothing is known of the page then, and it stays in the list.
inline constexpr int kNoSlotForPage = -2;

// The slot that holds page `page` of `list`, loading it into a slot outside the window
// [low, high] (wrapping round the list) on a miss; on a hit with `keepRotation` an unturned
// slot is turned to `rotation`. A page loaded without `keepRotation` takes `load`'s turn-all.
// -1 when the page cannot be loaded (its file cannot be found or extracted); kNoSlotForPage when it
// was not tried. A page whose decode a show gave up is taken from that decode while the document
// stays open, no other page has been shown and its file is the one decoded
// (modVisualFunctions::TakeDecodeLeft), never in another document.
int GetCachedPage(int low, int high, int16_t page, std::span<PictureCache> slots, const modMainStart::IFileList& list,
                  bool keepRotation, PageRotation rotation, const SlotLoad& load);

// What the cache slots follow of the view settings.
inline SlotLoad SlotLoadOf(const ViewSettings& settings) {
  return {.ascii = settings.ascii, .turnAll = settings.turnAll, .normalColour = settings.normalColour};
}

// The slot a new page goes into: the highest slot that is empty or holds a page outside the
// window, else the lowest. A slot holding a page on screen (CurrentPage), or pinned by the show
// in progress, is never chosen; -1 only when no slot is left to choose.
int ChooseVictimSlot(int low, int high, std::span<const PictureCache> slots, int count);

// While it lives, slot `slot` is never chosen to take another page: the first page of a show
// while its second page loads.
class PinnedSlot {
 public:
  explicit PinnedSlot(int slot);
  ~PinnedSlot();
  PinnedSlot(const PinnedSlot&) = delete;
  PinnedSlot& operator=(const PinnedSlot&) = delete;

 private:
  int previous_;
};

// The window-reset pass: every slot holding a page outside [low, high] is emptied. Nothing
// happens while the page list is empty.
void ResetSlotsOutsideWindow(int low, int high, std::span<PictureCache> slots);

// Drops page `page` from the page list (FileList), has the window refill its page-list panel and renumbers:
// the page's slots are emptied and later pages move down by one, in the slots and in the
// read-ahead still under way.
void RemovePageFromList(int16_t page, std::span<PictureCache> slots);
// A page was inserted at position `page`: the cached pages from there on move up by one.
void ShiftCachedPageNumbers(int16_t page);
// The page-list panel moved page `from` (MoveCachedPage) or the pair starting at `from`
// (MoveCachedDoublePage) to position `to`; the cached pages follow and CurrentPage becomes the
// moved page or pair. The page list itself was already changed by the caller.
void MoveCachedPage(int16_t from, int16_t to);
void MoveCachedDoublePage(int16_t from, int16_t to);
// Empties every slot.
void ResetPictureCaches();
// Puts the ASCII art of page `page` and, unless `pageDouble` is -1, of page `pageDouble` on the
// clipboard as rich text and plain text; the two rich texts are joined into one document. When a
// page is held twice the higher slot counts. Nothing happens when neither page is held.
void CopyAsciiToClipboard(int16_t page, int16_t pageDouble, std::span<const PictureCache> slots);

}  // namespace viewer
