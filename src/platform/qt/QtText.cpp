/*
 * Measures text of one or more lines, trying three ways in order. A measurer installed through
 * SetTextMeasurer gets the request whole; otherwise Qt's font metrics measure line by line, and
 * without fonts the size is estimated. The metrics take their dpi from one shared image, which is
 * set again for each measurement.
 */
#include <QFontMetricsF>
#include <QScreen>
#include <QStringList>
#include <cmath>

#include "platform/qt/QtConvert.h"
#include "platform/surface/TextMetrics.h"

namespace tk {
namespace qt {

double ScreenDpi() {
  auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  QScreen* screen = app != nullptr ? QGuiApplication::primaryScreen() : nullptr;
  double dpi = screen != nullptr ? screen->logicalDotsPerInch() : kDefaultDpi;
  return dpi > 0 ? dpi : kDefaultDpi;
}

// Rounding to whole dots shifts the value slightly: 96 dpi is 3779.53 dots per metre, stored as
// 3780.
void SetLogicalDpi(QImage& image, double dpi) {
  // Qt keeps dpi as dots per metre.
  const int dotsPerMetre = static_cast<int>(std::lround(dpi / 0.0254));
  image.setDotsPerMeterX(dotsPerMetre);
  image.setDotsPerMeterY(dotsPerMetre);
}

const QImage& ReferenceDevice(double dpi) {
  static QImage device(1, 1, QImage::Format_RGB32);
  SetLogicalDpi(device, dpi);  // each time: tests change the screen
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

TextExtent MeasureText(const FontSpec& font, const std::string& text, double dpi) {
  if (const TextMeasurer& measurer = InstalledMeasurer()) return measurer(font, text, dpi);
  // Empty text still splits into one line, so it has no width but one line's height.
  QStringList lines = QString::fromStdString(text).replace("\r\n", "\n").split('\n');
  if (!qt::HaveFonts()) {
    // No font database without a display backend: an estimate from the point size.
    double pixels = font.Size * dpi / 72.0;
    qsizetype longest = 0;
    for (const QString& line : lines) longest = std::max(longest, line.size());
    // At 12 points and 96 dpi, pixels is 16: "abc\nde" gives 3 * 8 = 24 wide and 2 * 20 = 40 high.
    return {longest * pixels * 0.5, lines.size() * pixels * 1.25};
  }
  QFontMetricsF metrics(qt::ToQFont(font), &qt::ReferenceDevice(dpi));
  double width = 0;
  for (const QString& line : lines) width = std::max(width, metrics.horizontalAdvance(line));
  return {width, lines.size() * metrics.height()};
}

}  // namespace tk
