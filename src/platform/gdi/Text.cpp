#include "platform/gdi/Text.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/qt/QtConvert.h"
#include "platform/surface/TextMetrics.h"

namespace gdi {
namespace {

void SetTopByte(Bitmap32& surface, int y0, int y1, bool opaque) {
  for (int y = std::max(0, y0); y < std::min(surface.Height(), y1); ++y) {
    uint32_t* row = surface.Row(y);
    for (int x = 0; x < surface.Width(); ++x) row[x] = opaque ? row[x] | 0xFF000000u : row[x] & 0x00FFFFFFu;
  }
}

}  // namespace

TextSize GetTextExtentPoint(const tk::FontSpec& font, const std::string& text) {
  tk::TextExtent extent = tk::MeasureText(font, text, tk::qt::ScreenDpi());
  return {static_cast<int>(std::ceil(extent.width)), static_cast<int>(std::ceil(extent.height))};
}

bool TextOut(Bitmap32& dst, int x, int y, const std::string& text, const tk::FontSpec& font, uint32_t rgb) {
  if (dst.Empty() || !tk::qt::HaveFonts() || !dst.MakeWritable()) return false;
  QImage view(reinterpret_cast<uchar*>(dst.Data()), dst.Width(), dst.Height(), dst.Width() * 4, QImage::Format_RGB32);
  tk::qt::SetLogicalDpi(view, tk::qt::ScreenDpi());
  QFont qfont = tk::qt::ToQFont(font);
  QFontMetrics metrics(qfont, &view);
  // Qt's RGB32 wants 0xFF in the top byte while it draws; the rows the text can reach get it and
  // lose it again after. Glyphs taller than the font (stacked accents) are clipped to those rows,
  // so no pixel outside them keeps Qt's top byte.
  const int64_t margin = metrics.height() / 2 + 1;
  const int top = static_cast<int>(std::clamp<int64_t>(int64_t{y} - margin, 0, dst.Height()));
  const int bottom = static_cast<int>(std::clamp<int64_t>(int64_t{y} + metrics.height() + margin, 0, dst.Height()));
  if (top >= bottom) return true;  // nothing of it on the surface
  SetTopByte(dst, top, bottom, true);
  {
    QPainter painter(&view);
    painter.setClipRect(0, top, dst.Width(), bottom - top);
    painter.setFont(qfont);
    painter.setPen(QColor::fromRgb(0xFF000000u | rgb));
    painter.drawText(x, y + metrics.ascent(), tk::qt::Q(text));
  }
  SetTopByte(dst, top, bottom, false);
  return true;
}

bool PolyTextOut(Bitmap32& dst, std::span<const PolyText> lines, const tk::FontSpec& font, int advance) {
  if (dst.Empty() || !tk::qt::HaveFonts() || !dst.MakeWritable()) return false;
  if (lines.empty()) return true;
  QImage view(reinterpret_cast<uchar*>(dst.Data()), dst.Width(), dst.Height(), dst.Width() * 4, QImage::Format_RGB32);
  tk::qt::SetLogicalDpi(view, tk::qt::ScreenDpi());
  const QFont qfont(tk::qt::ToQFont(font), &view);
  const QFontMetrics metrics(qfont, &view);
  const QRawFont raw = QRawFont::fromFont(qfont);
  // The whole surface gets Qt's top byte once, rather than a band per line.
  SetTopByte(dst, 0, dst.Height(), true);
  {
    QPainter painter(&view);
    painter.setFont(qfont);
    QList<QPointF> positions;
    for (const PolyText& line : lines) {
      painter.setPen(QColor::fromRgb(0xFF000000u | line.rgb));
      const QString text = tk::qt::Q(line.text);
      if (advance <= 0 || !raw.isValid()) {
        painter.drawText(line.x, line.y + metrics.ascent(), text);
        continue;
      }
      const QList<quint32> glyphs = raw.glyphIndexesForString(text);
      positions.resize(glyphs.size());
      for (qsizetype i = 0; i < glyphs.size(); ++i) positions[i] = QPointF(static_cast<double>(i) * advance, 0);
      QGlyphRun run;
      run.setRawFont(raw);
      run.setGlyphIndexes(glyphs);
      run.setPositions(positions);
      painter.drawGlyphRun(QPointF(line.x, line.y + metrics.ascent()), run);
    }
  }
  SetTopByte(dst, 0, dst.Height(), false);
  return true;
}

}  // namespace gdi
