#pragma once

#include <cstdint>

#include "viewer/modPageCache.h"
#include "viewer/modReadAhead.h"

namespace pmtest {

// The page-cache slots bound to the resource window loaded now, while this lives. On leaving, the
// pages being read ahead are dropped and the slots let go, before that window unloads.
class BoundPageCache {
 public:
  BoundPageCache() { Bind(); }
  ~BoundPageCache() {
    viewer::CancelReadAhead();
    viewer::PageCacheSlots = {};
  }
  BoundPageCache(const BoundPageCache&) = delete;
  BoundPageCache& operator=(const BoundPageCache&) = delete;

  // The slots on the resource window loaded now, without a guard to let them go.
  static void Bind() {
    for (int i = 0; i < viewer::kPageCacheSlotCount; ++i) viewer::PageCacheSlots[i].Init(static_cast<int16_t>(i + 1));
  }
};

}  // namespace pmtest
