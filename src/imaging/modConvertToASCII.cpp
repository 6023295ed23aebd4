/*
 * Turns a page's picture into character art, as a new picture and as two texts. The usual entry
 * calibrates the library when needed and passes on to RenderASCII, which refuses a nested call and
 * turns exceptions into a false result. Render then measures a character cell, lays out the grid,
 * samples the page, lets the library choose a character and colour for each cell, and draws the
 * result. The palette and RTF strings filled by the calibration are shared state read while the
 * texts are built, so a direct call of RenderASCII needs a calibration before it.
 */
#include "imaging/modConvertToASCII.h"

#include <vector>

#include "core/modMainStart.h"
#include "imaging/ASCIIArtRules.h"
#include "platform/gdi/Blit.h"
#include "platform/gdi/Stretch.h"
#include "platform/gdi/Text.h"
#include "platform/libraries/GlyphorLibrary.h"
#include "platform/toolkit/EventLoop.h"
#include "platform/toolkit/PictureBox.h"
#include "platform/toolkit/Screen.h"

namespace modConvertToASCII {

bool ASCIICalibrated = false;
std::array<int32_t, 13> ASCIIPalette{};
std::array<std::string, 13> ASCIIRtfColourSwitches;
std::string ASCIIRtfColourTable;

namespace {

// The library's conversion parameters.
constexpr double kGreyFloor = 150;
constexpr double kGreyFloorOnBlack = 200;
// Serves as both the low and the high fraction, so a change here moves both.
constexpr double kLevelsFraction = 0.25;
constexpr double kMaxGain = 1.3;
constexpr double kContrast = 1.5;
constexpr int32_t kLevelOffset = 90;

// The sampling surface is shared, and the library's state too: while a conversion lets events run,
// a handler reached then must not start another.
bool converting = false;

// Holds the flag for one scope, so that every way out of a conversion, an exception included,
// clears it. Copying is barred because a copy's destructor would clear the flag while the
// conversion still runs.
class ConversionUnderWay {
 public:
  ConversionUnderWay() { converting = true; }
  ~ConversionUnderWay() { converting = false; }
  ConversionUnderWay(const ConversionUnderWay&) = delete;
  ConversionUnderWay& operator=(const ConversionUnderWay&) = delete;
};

int32_t Rounded(double pixels) {
  return static_cast<int32_t>(modMainStart::RoundHalfToEven(pixels));
}

// The primary screen in pixels (the monitors list it first).
void ScreenSize(int32_t& width, int32_t& height) {
  const std::vector<tk::MonitorInfo> monitors = tk::Screen::Monitors();
  if (!monitors.empty()) {
    width = monitors.front().width;
    height = monitors.front().height;
    return;
  }
  // With no monitor listed, the size comes from twips: 28800 twips at 15 to the pixel make 1920
  // pixels.
  width = Rounded(tk::Screen::Width() / tk::Screen::TwipsPerPixelX());
  height = Rounded(tk::Screen::Height() / tk::Screen::TwipsPerPixelY());
}

// What the library chose for each cell.
struct Choice {
  std::vector<int32_t> colours, indexes, codes;
};

bool Choose(const tk::Bitmap32& sampled, const imaging::AsciiGrid& grid, const imaging::AsciiLook& look,
            Choice& choice) {
  // The buffer below is sized by the surface but described to the library by the grid, so the two
  // must agree. Events have run since the surface was sized, and a handler may have changed it.
  if (sampled.Width() != grid.SamplingWidth() || sampled.Height() != grid.SamplingHeight()) return false;
  std::vector<int32_t> pixels(sampled.PixelCount());
  gdi::GetBitmapBits(sampled, static_cast<int64_t>(pixels.size() * sizeof(int32_t)), pixels.data());
  // Clears the top byte, leaving the library only the three colour channels.
  for (int32_t& pixel : pixels) pixel &= 0x00FFFFFF;
  const size_t cells = static_cast<size_t>(grid.columns) * static_cast<size_t>(grid.rows);
  // The library writes through raw pointers to these three arrays, so each gets one entry per cell
  // first and must not be resized until Convert returns.
  choice.colours.assign(cells, 0);
  choice.indexes.assign(cells, 0);
  choice.codes.assign(cells, 0);
  glyphor_convert_params params{};
  params.l_guard = GLYPHOR_GUARD;
  params.l_width = grid.SamplingWidth();
  params.l_height = grid.SamplingHeight();
  params.pl_pixels = pixels.data();
  params.d_grey_floor = look.blackBackground ? kGreyFloorOnBlack : kGreyFloor;
  params.d_low_fraction = kLevelsFraction;
  params.d_high_fraction = kLevelsFraction;
  params.d_max_gain = kMaxGain;
  params.d_contrast = kContrast;
  params.l_use_colours = look.ColourMode() ? 1 : 0;
  params.l_columns = grid.columns;
  params.l_rows = grid.rows;
  params.pl_out_colors = choice.colours.data();
  params.pl_out_color_index = choice.indexes.data();
  params.pl_out_chars = choice.codes.data();
  return platform::Glyphor().Convert(params) == 1;
}

// The runs drawn on a canvas of whole cells; nothing when it cannot be made or drawn on.
bool Draw(const imaging::AsciiArt& art, const tk::FontSpec& font, int32_t cellWidth, int32_t cellHeight,
          const imaging::AsciiGrid& grid, bool blackBackground, tk::Bitmap32& canvas) {
  // Multiplied in 64 bits and checked against the largest surface side before being narrowed to
  // int.
  const int64_t width = int64_t{cellWidth} * grid.columns;
  const int64_t height = int64_t{cellHeight} * grid.rows;
  if (width > tk::kMaxSurfaceSide || height > tk::kMaxSurfaceSide) return false;
  if (!canvas.Allocate(static_cast<int>(width), static_cast<int>(height), blackBackground ? 0x000000 : 0xFFFFFF))
    return false;
  // Runs are placed by cell: with cells of 8 x 16 pixels, a run at column 10, row 3 starts at (80,
  // 48).
  std::vector<gdi::PolyText> lines;
  lines.reserve(art.runs.size());
  for (const imaging::AsciiRun& run : art.runs)
    lines.push_back({run.column * cellWidth, run.row * cellHeight, run.text, run.rgb});
  return gdi::PolyTextOut(canvas, lines, font, cellWidth);
}

bool Render(tk::PictureBox& source, const std::string& fontName, int32_t fontSize, const imaging::AsciiLook& look,
            tk::PictureBox& sampling, tk::PictureBox& destination, std::string& rtfText, std::string& plainText) {
  if (fontSize <= 0) return false;
  // Set before measuring, as TextWidth and TextHeight answer in the box's scale units and for its
  // current font.
  destination.SetScaleMode(tk::vbPixels);
  tk::FontSpec font;
  font.Name = fontName;
  font.Size = fontSize;
  destination.SetFont(font);
  const int32_t cellWidth = Rounded(destination.TextWidth("A"));
  const int32_t cellHeight = Rounded(destination.TextHeight("A"));

  const tk::PictureRef page = source.Picture();
  if (!page) return false;
  int32_t screenWidth = 0, screenHeight = 0;
  ScreenSize(screenWidth, screenHeight);
  const std::optional<imaging::AsciiGrid> grid =
      imaging::AsciiGridFor(page->Width(), page->Height(), screenWidth, screenHeight, cellWidth, cellHeight);
  if (!grid) return false;

  sampling.SetScaleMode(tk::vbPixels);
  // The box is sized in twips, the grid in pixels: 200 columns sampled 3 pixels wide are 600
  // pixels, or 9000 twips at 15 to the pixel.
  sampling.SetWidth(grid->SamplingWidth() * tk::TwipsPerPixelX());
  sampling.SetHeight(grid->SamplingHeight() * tk::TwipsPerPixelY());
  StretchToSampleSize(source, sampling);
  tk::DoEvents();

  Choice choice;
  if (!Choose(sampling.Image(), *grid, look, choice)) return false;
  const imaging::AsciiArt art =
      imaging::BuildAsciiArt({grid->columns, grid->rows, choice.codes, choice.colours, choice.indexes}, look,
                             ASCIIRtfColourTable, ASCIIRtfColourSwitches);
  tk::Bitmap32 canvas;
  if (!Draw(art, font, cellWidth, cellHeight, *grid, look.blackBackground, canvas)) return false;

  // No step from here on returns false, so a failure reported above leaves the old picture and the
  // texts in place. The source has been sampled by now, which lets source and destination be the
  // same box.
  destination.SetPicture(nullptr);
  destination.SetWidth(canvas.Width() * tk::TwipsPerPixelX());
  destination.SetHeight(canvas.Height() * tk::TwipsPerPixelY());
  destination.SetPicture(tk::MakePicture(canvas));
  destination.Refresh();
  rtfText = art.rtf;
  plainText = art.text;
  return true;
}

}  // namespace

bool TestASCIILibrary() {
  return platform::Glyphor().TestLibrary() == 1;
}

bool CalibrateASCIIColours() {
  // The palette comes first, because the colour table is made from it and the calibration call
  // passes it to the library.
  ASCIIPalette = imaging::kAsciiPalette;
  ASCIIRtfColourTable = imaging::RtfColourTable(ASCIIPalette);
  for (int i = 0; i < static_cast<int>(ASCIIRtfColourSwitches.size()); ++i)
    ASCIIRtfColourSwitches[i] = imaging::RtfColourSwitch(i);
  // Finer grey levels in the middle rows of a cell, where most of a glyph's ink lies.
  int32_t levels[GLYPHOR_SUBCELLS];
  int32_t offsets[GLYPHOR_SUBCELLS];
  for (int k = 0; k < GLYPHOR_SUBCELLS; ++k) {
    levels[k] = k >= 4 && k <= 11 ? 4 : 3;
    offsets[k] = kLevelOffset;
  }
  return platform::Glyphor().CalibrateDefaultChars(levels, offsets, static_cast<int32_t>(ASCIIPalette.size()),
                                                   ASCIIPalette.data(), 1) == 1;
}

bool ConvertPictureToASCII(bool colours, bool blackBackground, int32_t fontSize, tk::PictureBox& source,
                           tk::PictureBox& destination, tk::PictureBox& sampling, std::string& rtfText,
                           std::string& plainText) {
  // Emptied before any step can fail, so a false result does not leave the previous page's texts
  // behind.
  rtfText.clear();
  plainText.clear();
  if (!ASCIICalibrated) {
    // A failure is tried again by the next page.
    if (!CalibrateASCIIColours()) return false;
    ASCIICalibrated = true;
  }
  return RenderASCII(source, "courier new", fontSize, colours, blackBackground, sampling, destination, rtfText,
                     plainText);
}

bool RenderASCII(tk::PictureBox& source, const std::string& fontName, int32_t fontSize, bool colours,
                 bool blackBackground, tk::PictureBox& sampling, tk::PictureBox& destination, std::string& rtfText,
                 std::string& plainText) {
  // Tested before the guard is made: a guard made by a refused call would, on leaving, clear the
  // flag of the conversion still running.
  if (converting) return false;
  const ConversionUnderWay underWay;
  try {
    return Render(source, fontName, fontSize, {colours, blackBackground, fontSize}, sampling, destination, rtfText,
                  plainText);
  } catch (...) {
    return false;
  }
}

void StretchToSampleSize(tk::PictureBox& source, tk::PictureBox& sampling) {
  // Cleared before the source's picture is fetched, so the two boxes must be different ones.
  sampling.SetPicture(nullptr);
  const tk::PictureRef page = source.Picture();
  tk::Bitmap32& image = sampling.Image();
  // With no page or an empty image nothing is drawn. The stretch fills the whole image without
  // keeping proportions; the caller's sizing decides the shape.
  if (page && !image.Empty())
    gdi::StretchBlt(image, 0, 0, image.Width(), image.Height(), *page, 0, 0, page->Width(), page->Height(),
                    gdi::HALFTONE);
  sampling.Refresh();
}

void UnloadASCIILibrary() {
  platform::Glyphor().Unload();
  // A flag left true would let the next conversion skip the calibration that the unloaded library
  // needs again.
  ASCIICalibrated = false;
}

}  // namespace modConvertToASCII
