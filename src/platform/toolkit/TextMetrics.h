#pragma once

#include <functional>
#include <string>

#include "platform/toolkit/Font.h"

namespace tk {

struct TextExtent {
  double width = 0;   // pixels
  double height = 0;  // pixels
};

// The extent of a text (lines split at CR LF or LF) in a font: the display's font metrics when a
// display is in use, else an estimate from the point size.
TextExtent MeasureText(const FontSpec& font, const std::string& text);

// Tests fix the measuring (a fixed-width font, a font too wide for a box); an empty function
// restores the display's.
using TextMeasurer = std::function<TextExtent(const FontSpec& font, const std::string& text)>;
void SetTextMeasurer(TextMeasurer measurer);

}  // namespace tk
