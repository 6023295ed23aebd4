// Stand-ins for the parts of the page engine still to come: nothing is shown, every page is
// shown alone.
#include "viewer/modDoublePages.h"
#include "viewer/modPageCache.h"
#include "viewer/modShowPage.h"

namespace viewer {

bool ShowPage(int16_t /*page*/, const ShowPageOptions& /*options*/) {
  return false;
}

int GetCachedPage(int /*low*/, int /*high*/, int16_t /*page*/, std::span<PictureCache> /*slots*/,
                  const modMainStart::IFileList& /*list*/, bool /*keepRotation*/, PageRotation /*rotation*/) {
  return -1;
}

void AdjustPairingForShowLast(int16_t /*askedPage*/) {}

PagePair PairForPage(int16_t askedPage) {
  return {askedPage, -1};
}

void ApplySpreadTest(int16_t /*askedPage*/, PagePair& /*pair*/) {}

}  // namespace viewer
