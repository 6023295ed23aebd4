#pragma once

#include <QColor>
#include <QCoreApplication>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>
#include <algorithm>
#include <cstdint>

#include "platform/surface/Colors.h"
#include "platform/surface/Font.h"
#include "platform/surface/PixelRuns.h"
#include "platform/surface/Surface.h"

// Conversions at the Qt edge, shared by gdi/ and toolkit/qt/ (only code of src/platform/ includes this).
namespace tk::qt {

inline QString Q(const std::string& text) {
  return QString::fromStdString(text);
}
inline std::string S(const QString& text) {
  return text.toStdString();
}

// A window colour (0x00BBGGRR, system colours resolved) as a Qt colour.
inline QColor ToQColor(uint32_t color) {
  uint32_t bgr = TranslateColor(color);
  return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}
inline uint32_t FromQColor(const QColor& color) {
  return RGB(color.red(), color.green(), color.blue());
}

inline QFont ToQFont(const FontSpec& spec) {
  QFont font(Q(FontFamilyFor(spec.Name)));
  font.setPointSizeF(spec.Size > 0 ? spec.Size : 8.25);
  font.setBold(spec.Bold || spec.Weight >= 600);
  font.setItalic(spec.Italic);
  font.setUnderline(spec.Underline);
  font.setStrikeOut(spec.Strikethrough);
  return font;
}

// Fonts can be measured and drawn only in a process with a display backend (offscreen will do).
inline bool HaveFonts() {
  return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

constexpr double kDefaultDpi = 96;
// The primary screen's dots per inch (96 without a display, and in tests).
double ScreenDpi();
// Text is laid out for a device of a given dpi, so a text measures the same pixels on every display
// of that dpi.
void SetLogicalDpi(QImage& image, double dpi);
const QImage& ReferenceDevice(double dpi);

inline FontSpec FromQFont(const QFont& font) {
  FontSpec spec;
  spec.Name = S(font.family());
  spec.Size = font.pointSizeF();
  spec.Bold = font.bold();
  spec.Weight = font.bold() ? 700 : 400;
  spec.Italic = font.italic();
  spec.Underline = font.underline();
  spec.Strikethrough = font.strikeOut();
  return spec;
}

// Our pixels are 0x00RRGGBB; Qt's RGB32 wants 0xFF in the top byte. `part` (clipped to the
// bitmap) limits the copy to what is needed, e.g. the part of a large page that is in sight.
inline QImage ToQImage(const Bitmap32& bitmap, QRect part) {
  part &= QRect(0, 0, bitmap.Width(), bitmap.Height());
  QImage image(part.size(), QImage::Format_RGB32);
  if (image.isNull()) return image;  // no memory for it
  const auto width = static_cast<size_t>(part.width());
  if (part.width() == bitmap.Width() && static_cast<size_t>(image.bytesPerLine()) == width * sizeof(uint32_t)) {
    // Whole rows on both sides: one run, which a page's size shares out over the work pool.
    CopyPixelsSettingTopBytes(reinterpret_cast<uint32_t*>(image.bits()), bitmap.Row(part.top()),
                              width * static_cast<size_t>(part.height()));
    return image;
  }
  for (int y = 0; y < part.height(); ++y)
    CopyPixelsSettingTopBytes(reinterpret_cast<uint32_t*>(image.scanLine(y)), bitmap.Row(part.top() + y) + part.left(),
                              width);
  return image;
}
inline QImage ToQImage(const Bitmap32& bitmap) {
  return ToQImage(bitmap, QRect(0, 0, bitmap.Width(), bitmap.Height()));
}

// Draws `part` of a bitmap (clipped to it) with its top left at `at`, as drawImage of its pixels
// would. Where the painter paints one to one into an image our pixels can be written to as they
// are, they are converted straight into it; elsewhere a band of rows at a time goes through a
// QImage.
void DrawBitmap(QPainter& painter, QPoint at, const Bitmap32& bitmap, QRect part);
// How many DrawBitmap calls wrote straight into their painter's image (tests and benches).
uint64_t DirectBitmapDraws();

inline Bitmap32 FromQImage(const QImage& source) {
  QImage image = source.convertToFormat(QImage::Format_RGB32);
  Bitmap32 bitmap;
  // Allocate refuses a size beyond a surface's limits and catches a failed allocation.
  if (image.isNull() || !bitmap.AllocateForOverwrite(image.width(), image.height())) return bitmap;
  for (int y = 0; y < image.height(); ++y) {
    auto* row = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
    uint32_t* out = bitmap.Row(y);
    for (int x = 0; x < image.width(); ++x) out[x] = row[x] & 0x00FFFFFFu;
  }
  return bitmap;
}

}  // namespace tk::qt
