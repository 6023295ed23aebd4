// Stand-ins for the parts of the page engine still to come: every page is shown alone.
#include "viewer/modDoublePages.h"

namespace viewer {

void AdjustPairingForShowLast(int16_t /*askedPage*/) {}

PagePair PairForPage(int16_t askedPage) {
  return {askedPage, -1};
}

void ApplySpreadTest(int16_t /*askedPage*/, PagePair& /*pair*/) {}

}  // namespace viewer
