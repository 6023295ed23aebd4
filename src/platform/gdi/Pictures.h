#pragma once

#include <string>
#include <string_view>

#include "platform/surface/Surface.h"

// Loading pictures from files and saving surfaces to them, through the system's image codecs.
namespace gdi {

using tk::Bitmap32;
using tk::PictureRef;

// Decodes a picture file (BMP, JPEG, GIF, PNG, TIFF, ICO, CUR; the content decides, not the
// extension) through the codecs layer. Transparent parts are shown over white. An empty path gives
// the empty picture; a file that cannot be read, decoded, or is larger than a surface may be gives
// nullptr too: callers that load a file test for it. The size is checked before the pixels are
// decoded.
PictureRef LoadPicture(const std::string& path);
// The same for a picture file's bytes (a picture compiled into the program).
PictureRef LoadPictureFromBytes(std::string_view bytes);

// The picture as a 24-bit BMP file's bytes; empty for an empty picture.
std::string EncodeBmp(const Bitmap32& picture);
// Writes the picture as a BMP file (atomically); false when it is empty or cannot be written.
bool SavePicture(const Bitmap32& picture, const std::string& path);

}  // namespace gdi
