#pragma once

#include <array>
#include <cstdint>

#include "core/OpenModes.h"

// Where the next-page and previous-page commands go: plain arithmetic over the open document.
namespace mainwindow {

enum class PageTurnAction {
  Nothing,       // the view stays, and the focus is not handed back either
  ShowPage,      // `page` with the page-turn transition; going back restores the saved scroll
  EndOfArchive,  // past the last page of a comic that does not loop: the end-of-comic steps
};

struct PageTurn {
  PageTurnAction action = PageTurnAction::Nothing;
  int16_t page = 0;
  bool goingBack = false;
  bool operator==(const PageTurn&) const = default;
};

// The open document as the page commands see it.
struct OpenDocument {
  modMainStart::OpenModes openMode = modMainStart::OpenModes::Nothing;
  bool loops = false;                          // the document starts again at its end (a presentation's loop)
  bool doublePage = false;                     // double-page view on
  std::array<int16_t, 2> currentPage{-1, -1};  // the second -1 while a page shows alone
  int32_t pageCount = 0;
};

// Next page: after the second page of a pair in double-page view, else after the first shown
// page; past the end, page 1 again unless the document is a comic that does not loop.
PageTurn NextPageTurn(const OpenDocument& document);
// Previous page: before the first shown page; before page 1, the last page unless the document
// is a comic that does not loop, which stays.
PageTurn PreviousPageTurn(const OpenDocument& document);
// Whether the previous-page command is there with the document's first page shown: not on page 1,
// unless the document is an image list or a looping presentation, which go on at their end.
bool PreviousPageEnabled(const OpenDocument& document);

}  // namespace mainwindow
