/*
 * Paints the placeholder page and the sheet icon into freshly allocated surfaces and turns each
 * into a picture. Later strokes cover earlier ones, so the order of the calls matters. Both return
 * nullptr when the surface cannot be allocated.
 */
#include "ui/ResourcePictures.h"

#include "platform/gdi/Blit.h"
#include "platform/gdi/Text.h"

namespace ResourcePictures {
namespace {

constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr int kTextMargin = 8;  // pixels kept free left and right of a line

void DrawFrame(tk::Bitmap32& surface, uint32_t rgb) {
  gdi::FillRect(surface, 0, 0, surface.Width(), 1, rgb);
  gdi::FillRect(surface, 0, surface.Height() - 1, surface.Width(), 1, rgb);
  gdi::FillRect(surface, 0, 0, 1, surface.Height(), rgb);
  gdi::FillRect(surface, surface.Width() - 1, 0, 1, surface.Height(), rgb);
}

// One line centred across the surface with its cell's top at y, shrunk until it fits.
void DrawCentredLine(tk::Bitmap32& surface, int y, const std::string& text, tk::FontSpec font) {
  gdi::TextSize size = gdi::GetTextExtentPoint(font, text);
  // On the placeholder 497 - 2 * 8 = 481 pixels are free. The font loses half a point a turn and
  // stops at 6 points, so a very long line can still overrun the margins.
  while (size.cx > surface.Width() - 2 * kTextMargin && font.Size > 6) {
    font.Size -= 0.5;
    size = gdi::GetTextExtentPoint(font, text);
  }
  gdi::TextOut(surface, (surface.Width() - size.cx) / 2, y, text, font, kBlack);
}

tk::FontSpec Font(double size, bool emphasised) {
  tk::FontSpec font;
  font.Name = "Arial";
  font.Size = size;
  font.Bold = font.Italic = emphasised;
  font.Weight = emphasised ? 700 : 400;
  return font;
}

}  // namespace

tk::PictureRef DrawPlaceholder(const std::string& secondLine) {
  tk::Bitmap32 surface;
  if (!surface.Allocate(kPlaceholderWidth, kPlaceholderHeight, kWhite)) return nullptr;
  DrawFrame(surface, kBlack);
  DrawCentredLine(surface, 24, "UNABLE TO LOAD", Font(26, true));
  if (!secondLine.empty()) DrawCentredLine(surface, 92, secondLine, Font(10, false));
  return tk::MakePicture(surface);
}

tk::PictureRef DrawSheetIcon() {
  constexpr int kSide = 32, kCell = 6;
  constexpr uint32_t kGrid = 0xB4B4B4, kHeader = 0xDCDCDC, kEdge = 0x505050;
  tk::Bitmap32 surface;
  if (!surface.Allocate(kSide, kSide, kWhite)) return nullptr;
  // Rows 0 to 6; the grid line at row 6 then covers the last of them.
  gdi::FillRect(surface, 0, 0, kSide, kCell + 1, kHeader);
  // Lines at 6, 12, 18, 24 and 30.
  for (int at = kCell; at < kSide; at += kCell) {
    gdi::FillRect(surface, 0, at, kSide, 1, kGrid);
    gdi::FillRect(surface, at, 0, 1, kSide, kGrid);
  }
  // Drawn last, so that the edge covers the ends of the grid lines and the header.
  DrawFrame(surface, kEdge);
  return tk::MakePicture(surface);
}

}  // namespace ResourcePictures
