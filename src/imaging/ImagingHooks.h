#pragma once

#include <cstdint>
#include <string>

#include "core/HookSlot.h"
#include "libs/tintrel/tintrel.h"

namespace tk {
class PictureBox;
}

// Where the page pipeline's two heavy steps come from: the page loader, which the program
// installs once decoding exists, and the quarter turns of a picture. Tests install fakes. Until
// something is installed no page is found and every turn fails, so callers take their failure
// paths (an empty cache slot, an unturned page).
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
};

// The hooks in force; the program installs its own with core::HookSlot<ImagingHooks>::Install.
inline ImagingHooks& CurrentImagingHooks() {
  return core::HookSlot<ImagingHooks>::Current();
}
using ScopedImagingHooks = core::HookSlot<ImagingHooks>::Scoped;

}  // namespace imaging
