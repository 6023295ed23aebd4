#pragma once

#include <cstdint>
#include <string>

#include "core/HookSlot.h"
#include "imaging/modVisualFunctions.h"
#include "libs/tintrel/tintrel.h"
#include "platform/codecs/Codecs.h"

namespace tk {
class PictureBox;
}

// The page pipeline's steps a test may replace: loading a page (the page's file on disk), the
// quarter turns of a picture, the EXIF turn, the page filters and the ASCII art. Every default is
// the program's own step, so nothing needs installing for real pages.
namespace imaging {

class ImagingHooks {
 public:
  virtual ~ImagingHooks() = default;

  // modVisualFunctions::LoadPage: the page's picture into `target`; not found when its file is
  // missing.
  virtual modVisualFunctions::PageLoadResult LoadPageImage(tk::PictureBox& target, const std::string& pageName,
                                                           const std::string& container,
                                                           const modVisualFunctions::PageLoadOptions& options);
  // RotateImage: `source` turned into `target` (its picture and size); false when it failed.
  virtual bool RotateImage(tk::PictureBox& source, tk::PictureBox& target, tintrel_rotate_type direction,
                           bool forceOwnLoop, bool silent);
  // ApplyExifOrientation: turns `target` upright by the EXIF orientation (1 to 8) its file gave,
  // working in `workBox`.
  virtual void ApplyExifOrientation(tk::PictureBox& workBox, tk::PictureBox& target, int orientation);
  // ApplyImageFilters: the page filters on the target's picture, the colour filters only with
  // `normalColour`; not ok after a failure.
  virtual modVisualFunctions::FilterResult ApplyImageFilters(tk::PictureBox& target, bool normalColour);
  // ConvertPictureToASCII: draws `source` as characters of the given font size into `target` and
  // returns the art as RTF and plain text; 0 when nothing was converted.
  virtual int16_t ConvertPictureToASCII(bool colourA, bool colourB, int32_t fontSize, tk::PictureBox& source,
                                        tk::PictureBox& target, tk::PictureBox& measuringBox, std::string& rtf,
                                        std::string& text);
};

// The steps in force: the program's own unless a test installed others.
inline ImagingHooks& CurrentImagingHooks() {
  return core::HookSlot<ImagingHooks>::Current();
}
using ScopedImagingHooks = core::HookSlot<ImagingHooks>::Scoped;

// The decoders behind the decoder chain: the codecs layer unless a test installs stand-ins.
inline const codecs::Decoders& CurrentDecoders() {
  return core::HookSlot<codecs::Decoders>::Current();
}
using ScopedDecoders = core::HookSlot<codecs::Decoders>::Scoped;

}  // namespace imaging
