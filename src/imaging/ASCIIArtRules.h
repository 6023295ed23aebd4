#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The plain arithmetic of the ASCII-art view: how large a page is drawn and in how many
// character cells, how the cells the library chose become runs of text to draw, RTF text and
// plain text, and the rules of its settings dialog. No display, no library.
namespace imaging {

// The 13 palette colours as Windows colour references (0x00BBGGRR), in the library's index order.
constexpr std::array<int32_t, 13> kAsciiPalette = {
    0x000000, 0x00FFFF, 0xFF00FF, 0xFFFF00, 0xFF0000, 0x00FF00, 0x0000FF,
    0x0080FF, 0x8000FF, 0x80FF00, 0xFF8000, 0x00FF80, 0xFF0080,
};

// The ink of the green-on-black look, 0x00RRGGBB.
constexpr uint32_t kAsciiGreen = 0x00FF00;

// "{\colortbl ;" with "\redR\greenG\blueB;" for each colour in order, then "}": palette index i is
// RTF colour i + 1.
std::string RtfColourTable(std::span<const int32_t> palette);
// "\cf" followed by index + 1 and a blank.
std::string RtfColourSwitch(int index);

// The page drawn as characters: its size after the screen limit, the cells, and the sampling
// picture of 3 x 5 pixels per cell that the library reads.
struct AsciiGrid {
  int32_t targetWidth = 0;
  int32_t targetHeight = 0;
  int32_t columns = 0;
  int32_t rows = 0;
  int32_t SamplingWidth() const { return 3 * columns; }
  int32_t SamplingHeight() const { return 5 * rows; }
  bool operator==(const AsciiGrid&) const = default;
};

// A page relatively taller than the screen is limited to 1.3 screen widths, any other to 1.3
// screen heights, keeping its proportions; the cells are the target over the cell size, halves
// to even. Nothing when a size is not positive or the page is smaller than one cell.
std::optional<AsciiGrid> AsciiGridFor(int32_t pageWidth, int32_t pageHeight, int32_t screenWidth, int32_t screenHeight,
                                      int32_t cellWidth, int32_t cellHeight);

// What the library chose, cell (row r, column c) at r x columns + c: a Windows-1252 code, the
// palette entry as passed (a colour reference) and its index.
struct AsciiCells {
  int32_t columns = 0;
  int32_t rows = 0;
  std::span<const int32_t> codes;
  std::span<const int32_t> colours;
  std::span<const int32_t> indexes;
};

// The look of the view: palette colours on white, green on black, or (neither) black on white.
struct AsciiLook {
  bool colours = false;
  bool blackBackground = false;
  int32_t fontSize = 6;  // points
  bool ColourMode() const { return colours && !blackBackground; }
};

// Characters of one colour drawn with one text call, from a cell of the grid.
struct AsciiRun {
  int32_t column = 0;
  int32_t row = 0;
  uint32_t rgb = 0;  // 0x00RRGGBB
  std::string text;  // UTF-8
  bool operator==(const AsciiRun&) const = default;
};

struct AsciiArt {
  std::vector<AsciiRun> runs;
  std::string rtf;   // 7-bit RTF: codes of 128 and more as \'hh
  std::string text;  // UTF-8, each row ending in CR LF
};

// Rows from the top, cells from the left. A blank never ends a run: it takes the colour of the
// run it joins. A code of 0 (the library's white ink) is a blank. `colourTable` and
// `colourSwitches` (by palette index) are the RTF texts of colour mode.
AsciiArt BuildAsciiArt(const AsciiCells& cells, const AsciiLook& look, const std::string& colourTable,
                       std::span<const std::string> colourSwitches);

// The settings dialog's font-size bar: steps 0 to 6 stand for 4 to 16 points.
inline constexpr int kAsciiLastFontStep = 6;
constexpr int AsciiFontSizeOfStep(int step) {
  return 2 * step + 4;
}
// The bar's step for a stored size: (size - 4) / 2, halves to even; step 1 (6 points) when the text
// is no number or the step is off the bar.
int AsciiFontStepOf(const std::string& storedSize);

// Whether the dialog's Apply has anything to do: the view is to be on and its look or size differs
// from the stored one, or the view is to be switched on or off.
bool AsciiSettingsToApply(bool viewOn, bool activate, const std::string& look, const std::string& size,
                          const std::string& storedLook, const std::string& storedSize);

}  // namespace imaging
