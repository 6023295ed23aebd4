#pragma once

#include <functional>
#include <string>

#include "platform/surface/Font.h"

namespace tk {

struct TextExtent {
  double width = 0;   // pixels
  double height = 0;  // pixels
};

// The extent of a text (lines split at CR LF or LF) in a font on a device of `dpi` dots per inch:
// the display's font metrics when a display is in use, else an estimate from the point size.
TextExtent MeasureText(const FontSpec& font, const std::string& text, double dpi);

// Tests fix the measuring (a fixed-width font, a font too wide for a box); an empty function
// restores the display's.
using TextMeasurer = std::function<TextExtent(const FontSpec& font, const std::string& text, double dpi)>;
void SetTextMeasurer(TextMeasurer measurer);

}  // namespace tk
