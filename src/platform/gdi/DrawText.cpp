/*
 * Measures and draws single-line text through Qt. DrawText renders onto a temporary image of the
 * visible part of the rectangle and copies the result back, while DrawTextExtent strips the prefix
 * marks before measuring.
 */
#include "platform/gdi/DrawText.h"

#include <QPainter>
#include <algorithm>

#include "platform/qt/QtConvert.h"

namespace gdi {

std::string WithoutPrefixes(const std::string& text, uint32_t format) {
  if (format & DT_NOPREFIX) return text;
  std::string shown;
  for (size_t i = 0; i < text.size(); ++i) {
    // "a&&b&" gives "a&b": the first mark is skipped, the second is kept and the last is dropped.
    if (text[i] == '&' && i + 1 < text.size())
      ++i;  // "&&" keeps the second
    else if (text[i] == '&')
      continue;  // a lone mark at the end shows nothing
    shown += text[i];
  }
  return shown;
}

TextSize DrawTextExtent(const tk::FontSpec& font, const std::string& text, uint32_t format) {
  return GetTextExtentPoint(font, WithoutPrefixes(text, format));
}

bool DrawText(Bitmap32& dst, const PixelRect& rect, const std::string& text, const tk::FontSpec& font, uint32_t rgb,
              uint32_t format) {
  if (dst.Empty() || !tk::qt::HaveFonts()) return false;
  const QRect target(rect.left, rect.top, rect.Width(), rect.Height());
  const QRect part = target & QRect(0, 0, dst.Width(), dst.Height());
  if (part.isEmpty()) return false;
  // Drawn on a copy of the part, since Qt wants 0xFF in the top byte of the pixels it draws on.
  QImage canvas = tk::qt::ToQImage(dst, part);
  if (canvas.isNull()) return false;
  tk::qt::SetLogicalDpi(canvas, tk::qt::ScreenDpi());
  {
    // The inner scope ends the painter before the canvas pixels are read back.
    QPainter painter(&canvas);
    painter.setFont(tk::qt::ToQFont(font));
    painter.setPen(QColor::fromRgb(0xFF000000u | rgb));
    int flags = Qt::TextSingleLine | (format & DT_NOPREFIX ? 0 : Qt::TextShowMnemonic);
    // Right alignment wins when DT_RIGHT and DT_CENTER are both set.
    flags |= format & DT_RIGHT ? Qt::AlignRight : format & DT_CENTER ? Qt::AlignHCenter : Qt::AlignLeft;
    flags |= format & DT_VCENTER ? Qt::AlignVCenter : Qt::AlignTop;
    // Aligns within the whole rectangle, not its visible part, so clipping doesn't shift the text.
    // A rectangle starting at -10 still starts at -10 on the canvas.
    painter.drawText(target.translated(-part.topLeft()), flags, tk::qt::Q(text));
  }
  for (int y = 0; y < part.height(); ++y) {
    const auto* in = reinterpret_cast<const uint32_t*>(canvas.constScanLine(y));
    uint32_t* out = dst.Row(part.top() + y) + part.left();
    // Clears the 0xFF top byte that the canvas needed.
    for (int x = 0; x < part.width(); ++x) out[x] = in[x] & 0x00FFFFFFu;
  }
  return true;
}

}  // namespace gdi
