#pragma once

#include <cstdint>
#include <functional>

#include "viewer/modDoublePages.h"

// What ShowPage calls of the page engine's other parts that a test may watch or replace: the
// pairing rule and ShowCachedPages. An empty call is the real one.
namespace viewer {

struct ShowPageCalls {
  std::function<PagePair(int16_t askedPage)> pairForPage;
  std::function<void(int firstSlot, int secondSlot, bool restoreScroll, bool forward, bool backward)> showCachedPages;
};

// Puts `calls` in place while it lives.
class ScopedShowPageCalls {
 public:
  explicit ScopedShowPageCalls(ShowPageCalls calls);
  ~ScopedShowPageCalls();
  ScopedShowPageCalls(const ScopedShowPageCalls&) = delete;
  ScopedShowPageCalls& operator=(const ScopedShowPageCalls&) = delete;

 private:
  ShowPageCalls previous_;
};

}  // namespace viewer
