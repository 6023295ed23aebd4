#pragma once

#include "viewer/ViewSettings.h"

namespace viewer {

class PageWindow;

// The layout's scroll-bar step on the main window: ranges and ScrollScale for the new picture size,
// the bars' positions (centred, at the start or in proportion), a picture that fits centred, and
// the drag cursor. `pointerToRestore` is the pointer the picture gets when the layout ends; the
// step may change it.
void SetUpScrollBarsAfterViewChange(PageWindow& main, const ViewSettings& settings, int& pointerToRestore);

// The scroll bars of pages just shown: ranges and ScrollScale, each bar at its start value (the
// saved fractions with `restoreScroll`), a picture that fits centred with the default pointer,
// the music strip placed again, and the drag cursor.
void SetUpScrollBarsForShownPages(PageWindow& main, const ViewSettings& settings, bool restoreScroll);

}  // namespace viewer
