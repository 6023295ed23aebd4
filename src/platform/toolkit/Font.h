#pragma once

#include <string>

namespace tk {

// A control's font, as the design names its parts.
struct FontSpec {
  std::string Name = "MS Sans Serif";
  double Size = 8.25;  // points
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  bool Strikethrough = false;
  int Weight = 400;
  int Charset = 0;

  bool operator==(const FontSpec&) const = default;
};

}  // namespace tk
