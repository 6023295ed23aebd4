#pragma once

#include <cstdint>
#include <string>

#include "libs/tintrel/tintrel.h"

namespace tk {
class PictureBox;
}

// The road from a page name to a picture box, and turning pictures by quarters.
namespace modVisualFunctions {

// What the last LoadPageImage left for the page-cache slot, read right after the call: the
// target's outer size in twips after decoding and turning (set whenever the file was found),
// and the page's ASCII art (kept from the last conversion when a call does not convert).
extern int32_t LastPageWidth, LastPageHeight;
extern std::string LastPageAsciiRtf, LastPageAsciiText;

// Loads a page of the page list into `target`. False when its file cannot be found or extracted;
// a file that cannot be decoded gives true and a placeholder picture.
bool LoadPageImage(tk::PictureBox& target, const std::string& pageName, const std::string& container, bool showErrors,
                   int32_t thumbnailSize, bool applyFilters, bool skipExif, bool applyTurnAll);

// Turns the picture of `source` into `target` (picture and size); `source` is left as it was.
bool RotateImage(tk::PictureBox& source, tk::PictureBox& target, tintrel_rotate_type direction, bool forceOwnLoop,
                 bool silent);

// Back to the state before the first call (tests).
void ResetLastPage();

}  // namespace modVisualFunctions
