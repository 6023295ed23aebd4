#pragma once

#include <cstdint>
#include <string>

#include "core/HookSlot.h"
#include "libs/tintrel/tintrel.h"
#include "platform/codecs/Codecs.h"

namespace tk {
class PictureBox;
}

// Where the page pipeline's steps come from: the page loader (the program installs the real one,
// PageLoaderHooks, at start), the quarter turns of a picture, the EXIF turn, the page filters and
// the ASCII art. Tests install fakes. Until something is installed no page is found, every turn
// fails and the other steps do nothing, so callers take their failure paths (an empty cache slot,
// an unturned, unfiltered page).
namespace imaging {

class ImagingHooks {
 public:
  virtual ~ImagingHooks() = default;

  // LoadPageImage: the page's picture into `target`; false when its file is missing.
  virtual bool LoadPageImage(tk::PictureBox& /*target*/, const std::string& /*pageName*/,
                             const std::string& /*container*/, bool /*showErrors*/, int32_t /*thumbnailSize*/,
                             bool /*applyFilters*/, bool /*skipExif*/, bool /*applyTurnAll*/) {
    return false;
  }
  // RotateImage: `source` turned into `target` (its picture and size); false when it failed.
  virtual bool RotateImage(tk::PictureBox& /*source*/, tk::PictureBox& /*target*/, tintrel_rotate_type /*direction*/,
                           bool /*forceOwnLoop*/, bool /*silent*/) {
    return false;
  }
  // ApplyExifOrientation: turns `target` upright by the EXIF orientation (1 to 8) its file gave,
  // working in `workBox`.
  virtual void ApplyExifOrientation(tk::PictureBox& /*workBox*/, tk::PictureBox& /*target*/, int /*orientation*/) {}
  // ApplyImageFilters: the page filters on the target's picture; false after a failure.
  virtual bool ApplyImageFilters(tk::PictureBox& /*target*/) { return false; }
  // ConvertPictureToASCII: empties both texts, then draws `source` as characters of the given font
  // size into `target` and returns the art as RTF and plain text; 0 when nothing was converted.
  virtual int16_t ConvertPictureToASCII(bool /*colourA*/, bool /*colourB*/, int32_t /*fontSize*/,
                                        tk::PictureBox& /*source*/, tk::PictureBox& /*target*/,
                                        tk::PictureBox& /*measuringBox*/, std::string& rtf, std::string& text) {
    rtf.clear();
    text.clear();
    return 0;
  }
  // The preview window's work box for turning its pctSource (PicturePrevRotarAux); nullptr while
  // there is no preview window.
  virtual tk::PictureBox* PreviewRotationBox() { return nullptr; }
};

// The hooks in force; the program installs its own with core::HookSlot<ImagingHooks>::Install.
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
