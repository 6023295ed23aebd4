/*
 * Decides page turns from a snapshot of the open document and leaves acting on them to the caller.
 * Both directions compute a target page, then settle what happens beyond the ends through the same
 * wrap rule. An empty document gives the default turn, which does nothing.
 */
#include "mainwindow/commands/PageTurnRules.h"

#include <algorithm>
#include <limits>

namespace mainwindow {
namespace {

// Only an archive that does not loop stops at its ends.
bool WrapsAround(const OpenDocument& document) {
  return document.openMode != modMainStart::OpenModes::Archive || document.loops;
}

// Pages are 16-bit numbers: later items of a longer list cannot be asked for.
int32_t LastPage(const OpenDocument& document) {
  return std::min<int32_t>(document.pageCount, std::numeric_limits<int16_t>::max());
}

PageTurn Show(int32_t page, bool goingBack) {
  return {PageTurnAction::ShowPage, static_cast<int16_t>(page), goingBack};
}

}  // namespace

PageTurn NextPageTurn(const OpenDocument& document) {
  const int32_t last = LastPage(document);
  if (last < 1) return {};
  // With pages 4 and 5 shown, next is 6; with 4 alone, it is 5.
  const bool afterPair = document.doublePage && document.currentPage[1] != -1;
  // Before the first page is on screen (-1) the next page is page 1.
  const int32_t target = std::max(1, (afterPair ? document.currentPage[1] : document.currentPage[0]) + 1);
  if (target <= last) return Show(target, false);
  if (WrapsAround(document)) return Show(1, false);
  return {PageTurnAction::EndOfArchive, 0, false};
}

PageTurn PreviousPageTurn(const OpenDocument& document) {
  const int32_t last = LastPage(document);
  if (last < 1) return {};
  const int32_t target = document.currentPage[0] - 1;
  // The upper limit matters when the shown page lies past the end: from page 12 of a list now 8
  // long, this gives 8.
  if (target >= 1) return Show(std::min(target, last), true);
  if (!WrapsAround(document)) return {};
  // Also reached before a page is shown, as -1 gives a target of -2.
  return Show(last, true);
}

bool PreviousPageEnabled(const OpenDocument& document) {
  return document.currentPage[0] > 1 || document.openMode == modMainStart::OpenModes::Images || document.loops;
}

}  // namespace mainwindow
