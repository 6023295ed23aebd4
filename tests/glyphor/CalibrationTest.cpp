// Calibration: the level tables, the glyphs, the palette, fresh caches, and refusals that keep
// the previous state.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "glyphor/ProgramLevels.h"
#include "libs/glyphor/Calibrate.h"
#include "libs/glyphor/DefaultGlyphs.h"
#include "libs/glyphor/State.h"
#include "libs/glyphor/glyphor.h"

namespace {

using namespace glyphortest;
using glyphor::Calibration;

// Checks what a calibration builds and what a refused one leaves alone. Most tests call an
// exported calibration function and then look at the result through Inspect on the one shared
// state, which holds a null Calibration after an unload. That state outlives a test, so the tests
// that read it first install their own calibration or unload. The level builder and the built-in
// glyph table are also checked directly, against worked numbers and sums.
glyphor::State& State() {
  return glyphor::TheState();
}

// The first grey of each level.
std::vector<int32_t> LevelStarts(const std::array<uint8_t, glyphor::kGreys>& index) {
  // Level 0 starts at grey 0, and a new start is noted wherever the index differs from the one
  // before. An index of 0 up to grey 127 and 1 from 128 on gives {0, 128}.
  std::vector<int32_t> starts = {0};
  for (int32_t g = 1; g < glyphor::kGreys; ++g) {
    if (index[g] != index[g - 1]) starts.push_back(g);
  }
  return starts;
}

// n is the number of levels and o the offset they start above; values holds the expected grey of
// each level, and starts the first input grey that falls into it.
struct LevelCase {
  const char* name;
  int32_t n, o;
  std::vector<int32_t> values;
  std::vector<int32_t> starts;
};

TEST(GlyphorCalibration, LevelTablesOfEachSubCell) {
  // The expected numbers fit equal bands above the offset. Four levels above 90 are 165 / 4 =
  // 41.25 wide: the middles 110.6, 151.9 and 193.1 are cut to 110, 151 and 193, and the last value
  // is 255. The band edges 131.25, 172.5 and 213.75 make 132, 173 and 214 the first greys of the
  // next levels.
  const LevelCase cases[] = {
      {"four levels above 90", 4, 90, {110, 151, 193, 255}, {0, 132, 173, 214}},
      {"three levels above 90", 3, 90, {117, 172, 255}, {0, 145, 200}},
      {"one level", 1, 0, {255}, {0}},
      {"no offset", 2, 0, {63, 255}, {0, 128}},
      // Everything up to 253 is the darkest level; the last value is forced to white.
      {"highest offset", 3, 254, {254, 254, 255}, {0, 255}},
  };
  for (const LevelCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> values;
    std::array<uint8_t, glyphor::kGreys> index{};
    glyphor::BuildSubCellLevels(c.n, c.o, values, index);
    EXPECT_EQ(std::vector<int32_t>(values.begin(), values.end()), c.values);
    EXPECT_EQ(LevelStarts(index), c.starts);
    // LevelStarts only sees where the index changes, not its values, so these checks add the first
    // level, the upper bound and the rising order. The bound is not an equality because a level
    // may go unused: the highest offset case has three levels but only two runs.
    EXPECT_EQ(index[0], 0);
    EXPECT_LE(index[255], c.n - 1);
    EXPECT_TRUE(std::is_sorted(index.begin(), index.end()));
  }
}

TEST(GlyphorCalibration, ProgramLevelsGiveStridesAndCacheSizes) {
  const Levels levels = ProgramLevels();
  const std::vector<int32_t> palette = ProgramPalette();
  ASSERT_EQ(glyphor_CalibrateDefaultChars(levels.numDiv, levels.offsetDiv, 13, palette.data(), 1), 1);
  // An ASSERT inside the lambda returns from the lambda only, which is enough to keep the lines
  // below it from using a null calibration.
  State().Inspect([](const Calibration* c) {
    ASSERT_NE(c, nullptr);
    const glyphor::LevelTables& t = c->levels;
    EXPECT_EQ(t._pl_div_stride[14], 1);
    // A stride is the product of the level counts of all later sub-cells, so a set of 15 levels
    // maps to one cache index. The last sub-cell has nothing after it and is checked on its own as
    // 1.
    for (int32_t k = 0; k + 1 < glyphor::kSubCells; ++k) {
      EXPECT_EQ(t._pl_div_stride[k], t._pl_div_stride[k + 1] * t._pl_num_div[k + 1]) << k;
    }
    EXPECT_EQ(t._pl_num_div[0], 3);
    EXPECT_EQ(t._pl_num_div[4], 4);
    EXPECT_EQ(std::vector<int32_t>(t._ppc_div_value[4].begin(), t._ppc_div_value[4].end()),
              (std::vector<int32_t>{110, 151, 193, 255}));
    EXPECT_EQ(LevelStarts(t._ppc_div_index[12]), (std::vector<int32_t>{0, 145, 200}));
    EXPECT_EQ(c->_pc_char_cache.Size(), kProgramCharCacheSize);
    // One entry for each 24-bit colour, 256 x 256 x 256.
    EXPECT_EQ(c->_pc_colour_cache.Size(), size_t{16777216});
    EXPECT_EQ(c->palette._l_ref_color_num, 13);
  });
}

// inverted says under which flag the expected channels hold; the same colour can appear once for
// each flag.
struct PaletteCase {
  const char* name;
  int32_t colour;
  bool inverted;
  int32_t red, green, blue, grey;
};

TEST(GlyphorCalibration, PaletteSplitsEachColourAndKeepsItVerbatim) {
  // The greys of pure red, green and blue are 56, 180 and 18. They add up to 254, the grey
  // expected for white, so no palette colour here reaches 255.
  const PaletteCase cases[] = {
      {"low byte is red in a colour reference", 0x0000FF, true, 255, 0, 0, 56},
      {"low byte is blue otherwise", 0x0000FF, false, 0, 0, 255, 18},
      {"a colour reference's three bytes", 0x123456, true, 0x56, 0x34, 0x12, 57},
      {"green stays in the middle", 0x00FF00, true, 0, 255, 0, 180},
      {"white grey is 254", 0xFFFFFF, false, 255, 255, 255, 254},
      {"a top byte other than 0 or FF reads as white", 0x01000000, false, 255, 255, 255, 254},
      {"top byte FF gives the low bytes", static_cast<int32_t>(0xFF102030), false, 0x10, 0x20, 0x30, 29},
  };
  std::vector<int32_t> colours;
  // All the cases form one palette, so case i is palette entry i in both rounds.
  for (const PaletteCase& c : cases) colours.push_back(c.colour);
  // Two levels in each sub-cell keep the character cache at 2^15 entries; the levels play no part
  // in the palette checks.
  const Levels levels = UniformLevels(2, 90);
  // Any flag but 0 means colour references.
  for (const int32_t inverted : {0, -3}) {
    // One calibration per flag; each case reads its own entry.
    ASSERT_EQ(glyphor_CalibrationStart(levels.numDiv, levels.offsetDiv, 0, static_cast<int32_t>(colours.size()),
                                       colours.data(), inverted),
              1);
    State().Inspect([&](const Calibration* cal) {
      const glyphor::PaletteTables& p = cal->palette;
      ASSERT_EQ(p._l_ref_color_num, static_cast<int32_t>(colours.size()));
      // The given colours are kept unsplit and unswapped under both flags, including those with a
      // top byte.
      EXPECT_EQ(p._pl_ref_colors, colours);
      for (size_t i = 0; i < colours.size(); ++i) {
        const PaletteCase& c = cases[i];
        if (c.inverted != (inverted != 0)) continue;
        SCOPED_TRACE(c.name);
        EXPECT_EQ(p._pl_ref_red[i], c.red);
        EXPECT_EQ(p._pl_ref_green[i], c.green);
        EXPECT_EQ(p._pl_ref_blue[i], c.blue);
        EXPECT_EQ(p._pc_ref_grey[i], c.grey);
      }
    });
  }
}

TEST(GlyphorCalibration, StartGivesBlankGlyphsAndAnEmptyPaletteWhenAsked) {
  const Levels levels = ProgramLevels();
  // Null colours are accepted because the count is 0; with a count of 3 the same null is refused
  // in the invalid cases below.
  ASSERT_EQ(glyphor_CalibrationStart(levels.numDiv, levels.offsetDiv, 5, 0, nullptr, 0), 1);
  State().Inspect([](const Calibration* c) {
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->glyphs._l_refchars_num, 5);
    glyphor::GreyMap blank;
    // A blank sub-cell is 255, one above the 254 that the built-in space uses.
    blank.fill(255);
    EXPECT_EQ(c->glyphs._ppc_refchars_xgrey, std::vector<glyphor::GreyMap>(5, blank));
    EXPECT_EQ(c->glyphs._pc_refchars, std::vector<uint8_t>(5, 0));
    EXPECT_EQ(c->palette._l_ref_color_num, 0);
    EXPECT_TRUE(c->palette._pl_ref_colors.empty());
    EXPECT_TRUE(c->palette._pc_ref_grey.empty());
  });
}

