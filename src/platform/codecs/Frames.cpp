// Single frames with their transparency kept: the imaging component's road, which draws pictures
// blended over what is already there.
#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <algorithm>
#include <exception>

#include "platform/codecs/CodecsInternal.h"

namespace codecs {
namespace detail {
namespace {

// A whole decoded picture reduced to the limits where it exceeds them.
bool ReducedToPremultiplied(const QImage& image, const DecodeLimits& limits, tk::Bitmap32& out) {
  return ToPremultipliedSurface(image, TargetSize(image.width(), image.height(), limits, false), out);
}

bool ReadQtFrame(std::string_view bytes, Format format, int frame, const DecodeLimits& limits, DecodedFrame& out) {
  const char* name = QtFormatName(format);
  if (name == nullptr || !DataCanFillCanvas(bytes, format)) return false;
  QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
  QBuffer buffer(&data);
  if (!buffer.open(QIODevice::ReadOnly)) return false;
  QImageReader reader(&buffer, name);
  reader.setAutoTransform(false);  // the orientation is the caller's to apply
  if (!reader.canRead()) return false;
  out.frameCount = std::max(1, reader.imageCount());
  if (frame < 0 || frame >= out.frameCount) return false;
  if (frame > 0 && !reader.jumpToImage(frame)) return false;
  const QSize declared = reader.size();
  if (declared.isValid() && !Fits(declared.width(), declared.height(), limits)) {
    if (!WholeFits(declared.width(), declared.height(), limits)) return false;
    // Where the reader reduces while it decodes (JPEG's DCT scaling); any other is reduced below.
    if (reader.supportsOption(QImageIOHandler::ScaledSize)) {
      const Size size = TargetSize(declared.width(), declared.height(), limits, false);
      reader.setScaledSize(QSize(size.width, size.height));
    }
  }
  QImage image = reader.read();
  return !image.isNull() && ReducedToPremultiplied(image, limits, out.premultiplied);
}

bool ReadHeifFrame(std::string_view bytes, int frame, const DecodeLimits& limits, DecodedFrame& out) {
  out.frameCount = 1;  // the primary image only
  if (frame != 0) return false;
  QImage rgba;
  DecodedImage info;
  return DecodeHeifRgba(bytes, limits, rgba, info) && ReducedToPremultiplied(rgba, limits, out.premultiplied);
}

bool ReadPngFrame(std::string_view bytes, int frame, const DecodeLimits& limits, DecodedFrame& out) {
  out.frameCount = 1;  // an animation's default image
  if (frame != 0) return false;
  return DecodePngFrame(bytes, limits, out.premultiplied);
}

}  // namespace
}  // namespace detail

DecodedFrame DecodeFrame(std::string_view bytes, int frame, const DecodeLimits& limits) {
  using namespace detail;
  DecodedFrame out;
  const Format format = Sniff(bytes);
  if (!EnsureSetUp() || format == Format::Unknown) return out;
  bool decoded = false;
  try {
    switch (format) {
      case Format::Heif:
        decoded = ReadHeifFrame(bytes, frame, limits, out);
        break;
      case Format::Png:
        decoded = ReadPngFrame(bytes, frame, limits, out);
        break;
      case Format::WebP:
        // Qt's reader makes an animation's whole canvas first, however large it declares it.
        decoded =
            frame == 0 ? DecodeWebpFirstFrame(bytes, limits, out) : ReadQtFrame(bytes, format, frame, limits, out);
        break;
      default:
        decoded = ReadQtFrame(bytes, format, frame, limits, out);
        break;
    }
  } catch (const std::exception&) {
    decoded = false;
  }
  if (!decoded || out.premultiplied.Empty()) {
    out.premultiplied.Release();
    return out;
  }
  out.status = DecodeStatus::Decoded;
  return out;
}

}  // namespace codecs
