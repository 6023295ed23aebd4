/*
 * Forwards each page step, arguments unchanged, to the routine in modVisualFunctions or
 * modConvertToASCII that does the work, which makes the base class a working default. A
 * replacement derives from it and overrides just the steps it wants to change, while the rest keep
 * running the real code. Replacements take effect only for callers that go through
 * CurrentImagingHooks.
 */
#include "imaging/ImagingHooks.h"

#include "imaging/modConvertToASCII.h"

namespace imaging {

modVisualFunctions::PageLoadResult ImagingHooks::LoadPageImage(tk::PictureBox& target, const std::string& pageName,
                                                               const std::string& container,
                                                               const modVisualFunctions::PageLoadOptions& options) {
  return modVisualFunctions::LoadPage(target, pageName, container, options);
}

bool ImagingHooks::RotateImage(tk::PictureBox& source, tk::PictureBox& target, tintrel_rotate_type direction,
                               bool forceOwnLoop, bool silent) {
  return modVisualFunctions::RunRotateImage(source, target, direction, forceOwnLoop, silent);
}

void ImagingHooks::ApplyExifOrientation(tk::PictureBox& workBox, tk::PictureBox& target, int orientation) {
  modVisualFunctions::RunApplyExifOrientation(workBox, target, orientation);
}

modVisualFunctions::FilterResult ImagingHooks::ApplyImageFilters(tk::PictureBox& target, bool normalColour) {
  return modVisualFunctions::ApplyImageFilters(target, normalColour);
}

int16_t ImagingHooks::ConvertPictureToASCII(bool colourA, bool colourB, int32_t fontSize, tk::PictureBox& source,
                                            tk::PictureBox& target, tk::PictureBox& measuringBox, std::string& rtf,
                                            std::string& text) {
  // The routine's yes or no becomes exactly 1 or 0; the RTF and plain text come back through the
  // caller's own strings.
  return modConvertToASCII::ConvertPictureToASCII(colourA, colourB, fontSize, source, target, measuringBox, rtf, text)
             ? 1
             : 0;
}

}  // namespace imaging