TEST(GlyphorCalibration, SecondCalibrationGivesFreshCachesOfTheNewSize) {
  const Levels first = ProgramLevels();
  const std::vector<int32_t> palette = ProgramPalette();
  ASSERT_EQ(glyphor_CalibrateDefaultChars(first.numDiv, first.offsetDiv, 13, palette.data(), 1), 1);
  // Fill entries as a conversion would, the last ones included.
  State().Update([](Calibration* c) {
    // Glyph 96 is the last of the 97 built-in ones and has code 150; glyph 0 is the space, code
    // 32. The cache stores the glyph's index, and Code looks the character up in the table passed
    // to it.
    c->_pc_char_cache.Store(0, 96);
    c->_pc_char_cache.Store(kProgramCharCacheSize - 1, 0);
    c->_pc_colour_cache.Store(0, 12);
    c->_pc_colour_cache.Store(0xFFFFFF, 0);
  });
  State().Inspect([](const Calibration* c) {
    EXPECT_TRUE(c->_pc_char_cache.IsComputed(0));
    EXPECT_EQ(c->_pc_char_cache.Glyph(0), 96);
    EXPECT_EQ(c->_pc_char_cache.Code(0, c->glyphs._pc_refchars), 150);
    EXPECT_EQ(c->_pc_char_cache.Code(kProgramCharCacheSize - 1, c->glyphs._pc_refchars), 32);
    // Entry 1 was never stored, so it must not read as glyph 0, which is a valid result.
    EXPECT_EQ(c->_pc_char_cache.Code(1, c->glyphs._pc_refchars), glyphor::kCharNotComputed);
    EXPECT_EQ(c->_pc_colour_cache.PaletteIndex(0), 12);
    EXPECT_EQ(c->_pc_colour_cache.PaletteIndex(0xFFFFFF), 0);
  });

  const Levels second = UniformLevels(2, 60);
  // The new table has only 3 glyphs, so a leftover entry for glyph 96 would point outside it. That
  // is why each entry of both caches is checked below, not just those filled above.
  ASSERT_EQ(glyphor_CalibrationStart(second.numDiv, second.offsetDiv, 3, 13, palette.data(), 1), 1);
  State().Inspect([](const Calibration* c) {
    // Two levels in 15 sub-cells give 2^15 = 32768 combinations.
    ASSERT_EQ(c->_pc_char_cache.Size(), size_t{1} << 15);
    for (size_t i = 0; i < c->_pc_char_cache.Size(); ++i) {
      ASSERT_EQ(c->_pc_char_cache.Code(i, c->glyphs._pc_refchars), glyphor::kCharNotComputed) << i;
    }
    ASSERT_EQ(c->_pc_colour_cache.Size(), size_t{16777216});
    for (uint32_t colour = 0; colour <= 0xFFFFFF; ++colour) {
      // ASSERT stops at the first bad entry; EXPECT could report millions of them.
      ASSERT_EQ(c->_pc_colour_cache.PaletteIndex(colour), glyphor::kColourNotComputed) << colour;
    }
    EXPECT_EQ(c->glyphs._l_refchars_num, 3);
  });
}

