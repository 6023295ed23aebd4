#pragma once

#include <cstdint>

#include "core/HookSlot.h"
#include "viewer/modDoublePages.h"
#include "viewer/modShowPage.h"

// The one place a test replaces showing a page: the whole show (to see which page a command asks
// for without the engine), or within it the pairing rule and ShowCachedPages. Every default is the
// engine's own.
namespace viewer {

class ShowPageHooks {
 public:
  virtual ~ShowPageHooks() = default;

  // ShowPageNow.
  virtual bool ShowPage(int16_t page, const ShowPageOptions& options);
  // PairForPage.
  virtual PagePair PairForPage(int16_t askedPage, const ViewSettings& settings);
  // ShowCachedPages.
  virtual void ShowCachedPages(int firstSlot, int secondSlot, bool restoreScroll, bool forward, bool backward,
                               const ViewSettings& settings);
};

inline ShowPageHooks& CurrentShowPageHooks() {
  return core::HookSlot<ShowPageHooks>::Current();
}
using ScopedShowPageHooks = core::HookSlot<ShowPageHooks>::Scoped;

}  // namespace viewer
