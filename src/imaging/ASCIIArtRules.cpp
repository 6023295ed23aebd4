/*
 * Sizes a page into a grid of character cells, then turns the cells' codes, colours and indexes
 * into drawable runs, RTF and plain text in one pass, so the three forms stay in step. The table
 * of character texts is built once and shared between calls; everything else depends on the
 * arguments alone. The caller supplies the RTF colour table and switches, which the two RTF colour
 * functions can make from the palette.
 */
#include "imaging/ASCIIArtRules.h"

#include <cstdio>

#include "core/modMainStart.h"
#include "platform/TextEncoding.h"

namespace imaging {
namespace {

constexpr double kScreenLimit = 1.3;
constexpr const char* kRtfHeader = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Courier new;}}\r\n";
// The document start selects \cf1, so black has to be the first entry after the empty automatic
// one.
constexpr const char* kRtfBlackOnly = "{\\colortbl ;\\red0\\green0\\blue0;}";
constexpr const char* kRtfStart = "\\viewkind4\\uc1\\pard\\cf1\\f0\\fs";

// Swaps the red and blue bytes and drops the top one: 0x0080FF becomes 0xFF8000.
uint32_t RgbOf(int32_t colourReference) {
  const auto c = static_cast<uint32_t>(colourReference);
  return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

// The library's codes as the texts hold them.
struct Characters {
  std::array<std::string, 256> utf8;
  std::array<std::string, 256> rtf;
  Characters() {
    for (int code = 0; code < 256; ++code) {
      const char byte = static_cast<char>(code);
      utf8[code] = platform::Cp1252ToUtf8(std::string_view(&byte, 1));
      if (code >= 128) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\'%02x", code);
        rtf[code] = hex;
      } else if (byte == '\\' || byte == '{' || byte == '}') {
        // Backslash and braces are RTF syntax; without the extra backslash they would open control
        // words or groups.
        rtf[code] = std::string{'\\', byte};
      } else {
        rtf[code] = std::string(1, byte);
      }
    }
  }
};

const Characters& CharactersOf() {
  // Built on the first call; later calls read the same unchanging table.
  static const Characters characters;
  return characters;
}

// No control character enters a text: code 0 is the library's white ink, drawn as a blank, and
// the built-in glyphs have no other code below 32.
int CodeAt(const AsciiCells& cells, size_t cell) {
  const int32_t code = cells.codes[cell];
  // The upper bound also keeps the result a valid index into the 256-entry tables.
  return code >= 32 && code < 256 ? code : ' ';
}

}  // namespace

std::string RtfColourTable(std::span<const int32_t> palette) {
  std::string table = "{\\colortbl ;";
  for (const int32_t colour : palette) {
    const uint32_t rgb = RgbOf(colour);
    table += "\\red" + std::to_string(rgb >> 16) + "\\green" + std::to_string((rgb >> 8) & 0xFF) + "\\blue" +
             std::to_string(rgb & 0xFF) + ";";
  }
  return table + "}";
}

std::string RtfColourSwitch(int index) {
  return "\\cf" + std::to_string(index + 1) + " ";
}

std::optional<AsciiGrid> AsciiGridFor(int32_t pageWidth, int32_t pageHeight, int32_t screenWidth, int32_t screenHeight,
                                      int32_t cellWidth, int32_t cellHeight) {
  if (pageWidth <= 0 || pageHeight <= 0 || screenWidth <= 0 || screenHeight <= 0 || cellWidth <= 0 || cellHeight <= 0)
    return std::nullopt;
  double width = pageWidth;
  double height = pageHeight;
  // Cross-multiplied in 64 bits, which avoids both a rounded quotient and a 32-bit overflow.
  const bool relativelyTaller = int64_t{pageHeight} * screenWidth > int64_t{pageWidth} * screenHeight;
  // A 3000 x 4000 page on a 1920 x 1080 screen is relatively taller, so its width is cut to 2496
  // and its height to 3328; cells of 8 x 16 then give 312 columns and 208 rows.
  if (relativelyTaller && width > kScreenLimit * screenWidth) {
    width = kScreenLimit * screenWidth;
    height = pageHeight * width / pageWidth;
  } else if (!relativelyTaller && height > kScreenLimit * screenHeight) {
    height = kScreenLimit * screenHeight;
    width = pageWidth * height / pageHeight;
  }
  AsciiGrid grid;
  grid.targetWidth = static_cast<int32_t>(modMainStart::RoundHalfToEven(width));
  grid.targetHeight = static_cast<int32_t>(modMainStart::RoundHalfToEven(height));
  grid.columns = static_cast<int32_t>(modMainStart::RoundHalfToEven(static_cast<double>(grid.targetWidth) / cellWidth));
  grid.rows = static_cast<int32_t>(modMainStart::RoundHalfToEven(static_cast<double>(grid.targetHeight) / cellHeight));
  // Rounding can reach zero: 4 pixels over an 8-pixel cell is 0.5, which goes to 0 columns.
  if (grid.columns <= 0 || grid.rows <= 0) return std::nullopt;
  return grid;
}

