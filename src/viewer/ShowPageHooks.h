#pragma once

#include <cstdint>

#include "core/HookSlot.h"
#include "viewer/modShowPage.h"

// The one place a test replaces showing a page, to see which page a command asks for without the
// engine. The default is the engine's own show.
namespace viewer {

class ShowPageHooks {
 public:
  virtual ~ShowPageHooks() = default;

  // ShowPageNow.
  virtual bool ShowPage(int16_t page, const ShowPageOptions& options);
};

inline ShowPageHooks& CurrentShowPageHooks() {
  return core::HookSlot<ShowPageHooks>::Current();
}
using ScopedShowPageHooks = core::HookSlot<ShowPageHooks>::Scoped;

}  // namespace viewer
