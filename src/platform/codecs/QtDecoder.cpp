// PNG, GIF, BMP, TIFF, ICO and CUR through Qt's image readers (qt6-image-formats-plugins for TIFF).
#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

#include "platform/codecs/CodecsInternal.h"
#include "platform/codecs/Exif.h"

namespace codecs::detail {

const char* QtFormatName(Format format) {
  switch (format) {
    case Format::Jpeg:
      return "jpeg";
    case Format::WebP:
      return "webp";
    case Format::Png:
      return "png";
    case Format::Gif:
      return "gif";
    case Format::Bmp:
      return "bmp";
    case Format::Tiff:
      return "tiff";
    case Format::Ico:
      return "ico";
    case Format::Cur:
      return "cur";
    default:
      return nullptr;
  }
}

bool DecodeWithQt(std::string_view bytes, Format format, const DecodeLimits& limits, bool thumbnail,
                  DecodedImage& out) {
  // JPEG and WebP have decoders of their own.
  const char* name = format == Format::Jpeg || format == Format::WebP ? nullptr : QtFormatName(format);
  if (name == nullptr) return false;
  QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
  QBuffer buffer(&data);
  if (!buffer.open(QIODevice::ReadOnly)) return false;
  // The sniffed format only: Qt's own guessing would take text for a picture format.
  QImageReader reader(&buffer, name);
  reader.setAutoTransform(false);  // the orientation is reported, not applied
  const QSize declared = reader.size();
  // Readers that tell their size are refused beyond the working limit before they allocate; the
  // others are held by Qt's allocation limit, which is the same.
  if (declared.isValid() && !WholeFits(declared.width(), declared.height(), limits)) return false;
  QImage image = reader.read();
  if (image.isNull()) return false;
  out.sourceWidth = declared.isValid() ? declared.width() : image.width();
  out.sourceHeight = declared.isValid() ? declared.height() : image.height();
  if (format == Format::Tiff) {
    ExifInfo exif = ReadTiffTags(bytes);
    out.exifOrientation = exif.orientation;
    out.exifDateTime = exif.dateTime;
  }
  const Size size = TargetSize(image.width(), image.height(), limits, thumbnail);
  return ToPicture(std::move(image), size, limits.background, out);
}

}  // namespace codecs::detail
