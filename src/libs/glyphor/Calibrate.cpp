/*
 * Turns a request into a ready calibration, or into null. The request is validated first, as the
 * builders size and index their tables from its counts without checking them again. The levels
 * come before the character cache, whose size follows from their strides. The palette is split
 * into channels and greys once, so a conversion never has to do it.
 */
#include "libs/glyphor/Calibrate.h"

#include <new>
#include <utility>

#include "libs/pixelrules/PixelRules.h"

namespace glyphor {
namespace {

constexpr int32_t kWhite = 255;

// A null array is accepted only together with a count of 0.
bool ColoursFit(int32_t count, const int32_t* colours) {
  return count >= 0 && count <= GLYPHOR_MAX_COLOURS && (count == 0 || colours != nullptr);
}

// The character cache holds one entry per combination of levels; false when that product is
// above the limit (checked step by step, so it never overflows).
bool CharCacheFits(const int32_t* numDiv) {
  int64_t product = 1;
  for (int32_t k = 0; k < kSubCells; ++k) {
    product *= numDiv[k];
    if (product > GLYPHOR_MAX_CHAR_CACHE) return false;
  }
  return true;
}

void BuildLevels(const CalibrationRequest& request, LevelTables& levels) {
  for (int32_t k = 0; k < kSubCells; ++k) {
    levels._pl_num_div[k] = request.numDiv[k];
    BuildSubCellLevels(request.numDiv[k], request.offsetDiv[k], levels._ppc_div_value[k], levels._ppc_div_index[k]);
  }
  // The last sub-cell varies fastest. With 2 levels in each of the 15 sub-cells the strides run
  // from 16384 down to 1, so every combination of levels has its own index.
  levels._pl_div_stride[kSubCells - 1] = 1;
  for (int32_t k = kSubCells - 2; k >= 0; --k) {
    levels._pl_div_stride[k] = levels._pl_div_stride[k + 1] * levels._pl_num_div[k + 1];
  }
}

void BuildGlyphs(int32_t count, GlyphTables& glyphs) {
  glyphs._l_refchars_num = count;
  GreyMap blank;
  blank.fill(kWhite);
  glyphs._ppc_refchars_xgrey.assign(static_cast<size_t>(count), blank);
  glyphs._pc_refchars.assign(static_cast<size_t>(count), 0);
}

void BuildPalette(const CalibrationRequest& request, PaletteTables& palette) {
  const auto count = static_cast<size_t>(request.refColorNum);
  palette._l_ref_color_num = request.refColorNum;
  palette._pl_ref_colors.assign(request.refColors, request.refColors + count);
  palette._pl_ref_red.resize(count);
  palette._pl_ref_green.resize(count);
  palette._pl_ref_blue.resize(count);
  palette._pc_ref_grey.resize(count);
  for (size_t i = 0; i < count; ++i) {
    pixelrules::Rgb c = pixelrules::SplitColour(request.refColors[i]);
    // A Windows colour reference keeps red in the low byte.
    if (request.invertedColours != 0) std::swap(c.r, c.b);
    palette._pl_ref_red[i] = c.r;
    palette._pl_ref_green[i] = c.g;
    palette._pl_ref_blue[i] = c.b;
    palette._pc_ref_grey[i] = static_cast<uint8_t>(pixelrules::TruncatedGrey(c));
  }
}

// The first stride times the first count is the product of all the counts, which IsValid has
// already limited.
size_t CharCacheSize(const LevelTables& levels) {
  return static_cast<size_t>(levels._pl_div_stride[0]) * static_cast<size_t>(levels._pl_num_div[0]);
}

}  // namespace

bool IsValid(const CalibrationRequest& request) {
  if (request.numDiv == nullptr || request.offsetDiv == nullptr) return false;
  for (int32_t k = 0; k < kSubCells; ++k) {
    if (request.numDiv[k] < 1 || request.numDiv[k] > GLYPHOR_MAX_LEVELS) return false;
    if (request.offsetDiv[k] < 0 || request.offsetDiv[k] > GLYPHOR_MAX_OFFSET) return false;
  }
  return request.refcharsNum >= 0 && request.refcharsNum <= GLYPHOR_MAX_GLYPHS &&
         ColoursFit(request.refColorNum, request.refColors) && CharCacheFits(request.numDiv);
}

void BuildSubCellLevels(int32_t n, int32_t o, std::vector<uint8_t>& values, std::array<uint8_t, kGreys>& index) {
  // With n = 4 and o = 55 the step is 50: the values are 80, 130, 180 and then 255 in place of
  // 230. Greys up to 55 get level 0, and grey 110 gets trunc(55 x 0.02) = 1.
  const double step = (255.0 - o) / n;
  values.resize(static_cast<size_t>(n));
  for (int32_t j = 0; j < n; ++j) values[static_cast<size_t>(j)] = static_cast<uint8_t>((j + 0.5) * step + o);
  // The top level stands for pure paper, not for the middle of its range.
  values[static_cast<size_t>(n - 1)] = kWhite;

  const double scale = n / (255.0 - o);
  for (int32_t g = 0; g < kGreys; ++g) {
    int32_t level = 0;
    if (g > o) level = static_cast<int32_t>((g - o) * scale);
    // Grey 255 scales to n itself, one past the last level.
    if (level >= n) level = n - 1;
    index[static_cast<size_t>(g)] = static_cast<uint8_t>(level);
  }
}

std::unique_ptr<Calibration> BuildCalibration(const CalibrationRequest& request) {
  if (!IsValid(request)) return nullptr;
  try {
    auto calibration = std::make_unique<Calibration>();
    BuildLevels(request, calibration->levels);
    BuildGlyphs(request.refcharsNum, calibration->glyphs);
    calibration->_pc_char_cache = CharCache(CharCacheSize(calibration->levels));
    // A failed mapping throws nothing and shows only as an empty cache, so the catch below does
    // not cover it.
    if (calibration->_pc_char_cache.IsEmpty() || calibration->_pc_colour_cache.IsEmpty()) return nullptr;
    BuildPalette(request, calibration->palette);
    return calibration;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

}  // namespace glyphor
