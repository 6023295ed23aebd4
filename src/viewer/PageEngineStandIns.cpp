// Stand-ins for the parts of the page engine still to come: nothing is shown, every page is
// shown alone.
#include "viewer/modDoublePages.h"
#include "viewer/modShowCachedPages.h"

namespace viewer {

void ShowCachedPages(int /*firstSlot*/, int /*secondSlot*/, bool /*restoreScroll*/, bool /*forward*/,
                     bool /*backward*/) {}

void AdjustPairingForShowLast(int16_t /*askedPage*/) {}

PagePair PairForPage(int16_t askedPage) {
  return {askedPage, -1};
}

void ApplySpreadTest(int16_t /*askedPage*/, PagePair& /*pair*/) {}

}  // namespace viewer
