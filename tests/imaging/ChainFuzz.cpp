#include "ChainFuzz.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "imaging/modVisualFunctions.h"
#include "platform/codecs/Codecs.h"

namespace chainfuzz {

bool FuzzDecodeChain(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const codecs::Decoders decoders;
  struct Road {
    const char* extension;
    bool gdiPlusStarted;
  };
  // webp: the WebP library, then the imaging component; heic: the imaging component first; png:
  // three GDI+ attempts and the imaging component last; jpg: GDI+ then the system loader, or the
  // system loader alone.
  for (const Road road :
       {Road{"webp", true}, Road{"heic", true}, Road{"png", true}, Road{"jpg", true}, Road{"jpg", false}}) {
    const modVisualFunctions::DecodedFile decoded =
        modVisualFunctions::DecodeImageFile(bytes, road.extension, road.gdiPlusStarted, decoders);
    if (decoded.code == modVisualFunctions::kDecodeFailed) continue;
    if (decoded.code != modVisualFunctions::kDecoded || !decoded.picture) return false;
    const tk::Bitmap32& page = *decoded.picture;
    if (page.Empty() || !tk::Bitmap32::SizeAllowed(page.Width(), page.Height())) return false;
    // Rows spread over the page, about a million pixels: a page at the surface limits is half a
    // gigabyte, which the sanitizers would take seconds to walk on every road.
    const int step = static_cast<int>(std::max<size_t>(1, page.PixelCount() / (size_t{1} << 20)));
    for (int y = 0; y < page.Height(); y += step) {
      const uint32_t* row = page.Row(y);
      for (int x = 0; x < page.Width(); ++x) {
        if (row[x] >> 24 != 0) return false;
      }
    }
  }
  return true;
}

}  // namespace chainfuzz
