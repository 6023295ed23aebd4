#pragma once

#include <string>

namespace tk {

// A control's font: the family name, size in points and style the windows set.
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

// The installed family that stands for a Windows font name: a metric-compatible one where it
// exists (Liberation for Arial, Times New Roman, Courier New), else the nearest DejaVu face; other
// names pass unchanged for the font configuration to resolve.
std::string FontFamilyFor(const std::string& name);

}  // namespace tk
