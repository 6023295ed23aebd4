#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/surface/Font.h"
#include "platform/surface/Surface.h"

namespace gdi {

using tk::Bitmap32;

struct TextSize {
  int cx = 0;  // pixels
  int cy = 0;
};

// The size of one line of text in a font (GetTextExtentPoint): whole pixels, rounded up.
TextSize GetTextExtentPoint(const tk::FontSpec& font, const std::string& text);

// Draws one line of text with its cell's top-left corner at (x, y), in a colour 0x00RRGGBB, over
// what is there (a transparent background), clipped to the surface. False when the process has no
// font renderer (no display backend: the background worker) or the surface is empty.
bool TextOut(Bitmap32& dst, int x, int y, const std::string& text, const tk::FontSpec& font, uint32_t rgb);

// One line of text for PolyTextOut: its first cell's top-left corner and its colour 0x00RRGGBB.
struct PolyText {
  int x = 0;
  int y = 0;
  std::string text;
  uint32_t rgb = 0;
};

// Draws many lines of text in one font, as TextOut draws each, in one pass over the surface. With
// `advance` > 0 each character stands `advance` pixels after the one before (ExtTextOut's widths),
// so a monospace grid stays on its cells whatever the font's own fractional advance; 0 keeps the
// font's. False as TextOut.
bool PolyTextOut(Bitmap32& dst, std::span<const PolyText> lines, const tk::FontSpec& font, int advance);

}  // namespace gdi
