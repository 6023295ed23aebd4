/*
 * Records the largest allocation in one global that every new probe zeroes, so probes must not
 * overlap.
 */
#include "AllocationProbe.h"

#include <atomic>

#include "support/ReplacedOperatorNew.h"

namespace {

std::atomic<size_t> largest{0};

bool Seen(std::size_t size) {
  size_t seen = largest.load(std::memory_order_relaxed);
  // A failed exchange reloads seen, so a larger size from another thread is kept.
  while (size > seen && !largest.compare_exchange_weak(seen, size)) {
  }
  return true;
}

}  // namespace

AllocationProbe::AllocationProbe() {
  largest = 0;
  pmtest::WatchAllocations(Seen);
}

AllocationProbe::~AllocationProbe() {
  pmtest::WatchAllocations(nullptr);
}

size_t AllocationProbe::Largest() const {
  return largest;
}
