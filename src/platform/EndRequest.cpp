#include "platform/EndRequest.h"

#include <atomic>

namespace platform {
namespace {

// Lock-free, so a signal handler may set it.
std::atomic<bool> requested{false};
static_assert(std::atomic<bool>::is_always_lock_free);

// How many scopes are open, and how many of them, the outermost first, are given up; both are the
// thread of the windows' own, though the readers it runs may look at them.
std::atomic<int> openScopes{0};
std::atomic<int> givenUpScopes{0};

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

GiveUpScope::GiveUpScope() {
  ++openScopes;
}

GiveUpScope::~GiveUpScope() {
  const int open = --openScopes;
  if (givenUpScopes > open) givenUpScopes = open;
}

void RequestGiveUp() {
  givenUpScopes = openScopes.load();
}

bool GiveUpRequested() {
  const int open = openScopes.load(std::memory_order_relaxed);
  return open > 0 && open <= givenUpScopes.load(std::memory_order_relaxed);
}

bool GivenUp() {
  return GiveUpRequested() || EndRequested();
}

}  // namespace platform
