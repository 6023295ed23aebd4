#pragma once

#include <array>
#include <cstdint>

#include "libs/glyphor/State.h"
#include "libs/glyphor/glyphor.h"
#include "libs/pixelrules/PixelRules.h"

// One conversion and the searches it shares with the cache tools. Nothing here takes the lock:
// callers run it inside State::Update.
namespace glyphor {

// How a cell's greys are judged against its ink: v = trunc((g - j) x c), clamped to 0 to 255.
// A blank cell (white or almost white ink) has no character.
struct Brightness {
  double c = 1.0;
  int32_t j = 0;
  bool blank = false;
};

Brightness BrightnessFor(double greyFloor, int32_t inkGrey);
int32_t NormalisedGrey(const Brightness& brightness, int32_t grey);

// The palette index nearest to the colour by the conversion's weighted distance; ties go to the
// lowest index. The palette must not be empty.
int32_t NearestPaletteColour(const PaletteTables& palette, const pixelrules::Rgb& colour);

// The glyph nearest to 15 sub-cell greys; ties go to the lowest index. There must be a glyph.
using SubCellGreys = std::array<int32_t, kSubCells>;
int32_t NearestGlyph(const GlyphTables& glyphs, const SubCellGreys& greys);

// The glyphs a search visits: the low 8 bits of the count.
int32_t SearchedGlyphs(const GlyphTables& glyphs);

// What every channel value becomes after auto-levels and contrast, for the whole picture.
using ChannelMap = std::array<uint8_t, pixelrules::kChannelMax + 1>;
struct ChannelMaps {
  ChannelMap r, g, b;
};
ChannelMaps ChannelMapsFor(const glyphor_convert_params& params);

// False, with nothing written, for every refusal glyphor_Convert documents.
bool Convert(Calibration* calibration, const glyphor_convert_params& params);

}  // namespace glyphor
