/*
 * Decodes the same bytes once per decoder role under one set of tight limits and checks each
 * result. A refusal is a good answer as long as it carries no picture, while a decoded picture
 * must keep to the limits. The first broken rule ends the run with false.
 */
#include "DecodeFuzz.h"

#include <string_view>

#include "platform/codecs/Codecs.h"

namespace decodefuzz {

bool FuzzDecode(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  codecs::DecodeLimits limits;
  limits.maxSide = 2048;
  limits.maxPixels = 1 << 20;
  limits.workingBytes = 64 << 20;
  limits.maxProgressiveScans = 100;
  limits.thumbnailSide = 40;
  using R = codecs::DecoderRole;
  for (R role : {R::WebP, R::ImagingComponent, R::GdiPlus, R::SystemPicture, R::ShellThumbnail}) {
    const codecs::DecodedImage image = codecs::Decode(bytes, role, limits);
    if (image.status != codecs::DecodeStatus::Decoded) {
      if (!image.picture.Empty()) return false;
      continue;
    }
    const tk::Bitmap32& picture = image.picture;
    // The pixel limit adds to the side limit: 2048 by 2048 passes the sides, but its 4194304
    // pixels exceed 1048576.
    if (picture.Empty() || picture.Width() > limits.maxSide || picture.Height() > limits.maxSide ||
        int64_t{picture.Width()} * picture.Height() > limits.maxPixels)
      return false;
    if (role == R::ShellThumbnail && std::max(picture.Width(), picture.Height()) > limits.thumbnailSide) return false;
    for (uint32_t pixel : picture.Pixels()) {
      if (pixel >> 24 != 0) return false;
    }
  }
  return true;
}

}  // namespace decodefuzz
