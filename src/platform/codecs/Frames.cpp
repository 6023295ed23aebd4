// Single frames with their transparency kept: the imaging component's road, which draws pictures
// blended over what is already there.
#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <algorithm>
#include <cstring>
#include <exception>

#include "platform/codecs/CodecsInternal.h"

namespace codecs {
namespace detail {
namespace {

bool ToPremultiplied(const QImage& image, tk::Bitmap32& out) {
  const QImage converted = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  if (converted.isNull() || !out.AllocateForOverwrite(converted.width(), converted.height())) return false;
  // Qt's premultiplied ARGB32 is 0xAARRGGBB in native order, as the surface holds it.
  for (int y = 0; y < converted.height(); ++y)
    std::memcpy(out.Row(y), converted.constScanLine(y), static_cast<size_t>(converted.width()) * 4);
  return true;
}

bool ReadQtFrame(std::string_view bytes, Format format, int frame, const DecodeLimits& limits, DecodedFrame& out) {
  const char* name = QtFormatName(format);
  if (name == nullptr) return false;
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
    const Size size = TargetSize(declared.width(), declared.height(), limits, false);
    reader.setScaledSize(QSize(size.width, size.height));
  }
  const QImage image = reader.read();
  return !image.isNull() && Fits(image.width(), image.height(), limits) && ToPremultiplied(image, out.premultiplied);
}

bool ReadHeifFrame(std::string_view bytes, int frame, const DecodeLimits& limits, DecodedFrame& out) {
  out.frameCount = 1;  // the primary image only
  if (frame != 0) return false;
  QImage rgba;
  DecodedImage info;
  if (!DecodeHeifRgba(bytes, limits, rgba, info)) return false;
  const Size size = TargetSize(rgba.width(), rgba.height(), limits, false);
  if (size.width != rgba.width() || size.height != rgba.height())
    rgba = rgba.scaled(size.width, size.height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  return ToPremultiplied(rgba, out.premultiplied);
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
    decoded = format == Format::Heif ? ReadHeifFrame(bytes, frame, limits, out)
                                     : ReadQtFrame(bytes, format, frame, limits, out);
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
