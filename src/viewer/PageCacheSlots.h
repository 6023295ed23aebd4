#pragma once

#include <array>

#include "imaging/PictureCache.h"

namespace viewer {

// The page cache's six slots. The first page list binds them to the resource window's surfaces
// pctCache(1..6); until then they are unbound and hold nothing.
extern std::array<PictureCache, 6> PageCacheSlots;

}  // namespace viewer