TEST(GlyphorCalibration, BuiltInGlyphTable) {
  const auto& glyphs = glyphor::kDefaultGlyphs;
  ASSERT_EQ(glyphs.size(), 97u);
  std::vector<int32_t> expectedCodes;
  // 94 codes from 32 to 125, less 36 and 96, plus the five below make the 97 glyphs.
  for (int32_t code = 32; code <= 125; ++code) {
    if (code != 36 && code != 96) expectedCodes.push_back(code);
  }
  for (const int32_t code : {128, 139, 145, 148, 150}) expectedCodes.push_back(code);
  std::vector<int32_t> codes;
  int64_t codeSum = 0;
  int64_t valueSum = 0;
  int64_t weightedSum = 0;
  int32_t smallest = 255;
  int32_t largest = 0;
  for (size_t i = 0; i < glyphs.size(); ++i) {
    codes.push_back(glyphs[i].code);
    codeSum += glyphs[i].code;
    for (size_t k = 0; k < 15; ++k) {
      const int32_t v = glyphs[i].grey[k];
      valueSum += v;
      // Each grey is weighted by its position in the table, from 1 to 97 x 15 = 1455. Two swapped
      // greys leave the plain sum as it was but change this one.
      weightedSum += static_cast<int64_t>(15 * i + k + 1) * v;
      smallest = std::min(smallest, v);
      largest = std::max(largest, v);
    }
  }
  EXPECT_EQ(codes, expectedCodes);
  EXPECT_EQ(codeSum, 7957);
  EXPECT_EQ(valueSum, 297534);
  EXPECT_EQ(weightedSum, 215000664);
  EXPECT_EQ(smallest, 30);
  EXPECT_EQ(largest, 254);
  glyphor::GreyMap space;
  space.fill(254);
  EXPECT_EQ(glyphs[0].grey, space);
  // Code 95 is 63 places after 32, and the missing 36 moves it down to index 62. Only its last
  // three sub-cells are darker than the space.
  EXPECT_EQ(glyphs[62].code, 95);
  EXPECT_EQ(glyphs[62].grey,
            (glyphor::GreyMap{254, 254, 254, 254, 254, 254, 254, 254, 254, 254, 254, 254, 175, 175, 175}));

  // The calibration installs them in order.
  const Levels levels = ProgramLevels();
  ASSERT_EQ(glyphor_CalibrateDefaultChars(levels.numDiv, levels.offsetDiv, 0, nullptr, 0), 1);
  State().Inspect([&](const Calibration* c) {
    ASSERT_EQ(c->glyphs._l_refchars_num, 97);
    for (size_t i = 0; i < glyphs.size(); ++i) {
      EXPECT_EQ(c->glyphs._pc_refchars[i], glyphs[i].code) << i;
      EXPECT_EQ(c->glyphs._ppc_refchars_xgrey[i], glyphs[i].grey) << i;
    }
  });
}

