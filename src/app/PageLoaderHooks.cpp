/*
 * Connects the ImagingHooks seam to the code that loads, filters, turns and converts page
 * pictures. Each call is passed on with the caller's own picture boxes, and nothing is kept
 * between calls. InstallPageLoader puts the one shared object into the slot.
 */
#include "imaging/PageLoaderHooks.h"

#include "exports/modConvertToASCII.h"
#include "imaging/modVisualFunctions.h"
#include "platform/toolkit/Forms.h"
#include "slideshow/frmPreview.h"

namespace imaging {

// The loose arguments are packed by name into PageLoadOptions, which keeps the four flags from
// being swapped by position. Of the load's result only `found` is returned.
bool PageLoaderHooks::LoadPageImage(tk::PictureBox& target, const std::string& pageName, const std::string& container,
                                    bool showErrors, int32_t thumbnailSize, bool applyFilters, bool skipExif,
                                    bool applyTurnAll) {
  modVisualFunctions::PageLoadOptions options;
  options.showErrors = showErrors;
  options.thumbnailSize = thumbnailSize;
  options.applyFilters = applyFilters;
  options.skipExif = skipExif;
  options.applyTurnAll = applyTurnAll;
  return modVisualFunctions::LoadPage(target, pageName, container, options).found;
}

bool PageLoaderHooks::ApplyImageFilters(tk::PictureBox& target) {
  return modVisualFunctions::ApplyImageFilters(target);
}

bool PageLoaderHooks::RotateImage(tk::PictureBox& source, tk::PictureBox& target, tintrel_rotate_type direction,
                                  bool forceOwnLoop, bool silent) {
  return modVisualFunctions::RunRotateImage(source, target, direction, forceOwnLoop, silent);
}

void PageLoaderHooks::ApplyExifOrientation(tk::PictureBox& workBox, tk::PictureBox& target, int orientation) {
  modVisualFunctions::RunApplyExifOrientation(workBox, target, orientation);
}

// The converter's success comes back as a number: 1 when it reports true, 0 when it reports false.
int16_t PageLoaderHooks::ConvertPictureToASCII(bool colours, bool blackBackground, int32_t fontSize,
                                               tk::PictureBox& source, tk::PictureBox& target,
                                               tk::PictureBox& measuringBox, std::string& rtf, std::string& text) {
  return modConvertToASCII::ConvertPictureToASCII(colours, blackBackground, fontSize, source, target, measuringBox, rtf,
                                                  text)
             ? 1
             : 0;
}

// Only a loaded preview window lends its box: asking must not load one.
tk::PictureBox* PageLoaderHooks::PreviewRotationBox() {
  // The cast gives null for a form of another type, so the first preview window in the list is
  // used. The box belongs to that window, and a null result means there is none to borrow.
  for (tk::Form* form : tk::Forms())
    if (auto* preview = dynamic_cast<frmPreview*>(form)) return &preview->PicturePrevRotarAux;
  return nullptr;
}

void InstallPageLoader() {
  static PageLoaderHooks loader;
  core::HookSlot<ImagingHooks>::Install(&loader);
}

}  // namespace imaging
