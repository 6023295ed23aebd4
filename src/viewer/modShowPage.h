#pragma once

#include <cstdint>
#include <optional>

namespace viewer {

// How ShowPage brings a page on screen; every switch is off unless a caller sets it.
struct ShowPageOptions {
  bool a_bSetFocus = false;       // give the focus to the main window's hidden focus box at the end
  bool a_bNoLookBehind = false;   // nothing is read or kept before the shown page
  bool a_bReload = false;         // load and show even when the same page (pair) is on screen
  bool a_bRestoreScroll = false;  // start at the saved scroll fractions
  bool a_bKeepScroll = false;     // start at the current scroll position
  bool a_bNoReadAhead = false;    // skip the read-ahead pass
  bool a_bTransition = false;     // play the page-turn transition
  int32_t a_lOldWidth = 0;        // with a_bKeepZoom: the size of the picture shown before
  int32_t a_lOldHeight = 0;
  bool a_bKeepZoom = false;  // the new picture keeps the absolute size of the old one
};

// The one way a page of the page list (1-based) comes on screen, alone or with its pair. True when
// it is shown, when a show was already running, or when the show gave up its wait for what the
// reader asked meanwhile (ReaderAsks.h).
bool ShowPage(int16_t page, const ShowPageOptions& options = {});

// The page the show under way was asked for, while it may still come: none when no show is under
// way or it has been given up.
std::optional<int16_t> PageOnItsWay();
// Whether the show under way, while it may still come, was asked for `page` or brings it (either page
// of a pair): false when no show is under way or it has been given up.
bool OnItsWay(int16_t page);

// Another document was asked for while a show of the one open waited, and it did not open: the open
// one goes on to the page that show was bringing, unless another show came since, a jump, Escape or
// the exit stopped the pages meanwhile, or pictures handed over are about to replace it.
void ResumeGivenUpShow();

// How a changed setting reaches the screen: every page-cache slot emptied, lowest first, then the
// shown page decoded again where it was scrolled to, with no read-ahead and no transition.
// `options` may add what the caller needs beside that (a kept zoom).
void ShowPageAgain(ShowPageOptions options = {});

}  // namespace viewer
