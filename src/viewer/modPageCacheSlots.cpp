/*
 * Defines the one shared array of page slots that loading, read-ahead and display work on.
 */
#include "viewer/modPageCache.h"

namespace viewer {

std::array<PictureCache, kPageCacheSlotCount> PageCacheSlots;

}  // namespace viewer
