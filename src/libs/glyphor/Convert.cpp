/*
 * Converts a picture into one character and one colour per cell of 3 x 5 pixels. Each pixel passes
 * through the channel maps; the cell's mean colour then selects a palette entry, and that entry's
 * grey sets the brightness scale by which the character is chosen. Both searches go through the
 * calibration's caches, so a colour or a combination of levels is searched once and looked up
 * afterwards. That makes a conversion change the calibration, even though its tables are only
 * read.
 */
#include "libs/glyphor/Convert.h"

#include <cmath>
#include <cstddef>

namespace glyphor {

namespace {

using pixelrules::Rgb;

constexpr int32_t kCellWidth = 3;
constexpr int32_t kCellHeight = 5;
constexpr int32_t kWhite = 255;
constexpr int32_t kBlankFrom = 254;       // a J this high leaves no grey to draw with
constexpr int32_t kNonWhiteBelow = 240;   // a pixel counts towards the cell's colour below this
constexpr int32_t kNearGreyBelow = 15;    // |R - B| + |R - G| below this is treated as black
constexpr double kAutoLevelsFrom = 1e-9;  // fractions and contrast at or below this switch it off

ChannelMap IdentityMap() {
  ChannelMap map{};
  for (size_t x = 0; x < map.size(); ++x) map[x] = static_cast<uint8_t>(x);
  return map;
}

int32_t ClampChannel(int32_t v) {
  return std::clamp(v, 0, pixelrules::kChannelMax);
}

// The mapping of one value depends on that value alone, so a table replaces the per-pixel work.
ChannelMap LevelsMap(const pixelrules::AutoLevels& levels, double mean, double contrast) {
  // The mean takes the same gain as the values, so contrast spreads them around the place where
  // the mean lands. With unit gains, a mean of 100 and a contrast of 2, the value 90 becomes (90 -
  // 100) x 2 + 100 = 80.
  const double mid = levels.mid;
  const double meanGain = mean < mid ? levels.gainBelow : levels.gainAbove;
  const double mappedMean = std::clamp((mean - mid) * meanGain + mid, 0.0, static_cast<double>(kWhite));
  ChannelMap map{};
  for (int32_t x = 0; x <= pixelrules::kChannelMax; ++x) {
    const double gain = x < levels.mid ? levels.gainBelow : levels.gainAbove;
    const double y = (x - mid) * gain + mid;
    const double z = (y - mappedMean) * contrast + mappedMean;
    map[static_cast<size_t>(x)] = static_cast<uint8_t>(ClampChannel(pixelrules::TruncateToInt32(z)));
  }
  return map;
}

struct ChannelStats {
  pixelrules::Histogram histogram{};
  int64_t sum = 0;
};

ChannelMaps AutoLevelsMaps(const glyphor_convert_params& p) {
  // Widened before multiplying, so a large picture cannot overflow the count.
  const int64_t count = static_cast<int64_t>(p.l_width) * p.l_height;
  std::array<ChannelStats, 3> stats{};
  for (int64_t i = 0; i < count; ++i) {
    const Rgb c = pixelrules::SplitColour(p.pl_pixels[i]);
    ++stats[0].histogram[static_cast<size_t>(c.r)];
    ++stats[1].histogram[static_cast<size_t>(c.g)];
    ++stats[2].histogram[static_cast<size_t>(c.b)];
  }
  std::array<pixelrules::AutoLevels, 3> levels{};
  bool unchanged = true;
  for (size_t ch = 0; ch < 3; ++ch) {
    for (int32_t v = 0; v <= pixelrules::kChannelMax; ++v)
      stats[ch].sum += v * stats[ch].histogram[static_cast<size_t>(v)];
    levels[ch] =
        pixelrules::ComputeAutoLevels(p.d_low_fraction, p.d_high_fraction, p.d_max_gain, count, stats[ch].histogram);
    // One channel with another gain is enough to send all three through LevelsMap, contrast
    // included.
    unchanged = unchanged && levels[ch].gainBelow == 1.0 && levels[ch].gainAbove == 1.0;
  }
  // Unit gains leave the channels alone: no contrast either.
  if (unchanged) return {IdentityMap(), IdentityMap(), IdentityMap()};
  std::array<ChannelMap, 3> maps{};
  for (size_t ch = 0; ch < 3; ++ch) {
    const double mean = static_cast<double>(stats[ch].sum) / static_cast<double>(count);
    maps[ch] = LevelsMap(levels[ch], mean, p.d_contrast);
  }
  return {maps[0], maps[1], maps[2]};
}

bool SizesFit(const glyphor_convert_params& p) {
  if (p.l_width % kCellWidth != 0 || p.l_height % kCellHeight != 0) return false;
  if (p.l_columns != p.l_width / kCellWidth || p.l_rows != p.l_height / kCellHeight) return false;
  // Zero and negative multiples of the cell size pass the tests above and are refused here.
  return p.l_columns > 0 && p.l_rows > 0;
}

bool ArgumentsValid(const glyphor_convert_params& p) {
  if (p.l_guard != GLYPHOR_GUARD || !SizesFit(p)) return false;
  if (p.pl_pixels == nullptr || p.pl_out_colors == nullptr || p.pl_out_color_index == nullptr ||
      p.pl_out_chars == nullptr) {
    return false;
  }
  for (double d : {p.d_grey_floor, p.d_low_fraction, p.d_high_fraction, p.d_max_gain, p.d_contrast}) {
    if (!std::isfinite(d)) return false;
  }
  // A floor below 255 keeps the factor c in BrightnessFor above 0, which that function divides by.
  return p.d_grey_floor >= 0.0 && p.d_grey_floor < kWhite;
}

using CellPixels = std::array<Rgb, kSubCells>;

// Integer mean of the pixels that are not white; black when every pixel is.
Rgb MeanOfNonWhite(const CellPixels& pixels) {
  int64_t r = 0, g = 0, b = 0, n = 0;
  for (const Rgb& c : pixels) {
    // One channel below 240 is enough: (250, 250, 100) counts, (245, 250, 255) does not.
    if (c.r < kNonWhiteBelow || c.g < kNonWhiteBelow || c.b < kNonWhiteBelow) {
      r += c.r;
      g += c.g;
      b += c.b;
      ++n;
    }
  }
  // The sums are 0 as well, so the result is black without a division by zero.
  if (n == 0) n = 1;
  return {static_cast<int32_t>(r / n), static_cast<int32_t>(g / n), static_cast<int32_t>(b / n)};
}

int32_t CellColour(Calibration& calibration, const CellPixels& pixels) {
  Rgb mean = MeanOfNonWhite(pixels);
  // A mean of (100, 95, 104) gives 4 + 5 = 9 and turns black. Near-grey cells of any lightness
  // therefore share the cache entry of key 0.
  if (std::abs(mean.r - mean.b) + std::abs(mean.r - mean.g) < kNearGreyBelow) mean = {};
  const uint32_t key =
      (static_cast<uint32_t>(mean.r) << 16) | (static_cast<uint32_t>(mean.g) << 8) | static_cast<uint32_t>(mean.b);
  const uint8_t cached = calibration._pc_colour_cache.PaletteIndex(key);
  if (cached != kColourNotComputed) return cached;
  const int32_t index = NearestPaletteColour(calibration.palette, mean);
  calibration._pc_colour_cache.Store(key, index);
  return index;
}

// The character depends on the ink only through the normalised greys, so one cache serves all the
// inks. A blank cell answers 0 before the cache is touched.
int32_t CellCode(Calibration& calibration, const CellPixels& pixels, const Brightness& brightness) {
  if (brightness.blank) return 0;
  const LevelTables& levels = calibration.levels;
  size_t entry = 0;
  SubCellGreys greys{};
  for (size_t k = 0; k < static_cast<size_t>(kSubCells); ++k) {
    const int32_t v = NormalisedGrey(brightness, pixelrules::TruncatedGrey(pixels[k]));
    const uint8_t level = levels._ppc_div_index[k][static_cast<size_t>(v)];
    entry += static_cast<size_t>(levels._pl_div_stride[k]) * level;
    // The search gets the level's representative grey, not the pixel's own. The glyph then follows
    // from the entry alone; with the exact greys, the cached answer would depend on which cell
    // came first.
    greys[k] = levels._ppc_div_value[k][level];
  }
  CharCache& cache = calibration._pc_char_cache;
  if (!cache.IsComputed(entry)) cache.Store(entry, NearestGlyph(calibration.glyphs, greys));
  return cache.Code(entry, calibration.glyphs._pc_refchars);
}

CellPixels ReadCell(const glyphor_convert_params& p, const ChannelMaps& maps, int32_t row, int32_t column) {
  CellPixels pixels{};
  for (int32_t i = 0; i < kCellHeight; ++i) {
    const int32_t* line = p.pl_pixels + static_cast<size_t>(row * kCellHeight + i) * static_cast<size_t>(p.l_width);
    for (int32_t j = 0; j < kCellWidth; ++j) {
      const Rgb c = pixelrules::SplitColour(line[column * kCellWidth + j]);
      // Sub-cells are numbered row by row, so row 1, column 2 is number 5. The level tables and
      // the glyph maps are indexed by the same number.
      pixels[static_cast<size_t>(i * kCellWidth + j)] = {
          maps.r[static_cast<size_t>(c.r)], maps.g[static_cast<size_t>(c.g)], maps.b[static_cast<size_t>(c.b)]};
    }
  }
  return pixels;
}

}  // namespace

ChannelMaps ChannelMapsFor(const glyphor_convert_params& p) {
  if (p.d_low_fraction > kAutoLevelsFrom || p.d_high_fraction > kAutoLevelsFrom || p.d_contrast > kAutoLevelsFrom) {
    return AutoLevelsMaps(p);
  }
  return {IdentityMap(), IdentityMap(), IdentityMap()};
}

Brightness BrightnessFor(double greyFloor, int32_t inkGrey) {
  Brightness b;
  // White ink leaves no room between the ink and the paper.
  if (inkGrey >= kWhite) {
    b.j = kWhite;
    b.blank = true;
    return b;
  }
  // A floor of 51 with ink 0 gives c = 204 / 255 = 0.8 and j = 0 - trunc(63.75) = -63. Grey 0 then
  // becomes trunc(50.4) = 50 and grey 255 becomes trunc(254.4) = 254, so the darkest grey is
  // lifted to about the floor.
  b.c = (kWhite - greyFloor) / (kWhite - inkGrey);
  b.j = inkGrey - pixelrules::TruncateToInt32(greyFloor / b.c);
  b.blank = b.j >= kBlankFrom;
  return b;
}

int32_t NormalisedGrey(const Brightness& brightness, int32_t grey) {
  // Greys darker than j end at 0. The clamp also keeps the result a valid index into the 256
  // entries of _ppc_div_index.
  return ClampChannel(pixelrules::TruncateToInt32((grey - brightness.j) * brightness.c));
}

int32_t NearestPaletteColour(const PaletteTables& palette, const Rgb& colour) {
  int32_t best = 0;
  int64_t bestDistance = 0;
  for (int32_t i = 0; i < palette._l_ref_color_num; ++i) {
    const size_t n = static_cast<size_t>(i);
    const int32_t dr = palette._pl_ref_red[n] - colour.r;
    const int32_t dg = palette._pl_ref_green[n] - colour.g;
    const int32_t db = palette._pl_ref_blue[n] - colour.b;
    // The redder the pair, the more red weighs and the less blue does: both weights move between 2
    // and just under 3, while green stays at 4.
    const double rmean = (palette._pl_ref_red[n] + colour.r) * 0.5;
    // The fraction is dropped before comparing, so 100.2 and 100.9 tie and the lower index wins.
    const int64_t distance =
        pixelrules::TruncateToInt32(dr * dr * (rmean / 256 + 2) + dg * dg * 4.0 + db * db * ((255 - rmean) / 256 + 2));
    if (i == 0 || distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return best;
}

int32_t SearchedGlyphs(const GlyphTables& glyphs) {
  // At most 255 glyphs are searched, so a glyph index + 1 always fits the one byte of a cache
  // entry. A count of 300 searches 44 glyphs, and 256 searches none, which Convert refuses.
  return glyphs._l_refchars_num & 0xFF;
}

int32_t NearestGlyph(const GlyphTables& glyphs, const SubCellGreys& greys) {
  int32_t best = 0;
  int32_t bestDistance = 0;
  const int32_t count = SearchedGlyphs(glyphs);
  for (int32_t glyph = 0; glyph < count; ++glyph) {
    const GreyMap& map = glyphs._ppc_refchars_xgrey[static_cast<size_t>(glyph)];
    // At most 15 x 255 x 255 = 975375, well within 32 bits.
    int32_t distance = 0;
    for (size_t k = 0; k < static_cast<size_t>(kSubCells); ++k) {
      const int32_t d = map[k] - greys[k];
      distance += d * d;
    }
    if (glyph == 0 || distance < bestDistance) {
      best = glyph;
      bestDistance = distance;
    }
  }
  return best;
}

bool Convert(Calibration* calibration, const glyphor_convert_params& p) {
  // Every refusal is decided here, before the first output is written.
  if (!ArgumentsValid(p) || calibration == nullptr || SearchedGlyphs(calibration->glyphs) == 0) return false;
  const ChannelMaps maps = ChannelMapsFor(p);
  const PaletteTables& palette = calibration->palette;
  const bool colours = p.l_use_colours != 0 && palette._l_ref_color_num > 0;
  // Without colours, each cell is judged as if drawn in black ink.
  const Brightness inkless = BrightnessFor(p.d_grey_floor, 0);
  // Worked out once per palette entry, as the scale depends only on the floor and the ink's grey.
  std::array<Brightness, GLYPHOR_MAX_COLOURS> inks{};
  for (int32_t i = 0; colours && i < palette._l_ref_color_num; ++i) {
    inks[static_cast<size_t>(i)] = BrightnessFor(p.d_grey_floor, palette._pc_ref_grey[static_cast<size_t>(i)]);
  }
  for (int32_t row = 0; row < p.l_rows; ++row) {
    for (int32_t column = 0; column < p.l_columns; ++column) {
      const size_t cell = static_cast<size_t>(row) * static_cast<size_t>(p.l_columns) + static_cast<size_t>(column);
      const CellPixels pixels = ReadCell(p, maps, row, column);
      Brightness brightness = inkless;
      p.pl_out_colors[cell] = 0;
      p.pl_out_color_index[cell] = 0;
      if (colours) {
        const int32_t index = CellColour(*calibration, pixels);
        p.pl_out_colors[cell] = palette._pl_ref_colors[static_cast<size_t>(index)];
        p.pl_out_color_index[cell] = index;
        // The colour has to be settled before the character, which is matched against this ink.
        brightness = inks[static_cast<size_t>(index)];
      }
      p.pl_out_chars[cell] = CellCode(*calibration, pixels, brightness);
    }
  }
  return true;
}

}  // namespace glyphor