// Starts as a valid set of arguments, so whatever a case spoils is the sole reason for the
// refusal. The null flags are applied when the call is made and leave the vectors alone.
struct Arguments {
  Levels levels = ProgramLevels();
  int32_t refcharsNum = 5;
  int32_t refColorNum = 13;
  std::vector<int32_t> colours = ProgramPalette();
  bool numDivNull = false;
  bool offsetDivNull = false;
  bool coloursNull = false;
};

struct InvalidCase {
  const char* name;
  std::function<void(Arguments&)> spoil;
  bool affectsDefaultChars = true;  // the glyph count is not an argument there
};

// The pointers are taken here, after the case has done its work, because resizing the colours may
// move their buffer.
int32_t CallStart(Arguments& a) {
  return glyphor_CalibrationStart(a.numDivNull ? nullptr : a.levels.numDiv,
                                  a.offsetDivNull ? nullptr : a.levels.offsetDiv, a.refcharsNum, a.refColorNum,
                                  a.coloursNull ? nullptr : a.colours.data(), 1);
}

int32_t CallDefaultChars(Arguments& a) {
  return glyphor_CalibrateDefaultChars(a.numDivNull ? nullptr : a.levels.numDiv,
                                       a.offsetDivNull ? nullptr : a.levels.offsetDiv, a.refColorNum,
                                       a.coloursNull ? nullptr : a.colours.data(), 1);
}

