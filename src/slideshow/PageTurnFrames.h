#pragma once

#include <cstdint>

#include "slideshow/TransitionFrames.h"

// The effects that imitate paper, frame by frame: a page turned over, a page of a spread turned
// about the spine, and the new page unrolled like a scroll. Forward turns from the far edge
// (bottom or right), backward from the near one.
namespace slideshow {

// A turn's progress: the new page at its full extent, nothing left of the old one; the spread's
// turn has two phases, the flags starting again for the second.
struct PageTurnState {
  bool newComplete = false, oldUsedUp = false;
  int phase = 1;
};

// A moving edge lifts the old page, squeezed between its own near edge and the edge, off the new
// page lying uncovered at its place (forward), or lays the new page, squeezed, over the old one
// (backward). T is emptied in every frame drawn.
TransitionFrame TurningPagesFrame(const EffectArguments& a, int32_t f, PageTurnState& state);

// Two pages about the spine: first the old outer half folds onto the spine, uncovering the new
// outer half; then the new inner half unfolds from the spine over the old inner half, the edge
// running on. Each frame drawn shows a fixed half, then the old part, then the new part.
TransitionFrame TurningPagesDoubleFrame(const EffectArguments& a, int32_t f, PageTurnState& state);

// The wipe of replace uncovering the new view in place, with a roll band beyond its leading edge
// copied unscaled from C (the back of the page). Stops as soon as the band would pass the new
// picture's near edge.
TransitionFrame UnrollFrame(const EffectArguments& a, int32_t f, NoState& state);

}  // namespace slideshow
