#pragma once

#include <cstdint>
#include <string>

#include "platform/gdi/Text.h"
#include "platform/surface/Font.h"
#include "platform/surface/Surface.h"

namespace gdi {

using tk::PixelRect;

// The formats DrawText takes. Text is always one line here; an "&" underlines the next character
// (the access key) and "&&" shows one "&", unless DT_NOPREFIX.
enum DrawTextFormats : uint32_t {
  DT_LEFT = 0x0,
  DT_CENTER = 0x1,
  DT_RIGHT = 0x2,
  DT_VCENTER = 0x4,
  DT_SINGLELINE = 0x20,
  DT_NOPREFIX = 0x800,
};

// The text as shown: the prefix marks taken out.
std::string WithoutPrefixes(const std::string& text, uint32_t format);

// The size one line of text takes in a font as DrawText shows it.
TextSize DrawTextExtent(const tk::FontSpec& font, const std::string& text, uint32_t format);

// Draws one line of text in `rect` of dst, aligned as the format says, in a colour 0x00RRGGBB over
// what is there, clipped to the rectangle and the surface. False when the process has no font
// renderer or nothing of the rectangle is on the surface.
bool DrawText(Bitmap32& dst, const PixelRect& rect, const std::string& text, const tk::FontSpec& font, uint32_t rgb,
              uint32_t format);

}  // namespace gdi
