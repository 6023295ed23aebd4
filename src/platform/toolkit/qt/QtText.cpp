#include <QFontMetricsF>
#include <QStringList>
#include <cmath>

#include "platform/toolkit/TextMetrics.h"
#include "platform/toolkit/Units.h"
#include "platform/toolkit/qt/QtConvert.h"

namespace tk {
namespace qt {

void SetLogicalDpi(QImage& image) {
  // Qt keeps dpi as dots per metre.
  image.setDotsPerMeterX(static_cast<int>(std::lround(1440.0 / TwipsPerPixelX() / 0.0254)));
  image.setDotsPerMeterY(static_cast<int>(std::lround(1440.0 / TwipsPerPixelY() / 0.0254)));
}

const QImage& ReferenceDevice() {
  static QImage device(1, 1, QImage::Format_RGB32);
  SetLogicalDpi(device);  // each time: tests change the screen
  return device;
}

}  // namespace qt

namespace {
TextMeasurer& InstalledMeasurer() {
  static TextMeasurer measurer;
  return measurer;
}
}  // namespace

void SetTextMeasurer(TextMeasurer measurer) {
  InstalledMeasurer() = std::move(measurer);
}

TextExtent MeasureText(const FontSpec& font, const std::string& text) {
  if (const TextMeasurer& measurer = InstalledMeasurer()) return measurer(font, text);
  QStringList lines = QString::fromStdString(text).replace("\r\n", "\n").split('\n');
  if (!qt::HaveFonts()) {
    // No font database without a display backend: an estimate from the point size.
    double pixels = font.Size * 1440.0 / TwipsPerPixelY() / 72.0;
    qsizetype longest = 0;
    for (const QString& line : lines) longest = std::max(longest, line.size());
    return {longest * pixels * 0.5, lines.size() * pixels * 1.25};
  }
  QFontMetricsF metrics(qt::ToQFont(font), &qt::ReferenceDevice());
  double width = 0;
  for (const QString& line : lines) width = std::max(width, metrics.horizontalAdvance(line));
  return {width, lines.size() * metrics.height()};
}

}  // namespace tk
