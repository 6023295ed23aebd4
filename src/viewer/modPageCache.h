#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "imaging/PageRotation.h"
#include "imaging/PictureCache.h"

namespace modMainStart {
class IFileList;
}

namespace viewer {

inline constexpr int kPageCacheSlotCount = 6;
// Bound to the resource window's surfaces 1 to 6 when the first list starts (Init(i + 1)).
extern std::array<PictureCache, kPageCacheSlotCount> PageCacheSlots;

// The slot that holds page `page` of `list`, loading it into a slot outside the window
// [low, high] (wrapping round the list) on a miss; on a hit with `keepRotation` an unturned
// slot is turned to `rotation`. -1 when the page cannot be loaded.
int GetCachedPage(int low, int high, int16_t page, std::span<PictureCache> slots, const modMainStart::IFileList& list,
                  bool keepRotation, PageRotation rotation);

}  // namespace viewer
