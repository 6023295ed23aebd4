// Stand-in for turning a cached page, which comes with the orientation routines: every turn fails,
// so a slot keeps the state it has.
#include "imaging/PictureCache.h"
#include "imaging/modVisualFunctions.h"

namespace modVisualFunctions {

void SetCachedRotation(PageRotation current, PageRotation wanted, PictureCache& slot) {
  if (current == wanted) return;
  slot.mGirada = current;
}

}  // namespace modVisualFunctions
