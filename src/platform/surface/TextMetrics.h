#pragma once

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

}  // namespace tk
