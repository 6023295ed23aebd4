// From a decoded image to a surface: reduction, transparency over the background, our pixel layout.
// A decoded image is read a band of rows at a time and only the band is converted to 32 bits, so a
// one-bit or palette picture never exists whole at four bytes a pixel, and a reduced one never at
// its full size beside the result.
#include <algorithm>
#include <vector>

#include "platform/WorkPool.h"
#include "platform/codecs/CodecsInternal.h"

namespace codecs::detail {
namespace {

// The pixels converted at a time: 4 MiB at 32 bits.
constexpr int64_t kBandPixels = int64_t{1} << 20;

// Calls take(x, y, pixels, count) for the image's rows in `format` (32 bits a pixel), top to bottom,
// each row in pieces left to right. An image already in that format is read where it lies. False
// when a band could not be converted, or the work was asked to give up (StopAsked) between two.
template <class Take>
bool ForEachRowPiece(const QImage& image, QImage::Format format, Take take) {
  const int width = image.width(), height = image.height();
  if (image.format() == format) {
    for (int y = 0; y < height; ++y) {
      if (platform::StopAsked()) return false;
      take(0, y, reinterpret_cast<const uint32_t*>(image.constScanLine(y)), width);
    }
    return true;
  }
  // A row wider than a band goes in pieces, one row a band; otherwise whole rows, several a band.
  const int pieceWidth = static_cast<int>(std::min<int64_t>(width, kBandPixels));
  const int bandRows = static_cast<int>(std::clamp<int64_t>(kBandPixels / pieceWidth, 1, height));
  for (int top = 0; top < height; top += bandRows) {
    const int rows = std::min(bandRows, height - top);
    for (int left = 0; left < width; left += pieceWidth) {
      const int count = std::min(pieceWidth, width - left);
      if (platform::StopAsked()) return false;
      const QImage band = image.copy(left, top, count, rows).convertToFormat(format);
      if (band.isNull()) return false;
      for (int y = 0; y < rows; ++y)
        take(left, top + y, reinterpret_cast<const uint32_t*>(band.constScanLine(y)), count);
    }
  }
  return true;
}

// Straight 0xAARRGGBB pixels over the background, or opaque ones with the top byte cleared.
void OurRow(const uint32_t* in, int count, bool alpha, uint32_t background, uint32_t* row) {
  // The count in a parameter: a call in the loop's condition would keep the loops from vectorising.
  if (alpha) {
    for (int x = 0; x < count; ++x) row[x] = OverBackground(in[x], background);
  } else {
    for (int x = 0; x < count; ++x) row[x] = in[x] & 0x00FFFFFFu;
  }
}

// A premultiplied pixel over an opaque background.
uint32_t PremultipliedOver(uint32_t argb, uint32_t background) {
  const uint32_t alpha = argb >> 24;
  if (alpha == 0xFF) return argb & 0x00FFFFFFu;
  uint32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const uint32_t c = (argb >> shift) & 0xFF, b = (background >> shift) & 0xFF;
    out |= std::min(255u, c + (b * (255 - alpha) + 127) / 255) << shift;
  }
  return out;
}

}  // namespace

AreaReducer::AreaReducer(int sourceWidth, int sourceHeight, bool opaque, tk::Bitmap32& out)
    : sourceWidth_(sourceWidth),
      sourceHeight_(sourceHeight),
      opaque_(opaque),
      out_(out),
      rowSums_(static_cast<size_t>(out.Width()) * 4),
      sums_(rowSums_.size()),
      boundary_(sourceHeight) {}

// Lengths are counted in units that make both pixel sizes whole: a source pixel is `out_.Width()`
// units wide, a surface pixel `sourceWidth_`; likewise down. A source pixel then lies across at
// most two surface pixels each way.
void AreaReducer::Add(int left, const uint32_t* pixels, int count) {
  const int64_t unit = out_.Width();
  int64_t at = left * unit;
  int x = static_cast<int>(at / sourceWidth_);
  int64_t edge = (x + int64_t{1}) * sourceWidth_;
  for (int i = 0; i < count; ++i, at += unit) {
    if (at + unit < edge) {
      AddPixel(x, pixels[i], unit);
      continue;
    }
    AddPixel(x, pixels[i], edge - at);
    if (at + unit > edge) AddPixel(x + 1, pixels[i], at + unit - edge);
    ++x;
    edge += sourceWidth_;
  }
  if (left + count == sourceWidth_) AddRow();
}

bool AreaReducer::Done() const {
  return y_ == out_.Height();
}

