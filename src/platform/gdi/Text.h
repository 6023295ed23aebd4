#pragma once

#include <cstdint>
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

}  // namespace gdi
