/*
 * Refuses big allocations while an object lives: the constructor installs a size check, the
 * destructor removes it.
 */
#include "slideshow/RefusedAllocations.h"

#include <atomic>

#include "support/ReplacedOperatorNew.h"

namespace {

std::atomic<size_t> refusedFrom{0};

bool Allowed(std::size_t size) {
  return size < refusedFrom.load(std::memory_order_relaxed);
}

}  // namespace

RefusedAllocations::RefusedAllocations(size_t fromBytes) {
  // Set before the watch starts: the initial 0 would refuse every size.
  refusedFrom = fromBytes;
  pmtest::WatchAllocations(Allowed);
}

RefusedAllocations::~RefusedAllocations() {
  pmtest::WatchAllocations(nullptr);
}
