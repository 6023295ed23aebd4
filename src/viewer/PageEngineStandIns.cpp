// Stand-ins for the parts of the page engine still to come: nothing is shown.
#include "viewer/modPageCache.h"
#include "viewer/modReadAhead.h"
#include "viewer/modShowPage.h"

namespace viewer {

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
