// GIF, BMP, TIFF, ICO and CUR through Qt's image readers (qt6-image-formats-plugins for TIFF).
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

namespace {

enum class InPlace { kNotTried, kDone, kElsewhere, kFailed };

// An opaque picture kept at its size is read straight into the result's surface, where Qt's reader
// reuses a buffer of its own size and format: no second full-size buffer, no copy. kElsewhere
// when the reader made a buffer of its own after all (left in `image`).
InPlace ReadInPlace(QImageReader& reader, QSize declared, Size size, DecodedImage& out, QImage& image) {
  if (!declared.isValid() || size.width != declared.width() || size.height != declared.height() ||
      reader.imageFormat() != QImage::Format_RGB32 || !out.picture.AllocateForOverwrite(size.width, size.height)) {
    return InPlace::kNotTried;
  }
  uint32_t* pixels = out.picture.Data();
  image = QImage(reinterpret_cast<uchar*>(pixels), size.width, size.height, size.width * 4, QImage::Format_RGB32);
  const bool read = reader.read(&image);
  const bool ours = image.constBits() == reinterpret_cast<const uchar*>(pixels);
  if (ours) image = QImage();  // never left on the surface's buffer
  if (read && ours) {
    // The reader's opaque pixels carry 0xFF in the top byte.
    for (uint32_t *p = pixels, *end = pixels + out.picture.PixelCount(); p != end; ++p) *p &= 0x00FFFFFFu;
    return InPlace::kDone;
  }
  out.picture.Release();
  return read && !image.isNull() ? InPlace::kElsewhere : InPlace::kFailed;
}

}  // namespace

bool DecodeWithQt(std::string_view bytes, Format format, const DecodeLimits& limits, bool thumbnail,
                  DecodedImage& out) {
  // JPEG, PNG and WebP have decoders of their own.
  const char* name =
      format == Format::Jpeg || format == Format::Png || format == Format::WebP ? nullptr : QtFormatName(format);
  if (name == nullptr || !DataCanFillCanvas(bytes, format)) return false;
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
  QImage image;
  const InPlace inPlace =
      ReadInPlace(reader, declared, TargetSize(declared.width(), declared.height(), limits, thumbnail), out, image);
  if (inPlace == InPlace::kNotTried) image = reader.read();
  if (inPlace == InPlace::kFailed || (inPlace != InPlace::kDone && image.isNull())) return false;
  out.sourceWidth = declared.isValid() ? declared.width() : image.width();
  out.sourceHeight = declared.isValid() ? declared.height() : image.height();
  if (format == Format::Tiff) {
    ExifInfo exif = ReadTiffTags(bytes);
    out.exifOrientation = exif.orientation;
    out.exifDateTime = exif.dateTime;
  }
  if (inPlace == InPlace::kDone) return true;
  const Size size = TargetSize(image.width(), image.height(), limits, thumbnail);
  return ToPicture(image, size, limits.background, out);
}

}  // namespace codecs::detail
