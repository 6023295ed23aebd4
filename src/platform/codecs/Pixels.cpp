// From a decoded image to a surface: reduction, transparency over the background, our pixel layout.
#include "platform/codecs/CodecsInternal.h"

namespace codecs::detail {

uint32_t OverBackground(uint32_t argb, uint32_t background) {
  const uint32_t alpha = argb >> 24;
  if (alpha == 0xFF) return argb & 0x00FFFFFFu;
  if (alpha == 0) return background & 0x00FFFFFFu;
  uint32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const uint32_t c = (argb >> shift) & 0xFF, b = (background >> shift) & 0xFF;
    out |= ((c * alpha + b * (255 - alpha) + 127) / 255) << shift;
  }
  return out;
}

bool ToPicture(QImage image, Size size, uint32_t background, DecodedImage& out) {
  if (image.isNull() || size.width <= 0 || size.height <= 0) return false;
  const bool alpha = image.hasAlphaChannel();
  const QImage::Format format = alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32;
  // Converted first: Qt scales a one-bit picture as one bit, and its palette's colours are lost.
  image.convertTo(format);
  if (!image.isNull() && (image.width() != size.width || image.height() != size.height)) {
    image = image.scaled(size.width, size.height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    image.convertTo(format);  // the scaler's premultiplied result back to straight alpha
    out.reduced = true;
  }
  if (image.isNull() || !out.picture.AllocateForOverwrite(image.width(), image.height())) return false;
  // The sizes in locals: a call in the loop's condition would keep the loops from vectorising.
  const int width = image.width(), height = image.height();
  for (int y = 0; y < height; ++y) {
    const auto* in = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
    uint32_t* row = out.picture.Row(y);
    if (alpha) {
      for (int x = 0; x < width; ++x) row[x] = OverBackground(in[x], background);
    } else {
      for (int x = 0; x < width; ++x) row[x] = in[x] & 0x00FFFFFFu;
    }
  }
  return true;
}

}  // namespace codecs::detail
