// glyphor-ascii [--colour|--green] PICTURE COLUMNS ROWS: one picture through the program's whole
// ASCII-art path (decode, halftone stretch to the sampling size, the program's calibration and
// conversion parameters) printed as UTF-8 text, to compare with other ASCII-art tools.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/TextEncoding.h"
#include "platform/gdi/Pictures.h"
#include "platform/gdi/Stretch.h"
#include "platform/libraries/GlyphorLibrary.h"

namespace {

// Only two conversion parameters depend on the mode: kGreenOnBlack raises the grey floor and
// kColour switches on the use of colours. The printed text carries no colour codes in any mode.
enum class Mode { kBlackOnWhite, kColour, kGreenOnBlack };

struct Arguments {
  Mode mode = Mode::kBlackOnWhite;
  std::string picture;
  int32_t columns = 0;
  int32_t rows = 0;
};

// An option counts only as the first argument, and exactly three arguments must follow it. With
// "--green a.png 80 40", argc is 5 and at is 2, so 3 remain; a misspelt option leaves 4 and is
// refused.
bool Parse(int argc, char** argv, Arguments& args) {
  int at = 1;
  if (at < argc && std::string(argv[at]) == "--colour")
    args.mode = Mode::kColour, ++at;
  else if (at < argc && std::string(argv[at]) == "--green")
    args.mode = Mode::kGreenOnBlack, ++at;
  if (argc - at != 3) return false;
  args.picture = argv[at];
  args.columns = std::atoi(argv[at + 1]);
  args.rows = std::atoi(argv[at + 2]);
  // atoi gives 0 for text that is no number, so the lower bound refuses that too. The upper bound
  // keeps the int32_t products in range: at 10000 by 10000 the sampling is 30000 by 50000 and the
  // cell index stays below 100 million.
  return args.columns > 0 && args.rows > 0 && args.columns <= 10000 && args.rows <= 10000;
}

// The program's calibration: 3 levels in the outer rows, 4 in the middle, offsets 90, and the
// 13-colour palette as Windows colour references.
bool Calibrate(platform::GlyphorLibrary& glyphor) {
  int32_t numDiv[GLYPHOR_SUBCELLS];
  int32_t offsetDiv[GLYPHOR_SUBCELLS];
  for (int32_t k = 0; k < GLYPHOR_SUBCELLS; ++k) {
    numDiv[k] = (k >= 4 && k <= 11) ? 4 : 3;
    offsetDiv[k] = 90;
  }
  const int32_t rgb[13][3] = {{0, 0, 0},     {255, 255, 0}, {255, 0, 255}, {0, 255, 255}, {0, 0, 255},
                              {0, 255, 0},   {255, 0, 0},   {255, 128, 0}, {255, 0, 128}, {0, 255, 128},
                              {0, 128, 255}, {128, 255, 0}, {128, 0, 255}};
  int32_t palette[13];
  // Red goes in the low byte and blue in the third: {255, 128, 0} becomes 0x0080FF.
  for (int i = 0; i < 13; ++i) palette[i] = (rgb[i][2] << 16) | (rgb[i][1] << 8) | rgb[i][0];
  return glyphor.CalibrateDefaultChars(numDiv, offsetDiv, 13, palette, 1) == 1;
}

// Turns the cell codes, stored row after row, into lines. Each code is one Windows-1252 byte and 0
// stands for an empty cell, printed as a space. The line buffer can be reused because each row
// overwrites all its columns.
std::string Text(const std::vector<int32_t>& chars, int32_t columns, int32_t rows) {
  std::string text;
  std::string line(static_cast<size_t>(columns), ' ');
  for (int32_t r = 0; r < rows; ++r) {
    for (int32_t c = 0; c < columns; ++c) {
      const int32_t code = chars[static_cast<size_t>(r * columns + c)];
      line[static_cast<size_t>(c)] = code == 0 ? ' ' : static_cast<char>(code);
    }
    text += platform::Cp1252ToUtf8(line);
    text += '\n';
  }
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  Arguments args;
  if (!Parse(argc, argv, args)) {
    std::fprintf(stderr, "usage: glyphor-ascii [--colour|--green] PICTURE COLUMNS ROWS\n");
    return 2;
  }
  const gdi::PictureRef picture = gdi::LoadPicture(args.picture);
  if (picture == nullptr || picture->Empty()) {
    std::fprintf(stderr, "%s: not a picture that can be read\n", args.picture.c_str());
    return 1;
  }
  // Each character cell is sampled as 3 by 5 pixels, so 80 columns by 40 rows need 240 by 200.
  const int32_t width = args.columns * 3;
  const int32_t height = args.rows * 5;
  gdi::Bitmap32 sampling;
  // The whole picture is stretched over the whole grid without keeping its proportions, so the
  // caller must choose columns and rows that suit the picture and the font.
  if (!sampling.AllocateForOverwrite(width, height) ||
      !gdi::StretchBlt(sampling, 0, 0, width, height, *picture, 0, 0, picture->Width(), picture->Height(),
                       gdi::HALFTONE)) {
    std::fprintf(stderr, "cannot sample the picture at %d x %d\n", width, height);
    return 1;
  }
  std::vector<int32_t> pixels(sampling.PixelCount());
  const uint32_t* source = sampling.Data();
  // Clears the top byte, leaving 24 colour bits and a value that is never negative as int32_t.
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<int32_t>(source[i] & 0x00FFFFFFu);

  platform::GlyphorLibrary& glyphor = platform::Glyphor();
  // The calibration must succeed before Convert is called.
  if (!Calibrate(glyphor)) {
    std::fprintf(stderr, "cannot load or calibrate %s: %s\n", platform::GlyphorLibrary::kFileName,
                 glyphor.Problem().c_str());
    return 1;
  }
  const size_t cells = static_cast<size_t>(args.columns) * static_cast<size_t>(args.rows);
  std::vector<int32_t> colours(cells), indexes(cells), chars(cells);
  glyphor_convert_params p{};
  p.l_guard = GLYPHOR_GUARD;
  p.l_width = width;
  p.l_height = height;
  // The structure holds bare pointers into the vectors, which must stay alive and keep their size
  // until Convert returns.
  p.pl_pixels = pixels.data();
  p.d_grey_floor = args.mode == Mode::kGreenOnBlack ? 200 : 150;
  p.d_low_fraction = 0.25;
  p.d_high_fraction = 0.25;
  p.d_max_gain = 1.3;
  p.d_contrast = 1.5;
  p.l_use_colours = args.mode == Mode::kColour ? 1 : 0;
  p.l_columns = args.columns;
  p.l_rows = args.rows;
  // The three outputs have one element per cell; only the characters are printed afterwards.
  p.pl_out_colors = colours.data();
  p.pl_out_color_index = indexes.data();
  p.pl_out_chars = chars.data();
  if (glyphor.Convert(p) != 1) {
    std::fprintf(stderr, "the conversion failed\n");
    return 1;
  }
  const std::string text = Text(chars, args.columns, args.rows);
  std::fwrite(text.data(), 1, text.size(), stdout);
  return 0;
}
