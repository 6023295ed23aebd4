#include "imaging/modVisualFunctions.h"

#include "imaging/ImagingHooks.h"

namespace modVisualFunctions {

int32_t LastPageWidth = 0, LastPageHeight = 0;
std::string LastPageAsciiRtf, LastPageAsciiText;

bool LoadPageImage(tk::PictureBox& target, const std::string& pageName, const std::string& container, bool showErrors,
                   int32_t thumbnailSize, bool applyFilters, bool skipExif, bool applyTurnAll) {
  return imaging::CurrentImagingHooks().LoadPageImage(target, pageName, container, showErrors, thumbnailSize,
                                                      applyFilters, skipExif, applyTurnAll);
}

bool RotateImage(tk::PictureBox& source, tk::PictureBox& target, tintrel_rotate_type direction, bool forceOwnLoop,
                 bool silent) {
  return imaging::CurrentImagingHooks().RotateImage(source, target, direction, forceOwnLoop, silent);
}

void ResetLastPage() {
  LastPageWidth = LastPageHeight = 0;
  LastPageAsciiRtf.clear();
  LastPageAsciiText.clear();
}

}  // namespace modVisualFunctions
