/*
 * Passes page loading and picture turning on to the hooks in force, asked for anew at each call,
 * so that replacing the hooks changes both for every caller of these two functions.
 */
#include "imaging/modVisualFunctions.h"

#include "imaging/ImagingHooks.h"

namespace modVisualFunctions {

PageLoadResult LoadPageImage(tk::PictureBox& target, const std::string& pageName, const std::string& container,
                             const PageLoadOptions& options) {
  return imaging::CurrentImagingHooks().LoadPageImage(target, pageName, container, options);
}

bool RotateImage(tk::PictureBox& source, tk::PictureBox& target, tintrel_rotate_type direction, bool forceOwnLoop,
                 bool silent) {
  return imaging::CurrentImagingHooks().RotateImage(source, target, direction, forceOwnLoop, silent);
}

}  // namespace modVisualFunctions
