#pragma once

#include <cstdint>

// What the files of modSearchCache share among themselves.
namespace modSearchCache::detail {

void ResetRatingsState();
void ResetListState();
void ResetPositionsState();

}  // namespace modSearchCache::detail
