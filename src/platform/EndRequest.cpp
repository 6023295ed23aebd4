#include "platform/EndRequest.h"

#include <pthread.h>

#include <atomic>
#include <csignal>

namespace platform {
namespace {

// Lock-free, so a signal handler may set it.
std::atomic<bool> requested{false};
static_assert(std::atomic<bool>::is_always_lock_free);

// How many scopes are open, and how many of them, the outermost first, are given up; both are the
// thread of the windows' own, though the readers it runs may look at them.
std::atomic<int> openScopes{0};
std::atomic<int> givenUpScopes{0};

sigset_t EndSignalSet() {
  sigset_t set;
  sigemptyset(&set);
  for (const int signal : EndSignals()) sigaddset(&set, signal);
  return set;
}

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

std::array<int, 3> EndSignals() {
  return {SIGTERM, SIGINT, SIGHUP};
}

void UnblockEndSignals() {
  const sigset_t end = EndSignalSet();
  pthread_sigmask(SIG_UNBLOCK, &end, nullptr);
}

EndSignalsHeldBack::EndSignalsHeldBack() {
  const sigset_t end = EndSignalSet();
  sigset_t before;
  pthread_sigmask(SIG_BLOCK, &end, &before);
  const std::array<int, 3> signals = EndSignals();
  for (size_t i = 0; i < signals.size(); ++i) heldBefore_[i] = sigismember(&before, signals[i]) == 1;
}

EndSignalsHeldBack::~EndSignalsHeldBack() {
  // Only what this hold blocked is let go: a signal the thread held before stays held.
  sigset_t release;
  sigemptyset(&release);
  const std::array<int, 3> signals = EndSignals();
  for (size_t i = 0; i < signals.size(); ++i) {
    if (!heldBefore_[i]) sigaddset(&release, signals[i]);
  }
  pthread_sigmask(SIG_UNBLOCK, &release, nullptr);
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