void AreaReducer::AddPixel(int x, uint32_t pixel, int64_t weight) {
  uint64_t* s = &rowSums_[static_cast<size_t>(x) * 4];
  const auto w = static_cast<uint64_t>(weight);
  s[0] += (pixel & 0xFF) * w;
  s[1] += ((pixel >> 8) & 0xFF) * w;
  s[2] += ((pixel >> 16) & 0xFF) * w;
  if (!opaque_) s[3] += (pixel >> 24) * w;
}

void AreaReducer::AddRowSums(uint64_t weight) {
  for (size_t i = 0; i < sums_.size(); ++i) sums_[i] += rowSums_[i] * weight;
}

void AreaReducer::AddRow() {
  const int64_t unit = out_.Height(), end = at_ + unit;
  AddRowSums(static_cast<uint64_t>(std::min(end, boundary_) - at_));
  if (end >= boundary_) {
    Emit();
    if (end > boundary_) AddRowSums(static_cast<uint64_t>(end - boundary_));
    boundary_ += sourceHeight_;
  }
  at_ = end;
  std::fill(rowSums_.begin(), rowSums_.end(), 0);
}

void AreaReducer::Emit() {
  if (y_ >= out_.Height()) return;
  const uint64_t area = static_cast<uint64_t>(sourceWidth_) * static_cast<uint64_t>(sourceHeight_);
  const auto mean = [&](uint64_t sum) { return static_cast<uint32_t>((sum + area / 2) / area); };
  uint32_t* row = out_.Row(y_++);
  for (int x = 0; x < out_.Width(); ++x) {
    const uint64_t* s = &sums_[static_cast<size_t>(x) * 4];
    const uint32_t alpha = opaque_ ? 0xFF : mean(s[3]);
    row[x] = alpha << 24 | mean(s[2]) << 16 | mean(s[1]) << 8 | mean(s[0]);
  }
  std::fill(sums_.begin(), sums_.end(), 0);
}

void Premultiply(uint32_t* pixels, int count) {
  for (int i = 0; i < count; ++i) {
    const uint32_t argb = pixels[i], alpha = argb >> 24;
    if (alpha == 0xFF) continue;
    uint32_t out = alpha << 24;
    for (int shift = 0; shift <= 16; shift += 8) out |= (((argb >> shift) & 0xFF) * alpha + 127) / 255 << shift;
    pixels[i] = out;
  }
}

void PremultipliedOverBackground(tk::Bitmap32& picture, uint32_t background) {
  uint32_t* pixels = picture.Data();
  for (uint32_t *p = pixels, *end = pixels + picture.PixelCount(); p != end; ++p)
    *p = PremultipliedOver(*p, background);
}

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

bool ToPremultipliedSurface(const QImage& image, Size size, tk::Bitmap32& out) {
  if (image.isNull() || size.width <= 0 || size.height <= 0 || size.width > image.width() ||
      size.height > image.height() || !out.AllocateForOverwrite(size.width, size.height))
    return false;
  const bool opaque = !image.hasAlphaChannel();
  // Qt's opaque 32-bit pixels carry 0xFF in the top byte: premultiplied as they stand.
  const QImage::Format format = opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied;
  bool done = false;
  if (size.width == image.width() && size.height == image.height()) {
    done = ForEachRowPiece(image, QImage::Format_ARGB32_Premultiplied,
                           [&](int x, int y, const uint32_t* in, int n) { std::copy(in, in + n, out.Row(y) + x); });
  } else {
    AreaReducer reducer(image.width(), image.height(), opaque, out);
    done = ForEachRowPiece(image, format, [&](int x, int, const uint32_t* in, int n) { reducer.Add(x, in, n); }) &&
           reducer.Done();
  }
  if (!done) out.Release();
  return done;
}

bool ToPicture(const QImage& image, Size size, uint32_t background, DecodedImage& out) {
  if (image.isNull() || size.width <= 0 || size.height <= 0) return false;
  if (size.width != image.width() || size.height != image.height()) {
    if (!ToPremultipliedSurface(image, size, out.picture)) return false;
    PremultipliedOverBackground(out.picture, background);
    out.reduced = true;
    return true;
  }
  if (!out.picture.AllocateForOverwrite(image.width(), image.height())) return false;
  const bool alpha = image.hasAlphaChannel();
  const bool done = ForEachRowPiece(
      image, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32,
      [&](int left, int y, const uint32_t* in, int n) { OurRow(in, n, alpha, background, out.picture.Row(y) + left); });
  if (!done) out.picture.Release();
  return done;
}

}  // namespace codecs::detail
