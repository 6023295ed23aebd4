/*
 * Keeps loaded pages in a fixed set of slots and hands out the slot that holds a page, loading it
 * first if need be. A request searches the slots, then chooses one to overwrite, asks the
 * read-ahead for the page and only then loads it itself. That choice spares the pinned slot and
 * the pages on screen. Slots know pages by number, -1 meaning empty, so when pages are removed,
 * inserted or moved, the numbers here and in the read-ahead must change along with the list.
 */
#include "viewer/modPageCache.h"

#include <cstdint>
#include <string>

#include "containers/DocumentReaders.h"
#include "core/modMainStartState.h"
#include "imaging/modVisualFunctions.h"
#include "platform/EndRequest.h"
#include "platform/toolkit/Clipboard.h"
#include "viewer/PageWindow.h"
#include "viewer/ReaderAsks.h"
#include "viewer/modReadAhead.h"

namespace viewer {

std::array<PictureCache, kPageCacheSlotCount> PageCacheSlots;

namespace {

int pinnedSlot = -1;
// The documents opened when the page decode a show gave up last was left to finish (the loader keeps
// it for the page's next load).
uint64_t decodeLeftIn = 0;

// An empty slot has page -1, and CurrentPage[1] is -1 while one page shows, so without the first
// test empty slots would count as on screen.
bool OnScreen(int16_t page) {
  return page != -1 && (page == modMainStart::CurrentPage[0] || page == modMainStart::CurrentPage[1]);
}

// Every slot's page through `renumber` (-1 empties the slot), and the pages being read ahead.
void RenumberPages(std::span<PictureCache> slots, const std::function<int16_t(int16_t)>& renumber) {
  for (PictureCache& slot : slots) {
    if (slot.mPagNumber == -1) continue;
    const int16_t page = renumber(slot.mPagNumber);
    if (page == -1)
      slot.Reset();
    else
      slot.mPagNumber = page;
  }
  RenumberReadAhead(renumber);
}

// The highest slot holding `page`, or -1.
int HighestSlotOf(int16_t page, std::span<const PictureCache> slots) {
  for (int i = static_cast<int>(slots.size()) - 1; i >= 0; --i) {
    if (slots[i].mPagNumber == page) return i;
  }
  return -1;
}

// A decode given up is left for the page's next load while the document stays; nothing decoded for
// a document since replaced is taken into another.
bool LoadIntoSlot(PictureCache& slot, int16_t page, const modMainStart::IFileList& list, bool keepRotation,
                  PageRotation rotation, const SlotLoad& load) {
  const uint64_t documents = DocumentsOpened();
  if (documents != decodeLeftIn) modVisualFunctions::LetGoOfDecodeLeft();
  const bool loaded = slot.LoadPct(page, list, keepRotation, rotation, load);
  // Records the document count taken before the load; if another document was opened during it,
  // the check that follows drops the decode at once.
  decodeLeftIn = documents;
  if (DocumentsOpened() != documents) modVisualFunctions::LetGoOfDecodeLeft();
  return loaded;
}

std::string WithoutLast(const std::string& text) {
  return text.empty() ? text : text.substr(0, text.size() - 1);
}

std::string WithoutFirst(const std::string& text) {
  return text.empty() ? text : text.substr(1);
}

}  // namespace

// The window may run past either end and wraps round: of 10 pages, -1 to 5 takes in 1 to 5, 9 and
// 10, and 6 to 12 takes in 6 to 10, 1 and 2.
bool IsPageInWindow(int page, int low, int high, int count) {
  if (high > count && low < 0) return true;
  if (low < 1) return page <= high || page >= low + count;
  if (high > count) return page >= low || page <= high - count;
  return low <= page && page <= high;
}

int ChooseVictimSlot(int low, int high, std::span<const PictureCache> slots, int count) {
  int victim = -1, lowestFree = -1;
  for (int i = 0; i < static_cast<int>(slots.size()); ++i) {
    const int16_t page = slots[i].mPagNumber;
    if (i == pinnedSlot || OnScreen(page)) continue;
    if (lowestFree == -1) lowestFree = i;
    // Later matches replace earlier ones, so the highest empty or out-of-window slot wins. The
    // lowest slot not spared is used only when there is none, and -1 means that all are held.
    if (page == -1 || !IsPageInWindow(page, low, high, count)) victim = i;
  }
  return victim != -1 ? victim : lowestFree;
}

// The slot pinned before is put back at the end, so pins can be nested as long as they end in
// reverse order.
PinnedSlot::PinnedSlot(int slot) : previous_(pinnedSlot) {
  pinnedSlot = slot;
}

PinnedSlot::~PinnedSlot() {
  pinnedSlot = previous_;
}

// Returns the slot's index, -1 when the page cannot be had, or kNoSlotForPage when no slot could
// be used or the load was given up or failed while the archive changed, which says nothing about
// the page itself.
int GetCachedPage(int low, int high, int16_t page, std::span<PictureCache> slots, const modMainStart::IFileList& list,
                  bool keepRotation, PageRotation rotation, const SlotLoad& load) {
  const int count = list.ListCount();
  if (count == 0) return -1;
  for (int i = 0; i < static_cast<int>(slots.size()); ++i) {
    PictureCache& slot = slots[i];
    if (slot.mPagNumber != page) continue;
    if (slot.mGirada == PageRotation::None && keepRotation && rotation != PageRotation::None)
      slot.TakeRotation(rotation);
    return i;
  }
  const int victim = ChooseVictimSlot(low, high, slots, count);
  if (victim == -1 || slots[victim].mPictureData == nullptr) return kNoSlotForPage;
  PictureCache& slot = slots[victim];
  switch (ClaimReadAhead(page, list, slot, keepRotation, rotation, load)) {
    case ReadAheadClaim::Installed:
      return victim;
    case ReadAheadClaim::Missing:
      return -1;
    case ReadAheadClaim::NotUnderWay:
      break;
  }
  if (platform::GiveUpRequested()) return kNoSlotForPage;
  const uint64_t changedBefore = containers::PagesMissedByChange();
  if (!LoadIntoSlot(slot, page, list, keepRotation, rotation, load)) {
    const bool archiveChanged = containers::PagesMissedByChange() != changedBefore;
    return platform::GiveUpRequested() || archiveChanged ? kNoSlotForPage : -1;
  }
  if (slot.mMarginCropSwitchedOff) NoticeMarginCropOff();
  return victim;
}

// Unlike the choice of a slot to overwrite, this spares neither the pinned slot nor the pages on
// screen.
void ResetSlotsOutsideWindow(int low, int high, std::span<PictureCache> slots) {
  const int count = modMainStart::FileList().ListCount();
  if (count == 0) return;
  for (PictureCache& slot : slots) {
    if (slot.mPagNumber != -1 && !IsPageInWindow(slot.mPagNumber, low, high, count)) slot.Reset();
  }
}

void RemovePageFromList(int16_t page, std::span<PictureCache> slots) {
  modMainStart::IFileList& list = modMainStart::FileList();
  if (page < 1 || page > list.ListCount()) return;
  list.RemoveItem(page - 1);
  if (PageWindow* window = AttachedPageWindow()) window->Notice({.stage = PagesNotice::Stage::ListChanged});
  RenumberPages(slots, [page](int16_t q) -> int16_t { return q == page ? -1 : q > page ? q - 1 : q; });
}

void ShiftCachedPageNumbers(int16_t page) {
  RenumberPages(PageCacheSlots, [page](int16_t q) -> int16_t { return q >= page ? q + 1 : q; });
}

void MoveCachedPage(int16_t from, int16_t to) {
  RenumberPages(PageCacheSlots, [from, to](int16_t q) -> int16_t {
    // Moving 8 to 3 turns 3 to 7 into 4 to 8; moving 3 to 8 turns 4 to 8 into 3 to 7.
    if (to <= q && q < from) return q + 1;
    if (from < q && q <= to) return q - 1;
    if (q == from) return to;
    return q;
  });
  modMainStart::CurrentPage = {to, -1};
}

void MoveCachedDoublePage(int16_t from, int16_t to) {
  RenumberPages(PageCacheSlots, [from, to](int16_t q) -> int16_t {
    // The target is the first page's number after the move: pages 3 and 4 moved to 7 become 7 and
    // 8, and 5 to 8 become 3 to 6.
    if (to <= q && q < from) return q + 2;
    if (from + 1 < q && q <= to + 1) return q - 2;
    if (q == from) return to;
    if (q == from + 1) return to + 1;
    return q;
  });
  modMainStart::CurrentPage = {to, static_cast<int16_t>(to + 1)};
}

void ResetPictureCaches() {
  for (PictureCache& slot : PageCacheSlots) slot.Reset();
}

void CopyAsciiToClipboard(int16_t page, int16_t pageDouble, std::span<const PictureCache> slots) {
  const int first = HighestSlotOf(page, slots);
  const int second = pageDouble != -1 ? HighestSlotOf(pageDouble, slots) : -1;
  // Leaves before clearing, so the clipboard keeps its content when neither page is cached.
  if (first == -1 && second == -1) return;
  tk::ClipboardService& clipboard = tk::Clipboard();
  clipboard.Clear();
  if (first != -1 && second != -1) {
    const PictureCache& a = slots[first];
    const PictureCache& b = slots[second];
    // Dropping the last character of one and the first of the other removes the braces between two
    // RTF texts, so that they read as one group.
    clipboard.SetText(a.ascii_text + b.ascii_text, WithoutLast(a.ascii_rtftext) + WithoutFirst(b.ascii_rtftext));
    return;
  }
  const PictureCache& only = slots[first != -1 ? first : second];
  clipboard.SetText(only.ascii_text, only.ascii_rtftext);
}

}  // namespace viewer
