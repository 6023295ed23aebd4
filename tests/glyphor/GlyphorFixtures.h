#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "glyphor/ProgramLevels.h"
#include "libs/glyphor/State.h"
#include "libs/glyphor/glyphor.h"

// A picture, its conversion record and sentinel-filled outputs, for the conversion and tool tests.
namespace glyphortest {

constexpr int32_t kSentinel = -7;

// Leaves the process's state empty for the suites that follow.
class UnloadsAfter : public ::testing::Test {
 protected:
  void TearDown() override { glyphor_Unload(); }
};

struct Picture {
  int32_t columns = 0;
  int32_t rows = 0;
  std::vector<int32_t> pixels;  // 3 columns x 5 rows of pixels per cell
};

inline int32_t Pack(int32_t r, int32_t g, int32_t b) {
  return (r << 16) | (g << 8) | b;
}

inline Picture FlatPicture(int32_t columns, int32_t rows, int32_t pixel) {
  return {columns, rows, std::vector<int32_t>(static_cast<size_t>(columns * 3 * rows * 5), pixel)};
}

struct Outputs {
  std::vector<int32_t> colours, indexes, chars;
  explicit Outputs(size_t cells) : colours(cells, kSentinel), indexes(cells, kSentinel), chars(cells, kSentinel) {}
  bool Untouched() const {
    for (const std::vector<int32_t>* v : {&colours, &indexes, &chars}) {
      for (int32_t x : *v) {
        if (x != kSentinel) return false;
      }
    }
    return true;
  }
};

// The program's parameters: floor 150 (200 on black), fractions 0.25, gain 1.3, contrast 1.5.
inline glyphor_convert_params ProgramParams(const Picture& picture, Outputs& out, bool colours, double floor = 150) {
  glyphor_convert_params p{};
  p.l_guard = GLYPHOR_GUARD;
  p.l_width = picture.columns * 3;
  p.l_height = picture.rows * 5;
  p.pl_pixels = picture.pixels.data();
  p.d_grey_floor = floor;
  p.d_low_fraction = 0.25;
  p.d_high_fraction = 0.25;
  p.d_max_gain = 1.3;
  p.d_contrast = 1.5;
  p.l_use_colours = colours ? 1 : 0;
  p.l_columns = picture.columns;
  p.l_rows = picture.rows;
  p.pl_out_colors = out.colours.data();
  p.pl_out_color_index = out.indexes.data();
  p.pl_out_chars = out.chars.data();
  return p;
}

// No auto-levels and no contrast: the pixels go into matching as they are.
inline glyphor_convert_params PlainParams(const Picture& picture, Outputs& out, bool colours, double floor = 150) {
  glyphor_convert_params p = ProgramParams(picture, out, colours, floor);
  p.d_low_fraction = 0;
  p.d_high_fraction = 0;
  p.d_contrast = 0;
  return p;
}

inline bool CalibrateProgram() {
  const Levels levels = ProgramLevels();
  const std::vector<int32_t> palette = ProgramPalette();
  return glyphor_CalibrateDefaultChars(levels.numDiv, levels.offsetDiv, static_cast<int32_t>(palette.size()),
                                       palette.data(), 1) == 1;
}

// Gives the calibrated glyphs these grey maps and codes.
inline void SetGlyphs(const std::vector<glyphor::GreyMap>& greys, const std::vector<uint8_t>& codes) {
  glyphor::TheState().Update([&](glyphor::Calibration* c) {
    for (size_t i = 0; i < greys.size(); ++i) {
      c->glyphs._ppc_refchars_xgrey[i] = greys[i];
      c->glyphs._pc_refchars[i] = codes[i];
    }
    return true;
  });
}

}  // namespace glyphortest
