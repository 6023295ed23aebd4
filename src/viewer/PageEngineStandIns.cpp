// Stand-ins for the parts of the page engine still to come: nothing is shown.
#include "viewer/modPageCache.h"
#include "viewer/modReadAhead.h"
#include "viewer/modShowCachedPages.h"
#include "viewer/modShowPage.h"

namespace viewer {

void ShowCachedPages(int /*firstSlot*/, int /*secondSlot*/, bool /*restoreScroll*/, bool /*forward*/,
                     bool /*backward*/) {}

bool ShowPage(int16_t /*page*/, const ShowPageOptions& /*options*/) {
  return false;
}

int GetCachedPage(int /*low*/, int /*high*/, int16_t /*page*/, std::span<PictureCache> /*slots*/,
                  const modMainStart::IFileList& /*list*/, bool /*keepRotation*/, PageRotation /*rotation*/) {
  return -1;
}

// Nothing is read ahead yet.
void CancelReadAhead() {}

}  // namespace viewer
