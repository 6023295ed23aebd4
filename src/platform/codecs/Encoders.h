#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/surface/Surface.h"

// Surfaces to picture files, in memory: the caller writes the bytes where it wants them (the
// program writes them atomically). Safe on any thread.
namespace codecs {

enum class EncodeFormat { Jpeg, Png, Bmp, Gif, WebP };

struct EncodeOptions {
  // JPEG and WebP, clamped to 0..100; the other formats are lossless and ignore it.
  int quality = 90;
  // An EXIF block as a JPEG's APP1 segment holds it ("Exif\0\0" and a TIFF structure), written
  // as that segment into JPEG, as an eXIf chunk into PNG and as the EXIF chunk of WebP. GIF and
  // BMP have no place for it. A block too large for its place is left out.
  std::string_view exif;
  // PNG only: keyword and text pairs written as plain tEXt chunks before the pixels, in this order.
  std::vector<std::pair<std::string, std::string>> pngTexts;
  // PNG only: zlib's fastest level instead of its default, written on every core, for files made
  // often and read once or kept small by their size anyway (thumbnails, a video's frames); they
  // come out a little larger.
  bool pngFast = false;
};

// The picture's file bytes; false (and `out` empty) for an empty picture or when the encoder
// fails. GIF is quantised to 256 colours, exactly when the picture has no more.
bool Encode(const tk::Bitmap32& picture, EncodeFormat format, const EncodeOptions& options, std::string& out);

// A JPEG of 24-bit rows stored bottom-up, blue, green, red, `stride` bytes a row (a device-independent
// bitmap's bits), without metadata.
bool EncodeJpegBottomUpBgr(const uint8_t* bits, int width, int height, int stride, int quality, std::string& out);

}  // namespace codecs
