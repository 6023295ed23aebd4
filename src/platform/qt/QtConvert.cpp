#include "platform/qt/QtConvert.h"

#include <QPaintEngine>
#include <QRegion>
#include <atomic>
#include <cmath>

#include "platform/WorkPool.h"

namespace tk::qt {
namespace {

constexpr int kBandPixels = 1 << 17;  // 512 KiB
std::atomic<uint64_t> directDraws = 0;

bool WholePixels(double d) {
  return d == std::round(d);
}

// The image under a painter in which an opaque pixel drawn one to one simply replaces what is
// there: the raster engine on an image of 32-bit pixels (top byte 0xFF is opaque in both
// formats), a whole-pixel translation, full opacity, and a mode in which an opaque source wins.
// Null for anything else: scaled or rotated painters, other formats, pictures, printers.
QImage* DirectTarget(QPainter& painter) {
  QPaintEngine* engine = painter.paintEngine();
  if (engine == nullptr || engine->type() != QPaintEngine::Raster) return nullptr;
  QPaintDevice* device = engine->paintDevice();
  if (device == nullptr || device->devType() != QInternal::Image) return nullptr;
  auto* image = static_cast<QImage*>(device);
  if (image->format() != QImage::Format_RGB32 && image->format() != QImage::Format_ARGB32_Premultiplied) return nullptr;
  const QTransform& t = painter.deviceTransform();
  if (t.type() > QTransform::TxTranslate || !WholePixels(t.dx()) || !WholePixels(t.dy())) return nullptr;
  const QPainter::CompositionMode mode = painter.compositionMode();
  if (painter.opacity() != 1.0 ||
      (mode != QPainter::CompositionMode_SourceOver && mode != QPainter::CompositionMode_Source))
    return nullptr;
  return image;
}

// Converts the bitmap's pixels that land in `area` (device pixels; the bitmap's (0, 0) lands at
// `origin`) into the image, bands of rows on the work pool.
void CopyArea(uchar* bits, qsizetype bytesPerLine, const Bitmap32& bitmap, const QRect& area, QPoint origin) {
  const int width = area.width();
  const int rows = std::clamp(kBandPixels / width, 1, area.height());
  platform::ParallelFor(area.top(), area.bottom() + 1, (area.height() + rows - 1) / rows, [&](int first, int last) {
    for (int y = first; y < last; ++y) {
      auto* out = reinterpret_cast<uint32_t*>(bits + y * bytesPerLine) + area.left();
      CopyPixelsSettingTopBytes(out, bitmap.Row(y - origin.y()) + (area.left() - origin.x()),
                                static_cast<size_t>(width));
    }
  });
}

// One pass instead of a conversion into a QImage and drawImage's copy of it. Clipped as drawImage
// is: to the image, the engine's system clip (what a widget may paint) and the painter's clip.
bool DrawDirectly(QPainter& painter, QPoint at, const Bitmap32& bitmap, const QRect& part) {
  QImage* image = DirectTarget(painter);
  if (image == nullptr) return false;
  const QPoint offset(static_cast<int>(painter.deviceTransform().dx()),
                      static_cast<int>(painter.deviceTransform().dy()));
  const QPoint origin = at + offset - part.topLeft();
  QRegion region = QRegion(part.translated(origin)) & image->rect();
  const QRegion system = painter.paintEngine()->systemClip();
  if (!system.isEmpty()) region &= system;
  if (painter.hasClipping()) region &= painter.clipRegion().translated(offset);
  if (!region.isEmpty()) {
    uchar* bits = image->bits();  // not from the bands: it counts a detach
    for (const QRect& area : region) CopyArea(bits, image->bytesPerLine(), bitmap, area, origin);
  }
  ++directDraws;
  return true;
}

}  // namespace

void DrawBitmap(QPainter& painter, QPoint at, const Bitmap32& bitmap, QRect part) {
  part &= QRect(0, 0, bitmap.Width(), bitmap.Height());
  if (part.isEmpty() || DrawDirectly(painter, at, bitmap, part)) return;
  // Otherwise a band at a time, whose pixels are still in the caches when they are drawn, where a
  // whole page's copy would go out to memory and be read back. Bands only where pixels land one to
  // one: a scaled device could show their seams.
  const bool oneToOne = painter.deviceTransform().type() <= QTransform::TxTranslate;
  const int rows = oneToOne ? std::clamp(kBandPixels / part.width(), 1, part.height()) : part.height();
  for (int top = 0; top < part.height(); top += rows) {
    const QRect band(part.left(), part.top() + top, part.width(), std::min(rows, part.height() - top));
    painter.drawImage(at + QPoint(0, top), ToQImage(bitmap, band));
  }
}

uint64_t DirectBitmapDraws() {
  return directDraws;
}

}  // namespace tk::qt