AsciiArt BuildAsciiArt(const AsciiCells& cells, const AsciiLook& look, const std::string& colourTable,
                       std::span<const std::string> colourSwitches) {
  const Characters& characters = CharactersOf();
  const bool colourMode = look.ColourMode();
  AsciiArt art;
  // RTF's \fs counts half points, so 6 points are written as \fs12.
  art.rtf = std::string(kRtfHeader) + (colourMode ? colourTable : kRtfBlackOnly) + "\r\n" + kRtfStart +
            std::to_string(2 * look.fontSize) + "\r\n";
  const size_t needed = static_cast<size_t>(cells.columns) * static_cast<size_t>(cells.rows);
  if (cells.columns <= 0 || cells.rows <= 0 || cells.codes.size() < needed || cells.colours.size() < needed ||
      cells.indexes.size() < needed) {
    // The closing brace leaves a complete RTF document, with no runs and no text.
    art.rtf += "}";
    return art;
  }
  for (int32_t row = 0; row < cells.rows; ++row) {
    AsciiRun run;
    std::string runRtf;
    bool open = false;
    // Hands the open run to all three outputs together. The text is appended before the move takes
    // it away, and the run is then reset for reuse.
    auto endRun = [&] {
      if (!open) return;
      art.text += run.text;
      art.rtf += runRtf;
      art.runs.push_back(std::move(run));
      run = AsciiRun{};
      runRtf.clear();
      open = false;
    };
    for (int32_t column = 0; column < cells.columns; ++column) {
      const size_t cell = static_cast<size_t>(row) * cells.columns + column;
      const int code = CodeAt(cells, cell);
      const uint32_t rgb = look.blackBackground ? kAsciiGreen : RgbOf(cells.colours[cell]);
      // A red A, a blue blank and a red B stay one run. A blank that opens a run does set its
      // colour, so a following character of another colour starts a new one.
      if (open && rgb != run.rgb && code != ' ') endRun();
      if (!open) {
        open = true;
        run.column = column;
        run.row = row;
        run.rgb = rgb;
        const int32_t index = cells.indexes[cell];
        // An index without a prepared switch, negative ones included, gets its switch built here
        // instead of being read outside the span.
        if (!colourMode)
          runRtf = " ";
        else if (index >= 0 && static_cast<size_t>(index) < colourSwitches.size())
          runRtf = colourSwitches[static_cast<size_t>(index)];
        else
          runRtf = RtfColourSwitch(index);
      }
      run.text += characters.utf8[code];
      runRtf += characters.rtf[code];
    }
    // Runs stop at the row's end, before the line ending is added, so none spans two rows.
    endRun();
    art.text += "\r\n";
    art.rtf += "\\par ";
  }
  art.rtf += "}";
  return art;
}

int AsciiFontStepOf(const std::string& storedSize) {
  constexpr int kFallbackStep = 1;
  const std::optional<double> size = modMainStart::NumberOf(storedSize);
  if (!size) return kFallbackStep;
  const double step = modMainStart::RoundHalfToEven((*size - 4) / 2);
  // Tested while still a double, because converting an out-of-range value to int is undefined. A
  // stored "12" gives step 4; "18" gives 7 and falls back to 1.
  if (step < 0 || step > kAsciiLastFontStep) return kFallbackStep;
  return static_cast<int>(step);
}

bool AsciiSettingsToApply(bool viewOn, bool activate, const std::string& look, const std::string& size,
                          const std::string& storedLook, const std::string& storedSize) {
  // A changed look or size does not count while the view is off and stays off.
  return (activate && (look != storedLook || size != storedSize)) || viewOn != activate;
}

}  // namespace imaging
