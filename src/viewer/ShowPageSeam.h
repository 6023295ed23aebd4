#pragma once

#include <cstdint>
#include <functional>

#include "viewer/modDoublePages.h"
#include "viewer/modShowPage.h"

// What ShowPage calls of the page engine's other parts that a test may watch or replace: the
// pairing rule and ShowCachedPages; and ShowPage itself, as the windows' tests watch it. An empty
// call is the real one.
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

// ShowPage's own stand-in while it lives; it may hand the call on to the real ShowPage.
using ShowPageCall = std::function<bool(int16_t page, const ShowPageOptions& options)>;
class ScopedShowPage {
 public:
  explicit ScopedShowPage(ShowPageCall call);
  ~ScopedShowPage();
  ScopedShowPage(const ScopedShowPage&) = delete;
  ScopedShowPage& operator=(const ScopedShowPage&) = delete;

 private:
  ShowPageCall previous_;
};

}  // namespace viewer
