#include "platform/codecs/Codecs.h"

#include <QImageReader>
#include <exception>

#include "platform/codecs/CodecsInternal.h"

namespace codecs {
namespace detail {

// Qt's limit is process-wide, so it is set once here rather than around each decode (concurrent
// decodes would race on it). Our own size checks come first; the limit admits the whole decode
// a reduction starts from.
bool EnsureSetUp() {
  static const bool done = [] {
    QImageReader::setAllocationLimit(static_cast<int>(kWorkingBytes >> 20));
    return true;
  }();
  return done;
}

}  // namespace detail

DecodedImage Decode(std::string_view bytes, DecoderRole role, const DecodeLimits& limits) {
  using namespace detail;
  DecodedImage out;
  const Format format = Sniff(bytes);
  if (!EnsureSetUp() || !RoleReads(role, format)) return out;
  const bool thumbnail = role == DecoderRole::ShellThumbnail && limits.thumbnailSide > 0;
  bool decoded = false;
  try {
    switch (format) {
      case Format::Jpeg:
        decoded = DecodeJpeg(bytes, limits, thumbnail, out);
        break;
      case Format::WebP:
        decoded = DecodeWebp(bytes, limits, thumbnail, out);
        break;
      case Format::Heif:
        decoded = DecodeHeif(bytes, limits, thumbnail, out);
        break;
      case Format::Png:
        decoded = DecodePng(bytes, limits, thumbnail, out);
        break;
      default:
        decoded = DecodeWithQt(bytes, format, limits, thumbnail, out);
        break;
    }
  } catch (const std::exception&) {
    decoded = false;  // no memory: the picture is refused like a damaged one
  }
  if (!decoded || out.picture.Empty()) {
    const int width = out.sourceWidth, height = out.sourceHeight;
    out = DecodedImage{};
    out.sourceWidth = width;
    out.sourceHeight = height;
    return out;
  }
  out.status = DecodeStatus::Decoded;
  return out;
}

bool Decoders::Works() const {
  return detail::EnsureSetUp();
}

}  // namespace codecs
