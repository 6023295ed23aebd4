#pragma once

#include <QImage>
#include <cstdint>
#include <string_view>
#include <vector>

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
// Rows of premultiplied 0xAARRGGBB pixels (for an opaque picture the top byte is not read) brought
// down to the smaller surface `out`, already made, each pixel of which is the mean of the area of
// the source it covers. The rows come in order, each whole or in pieces from left to right, so the
// source never needs to exist whole.
class AreaReducer {
 public:
  AreaReducer(int sourceWidth, int sourceHeight, bool opaque, tk::Bitmap32& out);
  void Add(int left, const uint32_t* pixels, int count);
  // Whether every row of the surface was made.
  bool Done() const;

 private:
  void AddPixel(int x, uint32_t pixel, int64_t weight);
  void AddRowSums(uint64_t weight);
  void AddRow();
  void Emit();

  const int sourceWidth_, sourceHeight_;
  const bool opaque_;
  tk::Bitmap32& out_;
  std::vector<uint64_t> rowSums_;  // the source row being taken in, across
  std::vector<uint64_t> sums_;     // the surface row being made
  int64_t at_ = 0, boundary_;      // down: where the next source row starts, where the surface row ends
  int y_ = 0;
};
// Straight 0xAARRGGBB pixels premultiplied in place.
void Premultiply(uint32_t* pixels, int count);
// A surface of premultiplied pixels put over the background, the top byte cleared.
void PremultipliedOverBackground(tk::Bitmap32& picture, uint32_t background);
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
// A PNG picture with its transparency, premultiplied, reduced to the limits; refused beyond the
// working limit.
bool DecodePngFrame(std::string_view bytes, const DecodeLimits& limits, tk::Bitmap32& premultiplied);
// Qt's reader name of a format; nullptr for one Qt does not read.
const char* QtFormatName(Format format);
// GIF, BMP, TIFF, ICO and CUR through Qt's image readers.
bool DecodeWithQt(std::string_view bytes, Format format, const DecodeLimits& limits, bool thumbnail, DecodedImage& out);

// The set-up every call relies on, made once for the process: Qt's allocation limit, libheif.
bool EnsureSetUp();

}  // namespace codecs::detail
