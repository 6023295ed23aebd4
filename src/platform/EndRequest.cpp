#include "platform/EndRequest.h"

#include <atomic>

namespace platform {
namespace {

// Lock-free, so a signal handler may set it.
std::atomic<bool> requested{false};
static_assert(std::atomic<bool>::is_always_lock_free);

}  // namespace

void RequestEnd() {
  requested.store(true, std::memory_order_relaxed);
}

bool EndRequested() {
  return requested.load(std::memory_order_relaxed);
}

void ClearEndRequest() {
  requested.store(false, std::memory_order_relaxed);
}

}  // namespace platform
