#include "platform/EndRequest.h"

#include <atomic>

namespace platform {
namespace {

// Lock-free, so a signal handler may set it.
std::atomic<bool> requested{false};
static_assert(std::atomic<bool>::is_always_lock_free);

// How many scopes are open is the thread of the windows' own; whether their work is given up is
// also read by the readers it runs.
int openScopes = 0;
std::atomic<bool> givenUp{false};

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
  if (--openScopes == 0) givenUp.store(false, std::memory_order_relaxed);
}

void RequestGiveUp() {
  if (openScopes > 0) givenUp.store(true, std::memory_order_relaxed);
}

bool GiveUpRequested() {
  return givenUp.load(std::memory_order_relaxed);
}

bool GivenUp() {
  return GiveUpRequested() || EndRequested();
}

bool GiveUpScopeOpen() {
  return openScopes > 0;
}

}  // namespace platform
