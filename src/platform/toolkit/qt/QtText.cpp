#include <QFontMetricsF>
#include <QGuiApplication>
#include <QStringList>

#include "platform/toolkit/TextMetrics.h"
#include "platform/toolkit/qt/QtConvert.h"

namespace tk {

TextExtent MeasureText(const FontSpec& font, const std::string& text) {
  QStringList lines = QString::fromStdString(text).replace("\r\n", "\n").split('\n');
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
    // No font database without a display: an estimate from the point size.
    double pixels = font.Size * 96.0 / 72.0;
    qsizetype longest = 0;
    for (const QString& line : lines) longest = std::max(longest, line.size());
    return {longest * pixels * 0.5, lines.size() * pixels * 1.25};
  }
  QFontMetricsF metrics(qt::ToQFont(font));
  double width = 0;
  for (const QString& line : lines) width = std::max(width, metrics.horizontalAdvance(line));
  return {width, lines.size() * metrics.height()};
}

}  // namespace tk