TEST(GlyphorCalibration, InvalidArgumentsLeaveThePreviousStateAsItWas) {
  const InvalidCase cases[] = {
      {"no level", [](Arguments& a) { a.levels.numDiv[7] = 0; }},
      {"negative level count", [](Arguments& a) { a.levels.numDiv[0] = -3; }},
      {"256 levels", [](Arguments& a) { a.levels.numDiv[14] = 256; }},
      {"negative offset", [](Arguments& a) { a.levels.offsetDiv[3] = -1; }},
      {"offset 255", [](Arguments& a) { a.levels.offsetDiv[9] = 255; }},
      {"256 glyphs", [](Arguments& a) { a.refcharsNum = 256; }, false},
      {"negative glyph count", [](Arguments& a) { a.refcharsNum = -1; }, false},
      {"256 colours",
       [](Arguments& a) {
         a.refColorNum = 256;
         // The buffer grows with the count, so the count alone is at fault and no call could read
         // past the end.
         a.colours.resize(256);
       }},
      {"negative colour count", [](Arguments& a) { a.refColorNum = -1; }},
      {"null level counts", [](Arguments& a) { a.numDivNull = true; }},
      {"null offsets", [](Arguments& a) { a.offsetDivNull = true; }},
      {"null colours for three",
       [](Arguments& a) {
         a.refColorNum = 3;
         a.coloursNull = true;
       }},
      {"character cache above 2^30",
       [](Arguments& a) {
         // Four levels everywhere give 4^15 = 2^30 entries, which is still accepted. A fifth level
         // in one sub-cell makes it 5 x 4^14 = 1342177280.
         a.levels = UniformLevels(4, 90);
         a.levels.numDiv[0] = 5;
       }},
      {"level product beyond 64 bits", [](Arguments& a) { a.levels = UniformLevels(255, 0); }},
  };
  const Levels levels = ProgramLevels();
  const std::vector<int32_t> palette = ProgramPalette();
  for (const InvalidCase& c : cases) {
    SCOPED_TRACE(c.name);
    Arguments spoilt;
    c.spoil(spoilt);

    // From the empty state: stays empty.
    ASSERT_EQ(glyphor_Unload(), 1);
    EXPECT_EQ(CallStart(spoilt), 0);
    if (c.affectsDefaultChars) {
      EXPECT_EQ(CallDefaultChars(spoilt), 0);
    }
    State().Inspect([](const Calibration* cal) { EXPECT_EQ(cal, nullptr); });

    // From a calibration with a filled cache entry: the same tables, the entry still there.
    ASSERT_EQ(glyphor_CalibrateDefaultChars(levels.numDiv, levels.offsetDiv, 13, palette.data(), 1), 1);
    // The pointer is kept to compare identity. A rebuilt calibration could land at the same
    // address, so a marker entry is stored as well: a fresh cache would not hold glyph 40 there.
    const Calibration* before = State().Update([](Calibration* cal) {
      cal->_pc_char_cache.Store(12345, 40);
      return cal;
    });
    EXPECT_EQ(CallStart(spoilt), 0);
    if (c.affectsDefaultChars) {
      EXPECT_EQ(CallDefaultChars(spoilt), 0);
    }
    State().Inspect([&](const Calibration* cal) {
      EXPECT_EQ(cal, before);
      EXPECT_EQ(cal->glyphs._l_refchars_num, 97);
      EXPECT_EQ(cal->glyphs._pc_refchars[62], 95);
      EXPECT_EQ(cal->levels._pl_num_div[4], 4);
      EXPECT_EQ(cal->levels._ppc_div_value[0].size(), 3u);
      EXPECT_EQ(cal->palette._l_ref_color_num, 13);
      EXPECT_EQ(cal->_pc_char_cache.Size(), kProgramCharCacheSize);
      EXPECT_EQ(cal->_pc_char_cache.Glyph(12345), 40);
    });
  }
}

TEST(GlyphorCalibration, FourLevelsInEverySubCellStillFit) {
  const Levels levels = UniformLevels(4, 90);
  ASSERT_EQ(glyphor_CalibrationStart(levels.numDiv, levels.offsetDiv, 1, 0, nullptr, 0), 1);
  State().Inspect([](const Calibration* c) { EXPECT_EQ(c->_pc_char_cache.Size(), size_t{1} << 30); });
  // Otherwise the shared state would keep the cache of 2^30 entries after this test.
  EXPECT_EQ(glyphor_Unload(), 1);
}

}  // namespace
