#pragma once

#include <QImage>
#include <cstdint>
#include <string_view>

#include "platform/codecs/Codecs.h"

// What the decoders of the layer share: content sniffing, the size rules and the last steps from
// a decoded image to a surface.
namespace codecs::detail {

enum class Format { Unknown, Jpeg, Png, Gif, Bmp, Tiff, Ico, Cur, WebP, Heif };

// The format the bytes begin with (signatures only; nothing is parsed).
Format Sniff(std::string_view bytes);
bool RoleReads(DecoderRole role, Format format);
// Whether a GIF's or an uncompressed BMP's canvas is no larger than its pixel data could ever fill
// (always true up to 16 M pixels): Qt's readers make the whole canvas before they read a pixel, so
// a few bytes that declare a huge one would cost a gigabyte and seconds for nothing the file holds.
bool DataCanFillCanvas(std::string_view bytes, Format format);

struct Size {
  int width = 0, height = 0;
};

// Whether a w x h picture is a surface the limits allow.
bool Fits(int64_t width, int64_t height, const DecodeLimits& limits);
// Whether a whole w x h decode at 4 bytes a pixel stays within the working limit.
bool WholeFits(int64_t width, int64_t height, const DecodeLimits& limits);
// The size a w x h picture is made at: its own when it fits, else reduced with its ratio kept
// (no side below 1); for a thumbnail no longer than the side asked.
Size TargetSize(int width, int height, const DecodeLimits& limits, bool thumbnail);

// Turns a decoded image into the result's picture: reduced to `size` when smaller (the mean of the
// area each pixel covers), transparent parts over the background, the top byte cleared. The image
// is converted a band at a time, never whole. False when the surface cannot be made.
bool ToPicture(const QImage& image, Size size, uint32_t background, DecodedImage& out);
// The image as premultiplied 0xAARRGGBB pixels at `size` (its own or smaller, reduced as above),
// converted a band at a time.
bool ToPremultipliedSurface(const QImage& image, Size size, tk::Bitmap32& out);
// A straight (not premultiplied) 0xAARRGGBB pixel over an opaque background.
uint32_t OverBackground(uint32_t argb, uint32_t background);

// The decoders; each fills `out` and returns whether it decoded.
bool DecodeJpeg(std::string_view bytes, const DecodeLimits& limits, bool thumbnail, DecodedImage& out);
bool DecodeWebp(std::string_view bytes, const DecodeLimits& limits, bool thumbnail, DecodedImage& out);
// The first frame of a WebP (an animation's on its transparent canvas), premultiplied, reduced to
// the limits; the frame alone is decoded.
bool DecodeWebpFirstFrame(std::string_view bytes, const DecodeLimits& limits, DecodedFrame& out);
bool DecodeHeif(std::string_view bytes, const DecodeLimits& limits, bool thumbnail, DecodedImage& out);
// The primary image of a HEIF file as straight RGBA, before any reduction, on the library's own
// pixels (no copy; they go with the image).
bool DecodeHeifRgba(std::string_view bytes, const DecodeLimits& limits, QImage& rgba, DecodedImage& out);
bool DecodePng(std::string_view bytes, const DecodeLimits& limits, bool thumbnail, DecodedImage& out);
// The whole PNG picture, straight alpha (ARGB32) or opaque (RGB32), refused beyond the working limit.
bool DecodePngImage(std::string_view bytes, const DecodeLimits& limits, QImage& image);
// Qt's reader name of a format; nullptr for one Qt does not read.
const char* QtFormatName(Format format);
// GIF, BMP, TIFF, ICO and CUR through Qt's image readers.
bool DecodeWithQt(std::string_view bytes, Format format, const DecodeLimits& limits, bool thumbnail, DecodedImage& out);

// The set-up every call relies on, made once for the process: Qt's allocation limit, libheif.
bool EnsureSetUp();

}  // namespace codecs::detail
