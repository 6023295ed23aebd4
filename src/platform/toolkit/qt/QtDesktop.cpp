#include "platform/toolkit/qt/QtDesktop.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QStyle>
#include <algorithm>

#include "platform/qt/QtConvert.h"

namespace tk::qt {
namespace {

SystemFont FromSystemFont(const QFont& font) {
  SystemFont result;
  result.Name = S(font.family());
  if (font.pointSizeF() > 0)
    result.PointSize = font.pointSizeF();
  else
    result.PixelSize = font.pixelSize();
  result.Weight = font.weight();  // Qt 6 weights are the desktop's 1..1000 scale
  result.Italic = font.italic();
  result.Underline = font.underline();
  result.Strikethrough = font.strikeOut();
  return result;
}

}  // namespace

DesktopMetrics ReadDesktopMetrics() {
  DesktopMetrics metrics;
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return metrics;
  // The window manager draws the real title bars; the style's title-bar metrics are the estimate.
  const QStyle* style = QApplication::style();
  metrics.CaptionHeight = style->pixelMetric(QStyle::PM_TitleBarHeight);
  metrics.CaptionButtonWidth = style->pixelMetric(QStyle::PM_TitleBarButtonSize);
  if (metrics.CaptionButtonWidth <= 0) metrics.CaptionButtonWidth = metrics.CaptionHeight;
  metrics.CaptionFont = FromSystemFont(QFontDatabase::systemFont(QFontDatabase::TitleFont));
  metrics.MessageFont = FromSystemFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
  // A menu bar fits the desktop's menu font; the check mark is the style's indicator.
  const QFontMetrics menuFont(QApplication::font("QMenuBar"));
  metrics.MenuHeight = std::max(metrics.MenuHeight, menuFont.height() + 4);
  const int check = style->pixelMetric(QStyle::PM_IndicatorWidth);
  if (check > 0) metrics.MenuCheckWidth = check;
  return metrics;
}

std::vector<std::string> InstalledFontFamilies() {
  std::vector<std::string> families;
  if (!HaveFonts()) return families;
  for (const QString& family : QFontDatabase::families()) families.push_back(S(family));
  return families;
}

}  // namespace tk::qt
