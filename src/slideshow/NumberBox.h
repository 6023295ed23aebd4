#pragma once

#include <string>

namespace tk {
class TextBox;
}

// The number boxes of the slideshow's windows: they show seconds with the user's decimal
// separator, take only the characters of a number as they are typed, and are read with the
// program's rule ("." or "," as the separator, no thousands separator; modMainStart::NumberOf).
namespace slideshow {

// A number with the user's decimal separator, as a box shows it (modMainStart::FileNumberText, "0,5" in German); a
// separator other than "." and "," is not used, since the boxes could not read it back.
std::string NumberBoxText(double value);
// What a number box lets through of a typed character (its KeyPress): the digits, ".", ",",
// Backspace and Enter pass; any other character, and one that would make the text longer than
// `maxTyped` characters, is dropped (KeyAscii = 0). Only typing is limited, so a value the program
// puts into the box shows whole.
void FilterNumberBoxKey(const tk::TextBox& box, int maxTyped, int& KeyAscii);

}  // namespace slideshow
