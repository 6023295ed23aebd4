#pragma once

#include "viewer/ViewSettings.h"

namespace viewer {

// Turns one or two page-cache slots into the current view: records the shown pages, lays them out
// and composes them, places the scroll bars and plays the page-turn transition. `secondSlot` is -1
// for a single page; `forward`/`backward` ask for a transition towards a later or an earlier page.
void ShowCachedPages(int firstSlot, int secondSlot, bool restoreScroll, bool forward, bool backward,
                     const ViewSettings& settings);

}  // namespace viewer
