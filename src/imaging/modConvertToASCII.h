#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace tk {
class PictureBox;
}

// The ASCII-art view of a page: the page sampled to 3 x 5 pixels per character cell, a character
// and a palette colour chosen for every cell by the library glyphor, the characters drawn over the
// page in place, and the same art as RTF and plain text for the clipboard. Also the library's
// one-time calibration and its unloading. Every procedure reports a failure only through its
// result; nothing here shows a message.
namespace modConvertToASCII {

// The library has been calibrated since it was loaded or last unloaded.
extern bool ASCIICalibrated;
// The palette as Windows colour references (red in the low byte), the RTF colour table of the 13
// colours and each palette index's RTF colour switch; built by the calibration.
extern std::array<int32_t, 13> ASCIIPalette;
extern std::array<std::string, 13> ASCIIRtfColourSwitches;
extern std::string ASCIIRtfColourTable;

// True when the library loads and its test call answers 1.
bool TestASCIILibrary();

// Builds the palette and its RTF texts and calibrates the library's built-in glyphs; true when the
// library answers 1.
bool CalibrateASCIIColours();

// Empties both texts, calibrates the library when it is not, then draws `source` as ASCII art in
// "courier new" of `fontSize` points into `destination` (RenderASCII). False, with the texts empty
// and the pictures untouched, when the library is missing or any step fails.
bool ConvertPictureToASCII(bool colours, bool blackBackground, int32_t fontSize, tk::PictureBox& source,
                           tk::PictureBox& destination, tk::PictureBox& sampling, std::string& rtfText,
                           std::string& plainText);

// The conversion itself: the cell of "A" in the font, the page's size limited by the primary
// screen, the grid, the sampling of `source` onto `sampling` (pending events run meanwhile), the
// library's choice, the characters drawn on a canvas of whole cells (black for `blackBackground`,
// else white) that becomes `destination`'s picture, and the two texts. A conversion asked for while
// one runs is refused. On any failure false, and `destination` and the texts stay as they were.
bool RenderASCII(tk::PictureBox& source, const std::string& fontName, int32_t fontSize, bool colours,
                 bool blackBackground, tk::PictureBox& sampling, tk::PictureBox& destination, std::string& rtfText,
                 std::string& plainText);

// Stretches the whole of `source`'s picture (HALFTONE) onto the whole drawn image of `sampling`,
// whose size does not change.
void StretchToSampleSize(tk::PictureBox& source, tk::PictureBox& sampling);

// Releases the library's tables; the next conversion calibrates again.
void UnloadASCIILibrary();

}  // namespace modConvertToASCII
