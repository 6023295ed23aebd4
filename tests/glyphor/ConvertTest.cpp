// Conversion: refusals, the auto-levels mapping, the cell colour, the brightness normalisation,
// the glyph search, and agreement with a cache-less reference on random pictures.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <vector>

#include "glyphor/GlyphorFixtures.h"
#include "glyphor/ReferenceConvert.h"
#include "libs/glyphor/Convert.h"
#include "libs/glyphor/State.h"
#include "libs/glyphor/glyphor.h"
#include "libs/pixelrules/PixelRules.h"

namespace {

using namespace glyphortest;

// Runs conversions on small generated pictures and compares characters, palette indexes and
// colours with worked values or with a reference. A test usually installs a calibration, replaces
// its glyphs if it needs its own, and passes a picture and output buffers to glyphor_Convert
// through a parameter struct. The glyphs must be set after glyphor_CalibrationStart, which
// installs blank ones. The brightness, auto-levels and channel-map steps are also called directly,
// without a conversion.
class GlyphorConvert : public UnloadsAfter {};
using pixelrules::Rgb;

// calibrated is false where the missing calibration itself is the reason; spoil then changes
// nothing.
struct RefusalCase {
  const char* name;
  bool calibrated;
  std::function<void(glyphor_convert_params&)> spoil;
};

TEST_F(GlyphorConvert, RefusalsLeaveEveryOutputUntouched) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The valid picture is 2 x 2 cells of 3 x 5 pixels, so 6 x 10. The zero and negative cases keep
  // width / 3 and height / 5 in step with the columns and rows, and the negative ones even give
  // positive products, so only a check of the sign can refuse them.
  const RefusalCase cases[] = {
      {"width 10", true, [](auto& p) { p.l_width = 10; }},
      {"height 12", true, [](auto& p) { p.l_height = 12; }},
      {"columns not width / 3", true, [](auto& p) { p.l_columns = 3; }},
      {"rows not height / 5", true, [](auto& p) { p.l_rows = 1; }},
      {"columns 0", true, [](auto& p) { p.l_width = 0, p.l_columns = 0; }},
      {"negative sizes", true, [](auto& p) { p.l_width = -6, p.l_columns = -2, p.l_height = -10, p.l_rows = -2; }},
      {"null pixels", true, [](auto& p) { p.pl_pixels = nullptr; }},
      {"null output", true, [](auto& p) { p.pl_out_color_index = nullptr; }},
      {"wrong guard", true, [](auto& p) { p.l_guard = 0x54524C31; }},
      {"no calibration", false, [](auto&) {}},
      {"floor 255", true, [](auto& p) { p.d_grey_floor = 255; }},
      {"negative floor", true, [](auto& p) { p.d_grey_floor = -1; }},
      {"NaN contrast", true, [nan](auto& p) { p.d_contrast = nan; }},
      {"infinite gain", true, [](auto& p) { p.d_max_gain = std::numeric_limits<double>::infinity(); }},
  };
  const Picture picture = FlatPicture(2, 2, Pack(10, 200, 30));
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.calibrated) {
      ASSERT_TRUE(CalibrateProgram());
    } else {
      // Needed because the cases before this one leave their calibration installed.
      glyphor_Unload();
    }
    Outputs out(4);
    glyphor_convert_params p = ProgramParams(picture, out, true);
    c.spoil(p);
    EXPECT_EQ(glyphor_Convert(p), 0);
    EXPECT_TRUE(out.Untouched());
  }
}

TEST_F(GlyphorConvert, CalibrationWithoutGlyphsIsRefused) {
  const Levels levels = UniformLevels(2, 0);
  // Zero glyphs are a valid calibration, so this call succeeds; the refusal comes from the
  // conversion, which would have no character to choose.
  ASSERT_EQ(glyphor_CalibrationStart(levels.numDiv, levels.offsetDiv, 0, 0, nullptr, 0), 1);
  const Picture picture = FlatPicture(1, 1, 0);
  Outputs out(1);
  EXPECT_EQ(glyphor_Convert(ProgramParams(picture, out, false)), 0);
  EXPECT_TRUE(out.Untouched());
}

// floor and ink go in; c and j are the expected scale and zero point, and greys lists inputs with
// their normalised values.
struct BrightnessCase {
  const char* name;
  double floor;
  int32_t ink;
  double c;
  int32_t j;
  std::vector<std::pair<int32_t, int32_t>> greys;  // grey, normalised grey
};

TEST_F(GlyphorConvert, BrightnessNormalisationWorkedValues) {
  // The values fit c = (255 - floor) / (255 - ink) and j = 255 - 255 / c, rounded. A grey then
  // becomes c x (grey - j), cut to a whole number and never below 0. For green ink c is 105 / 75 =
  // 1.4 and j is 72.86, so 73; grey 180 gives 1.4 x 107 = 149.8, so 149.
  const BrightnessCase cases[] = {
      {"black ink, floor 150", 150, 0, 105.0 / 255, -364, {{0, 149}, {128, 202}, {255, 254}}},
      {"black ink, floor 200", 200, 0, 55.0 / 255, -927, {{0, 199}, {128, 227}, {255, 254}}},
      {"green ink, floor 150", 150, 180, 1.4, 73, {{180, 149}, {255, 254}, {73, 0}, {0, 0}}},
  };
  for (const BrightnessCase& c : cases) {
    SCOPED_TRACE(c.name);
    const glyphor::Brightness b = glyphor::BrightnessFor(c.floor, c.ink);
    EXPECT_DOUBLE_EQ(b.c, c.c);
    EXPECT_EQ(b.j, c.j);
    EXPECT_FALSE(b.blank);
    for (const auto& [grey, v] : c.greys) EXPECT_EQ(glyphor::NormalisedGrey(b, grey), v) << grey;
  }
  // White ink leaves nothing to draw: J is 255 and the cell has no character.
  const glyphor::Brightness white = glyphor::BrightnessFor(150, 255);
  EXPECT_EQ(white.j, 255);
  EXPECT_TRUE(white.blank);
  // Ink 254 with floor 0 gives c = 255 and j = 254, which already counts as blank although j is
  // not 255.
  EXPECT_TRUE(glyphor::BrightnessFor(0, 254).blank);
}

TEST_F(GlyphorConvert, WhiteInkGivesCharacterZero) {
  const Levels levels = UniformLevels(2, 0);
  const int32_t palette[] = {Pack(255, 255, 255)};
  ASSERT_EQ(glyphor_CalibrationStart(levels.numDiv, levels.offsetDiv, 1, 1, palette, 0), 1);
  // Code 65 replaces the blank glyph's code 0. Without it a 0 in the output could also mean that
  // the glyph had been chosen.
  SetGlyphs({glyphor::GreyMap{}}, {65});
  const Picture picture = FlatPicture(1, 1, Pack(0, 0, 0));
  Outputs out(1);
  // White's grey is 254; with floor 0 that puts J at 254.
  ASSERT_EQ(glyphor_Convert(PlainParams(picture, out, true, 0)), 1);
  EXPECT_EQ(out.chars[0], 0);
  EXPECT_EQ(out.colours[0], Pack(255, 255, 255));
}

// low, high and maxGain are the inputs; l, h, mid and the two gains are the expected results.
struct AutoLevelsCase {
  const char* name;
  std::function<void(pixelrules::Histogram&)> fill;
  double low, high, maxGain;
  int32_t l, h, mid;
  double gainBelow, gainAbove;
};

TEST_F(GlyphorConvert, ComputeAutoLevels) {
  // One pixel of each grey, 256 in all, so a fraction of 0.25 asks for 64 pixels.
  const auto uniform = [](pixelrules::Histogram& h) { h.fill(1); };
  // mid is (L + H) / 2 cut to a whole number. The gains fit mid / (mid - L) below and (255 - mid)
  // / (H - mid) above, each capped at maxGain: with L 63 and H 192 they are 127 / 64 and 128 / 65,
  // both under 3 but over 1.3. A tail of 0 puts L at -1 or H at 256, just outside the greys. Where
  // L equals mid, both gains are 1.
  const AutoLevelsCase cases[] = {
      // H: bins 255 down to 192 reach 64. mid = 191 / 2 = 95.
      {"no dark tail", uniform, 0, 0.25, 1.3, -1, 192, 95, 95.0 / 96, 1.3},
      // L: bins 0 to 63 reach 64. mid = 319 / 2 = 159.
      {"no bright tail", uniform, 0.25, 0, 1.3, 63, 256, 159, 1.3, 96.0 / 97},
      {"both tails, under the limit", uniform, 0.25, 0.25, 3, 63, 192, 127, 127.0 / 64, 128.0 / 65},
      {"both tails, at the limit", uniform, 0.25, 0.25, 1.3, 63, 192, 127, 1.3, 1.3},
      {"one grey: L at mid", [](pixelrules::Histogram& h) { h[128] = 100; }, 0.25, 0.25, 1.3, 128, 128, 128, 1, 1},
      {"fraction above 1 stays in the histogram", uniform, 2, 0, 1.3, 255, 256, 255, 1, 1},
  };
  for (const AutoLevelsCase& c : cases) {
    SCOPED_TRACE(c.name);
    pixelrules::Histogram histogram{};
    c.fill(histogram);
    // The fractions are taken of this total, so it must match the histogram.
    int64_t count = 0;
    for (int64_t n : histogram) count += n;
    const pixelrules::AutoLevels a = pixelrules::ComputeAutoLevels(c.low, c.high, c.maxGain, count, histogram);
    EXPECT_EQ(a.low, c.l);
    EXPECT_EQ(a.high, c.h);
    EXPECT_EQ(a.mid, c.mid);
    EXPECT_DOUBLE_EQ(a.gainBelow, c.gainBelow);
    EXPECT_DOUBLE_EQ(a.gainAbove, c.gainAbove);
  }
}

bool IsIdentity(const glyphor::ChannelMaps& maps) {
  for (size_t x = 0; x < maps.r.size(); ++x) {
    if (maps.r[x] != x || maps.g[x] != x || maps.b[x] != x) return false;
  }
  return true;
}

// Red rises from 0 to 255 across the width, green falls and blue runs at half of red; the rows are
// alike. In a width of 60, x = 30 gives 30 x 255 / 59 = 129, so the pixel is (129, 126, 64). One
// column already makes the width 3, so the divisor is not 0.
Picture Gradient(int32_t columns, int32_t rows) {
  Picture p = FlatPicture(columns, rows, 0);
  const int32_t width = columns * 3;
  for (size_t i = 0; i < p.pixels.size(); ++i) {
    const int32_t x = static_cast<int32_t>(i) % width * 255 / (width - 1);
    p.pixels[i] = Pack(x, 255 - x, x / 2);
  }
  return p;
}

TEST_F(GlyphorConvert, ChannelsUnchangedWithoutAutoLevelsOrWithUnitGains) {
  const Picture gradient = Gradient(20, 2);
  Outputs out(40);
  EXPECT_TRUE(IsIdentity(glyphor::ChannelMapsFor(PlainParams(gradient, out, false))));
  // The same picture is stretched with the program's parameters...
  EXPECT_FALSE(IsIdentity(glyphor::ChannelMapsFor(ProgramParams(gradient, out, false))));
  // ...but a flat grey one has unit gains, so contrast 1.5 is not applied either.
  const Picture grey = FlatPicture(20, 2, Pack(100, 100, 100));
  EXPECT_TRUE(IsIdentity(glyphor::ChannelMapsFor(ProgramParams(grey, out, false))));
}

TEST_F(GlyphorConvert, WhiteCellTakesTheColourNearestBlackAndASpace) {
  ASSERT_TRUE(CalibrateProgram());
  const Picture picture = FlatPicture(2, 1, Pack(255, 255, 255));
  Outputs out(2);
  ASSERT_EQ(glyphor_Convert(ProgramParams(picture, out, true)), 1);
  EXPECT_EQ(out.indexes, (std::vector<int32_t>{0, 0}));
  EXPECT_EQ(out.colours, (std::vector<int32_t>{0, 0}));
  // 32 is the space, whose 254 in every sub-cell makes it the lightest of the built-in glyphs.
  EXPECT_EQ(out.chars, (std::vector<int32_t>{32, 32}));
}

TEST_F(GlyphorConvert, NearGreyCellsAreTreatedAsBlack) {
  ASSERT_TRUE(CalibrateProgram());
  Picture picture = FlatPicture(2, 1, Pack(200, 190, 195));
  for (size_t i = 0; i < picture.pixels.size(); ++i) {
    // Picks the right-hand cell, columns 3 to 5 of a 6-pixel row. Its channels are 7 apart and
    // count as grey; the left cell's are 10 apart and keep their colour.
    if (i % 6 >= 3) picture.pixels[i] = Pack(200, 193, 195);
  }
  Outputs out(2);
  ASSERT_EQ(glyphor_Convert(PlainParams(picture, out, true)), 1);
  // The left cell is flat and the plain parameters leave its channels alone, so its colour is
  // exactly this one and the palette can be searched for it directly.
  const int32_t kept = glyphor::TheState().Inspect([](const glyphor::Calibration* c) {
    return glyphor::NearestPaletteColour(c->palette, {200, 190, 195});
  });
  // If the nearest colour were entry 0, the two cells would give the same index and the test would
  // show nothing.
  EXPECT_NE(kept, 0);
  EXPECT_EQ(out.indexes[0], kept);
  EXPECT_EQ(out.indexes[1], 0);
}

TEST_F(GlyphorConvert, TiesGoToTheLowestIndex) {
  const Levels levels = UniformLevels(2, 0);
  // Entries 1 and 2 are the same red, so the colour search ties as well and has to answer 1.
  const int32_t palette[] = {Pack(0, 0, 255), Pack(255, 0, 0), Pack(255, 0, 0)};
  ASSERT_EQ(glyphor_CalibrationStart(levels.numDiv, levels.offsetDiv, 3, 3, palette, 0), 1);
  // A red cell maps every sub-cell to its lightest level: the two light glyphs tie.
  glyphor::GreyMap dark{};
  glyphor::GreyMap light{};
  light.fill(254);
  SetGlyphs({dark, light, light}, {'A', 'B', 'C'});
  const Picture picture = FlatPicture(1, 1, Pack(250, 0, 0));
  for (int round = 0; round < 2; ++round) {  // the second from the caches
    Outputs out(1);
    ASSERT_EQ(glyphor_Convert(PlainParams(picture, out, true)), 1);
    EXPECT_EQ(out.indexes[0], 1);
    EXPECT_EQ(out.chars[0], 'B');
  }
}

TEST_F(GlyphorConvert, SecondCallGivesTheSameOutputsFromTheCaches) {
  ASSERT_TRUE(CalibrateProgram());
  const Picture picture = Gradient(30, 6);
  Outputs first(180), second(180);
  ASSERT_EQ(glyphor_Convert(ProgramParams(picture, first, true)), 1);
  const double coverage = glyphor_GetCharCacheCoverage();
  EXPECT_GT(coverage, 0);
  ASSERT_EQ(glyphor_Convert(ProgramParams(picture, second, true)), 1);
  // Equal coverage means the second call added no entry: each cell's character was already in the
  // cache.
  EXPECT_EQ(glyphor_GetCharCacheCoverage(), coverage);
  EXPECT_EQ(first.chars, second.chars);
  EXPECT_EQ(first.indexes, second.indexes);
  EXPECT_EQ(first.colours, second.colours);
}

TEST_F(GlyphorConvert, WithoutColoursBothColourOutputsAreZero) {
  ASSERT_TRUE(CalibrateProgram());
  const Picture picture = Gradient(10, 2);
  Outputs out(20);
  ASSERT_EQ(glyphor_Convert(ProgramParams(picture, out, false)), 1);
  // The outputs start out filled with a sentinel, so zeros show that they were written, not
  // skipped.
  EXPECT_EQ(out.colours, std::vector<int32_t>(20, 0));
  EXPECT_EQ(out.indexes, std::vector<int32_t>(20, 0));
  for (int32_t code : out.chars) EXPECT_NE(code, kSentinel);
}

// Three of eight draws aim at special cases; the other five are plain random colours.
int32_t RandomPixel(std::mt19937& rng) {
  std::uniform_int_distribution<int32_t> byte(0, 255);
  switch (rng() % 8) {
    case 0:  // near white
      return Pack(240 + byte(rng) % 16, 240 + byte(rng) % 16, 230 + byte(rng) % 26);
    case 1: {  // near grey
      const int32_t g = byte(rng);
      // Each channel moves by -7 to 7 around g, so green and blue can end up 14 apart. That puts
      // pixels on both sides of the limit for near-grey cells.
      return Pack(g, std::clamp(g + byte(rng) % 15 - 7, 0, 255), std::clamp(g + byte(rng) % 15 - 7, 0, 255));
    }
    case 2:  // outside 24 bits
      return static_cast<int32_t>(rng());
    default:
      return Pack(byte(rng), byte(rng), byte(rng));
  }
}

TEST_F(GlyphorConvert, AgreesWithTheCachelessReferenceOnRandomPictures) {
  // The fixed seed repeats the same trials on one build. The standard does not fix what its
  // distributions return, so another library may give other pictures for the same trial number.
  std::mt19937 rng(46);
  std::uniform_real_distribution<double> unit(0, 1);
  for (int trial = 0; trial < 300; ++trial) {
    SCOPED_TRACE(trial);
    Levels levels{};
    for (int32_t k = 0; k < 15; ++k) {
      // One or two levels in each sub-cell keep the cache at 2^15 entries or fewer, which makes
      // 300 calibrations affordable.
      levels.numDiv[k] = 1 + static_cast<int32_t>(rng() % 2);
      levels.offsetDiv[k] = static_cast<int32_t>(rng() % 200);
    }
    const int32_t glyphCount = 1 + static_cast<int32_t>(rng() % 6);
    // From 0 to 4 colours, so conversions that ask for colours with an empty palette are covered
    // too.
    std::vector<int32_t> palette(rng() % 5);
    for (int32_t& c : palette) c = static_cast<int32_t>(rng() & 0xFFFFFF);
    ASSERT_EQ(
        glyphor_CalibrationStart(levels.numDiv, levels.offsetDiv, glyphCount, static_cast<int32_t>(palette.size()),
                                 palette.data(), static_cast<int32_t>(rng() % 2)),
        1);
    std::vector<glyphor::GreyMap> greys(static_cast<size_t>(glyphCount));
    std::vector<uint8_t> codes;
    for (glyphor::GreyMap& g : greys) {
      // A quarter of the sub-cells are forced to 254 and the rest run from 0 to 254. With so few
      // distinct glyphs and levels, equal distances turn up and test the order of ties.
      for (uint8_t& v : g) v = static_cast<uint8_t>(rng() % 4 == 0 ? 254 : rng() % 255);
      codes.push_back(static_cast<uint8_t>(rng()));
    }
    SetGlyphs(greys, codes);

    Picture picture = FlatPicture(1 + static_cast<int32_t>(rng() % 4), 1 + static_cast<int32_t>(rng() % 3), 0);
    for (int32_t& px : picture.pixels) px = RandomPixel(rng);
    Outputs out(static_cast<size_t>(picture.columns * picture.rows));
    // Scaling by 254.9 keeps the floor below 255, which the conversion refuses.
    glyphor_convert_params p = ProgramParams(picture, out, rng() % 4 != 0, unit(rng) * 254.9);
    // A quarter of the trials turn this tail off, which is a case of its own in the auto-levels.
    p.d_low_fraction = rng() % 4 == 0 ? 0 : unit(rng) * 0.5;
    p.d_high_fraction = rng() % 4 == 0 ? 0 : unit(rng) * 0.5;
    p.d_max_gain = 0.5 + unit(rng) * 2.5;
    p.d_contrast = rng() % 4 == 0 ? 0 : unit(rng) * 2;

    // Worked out once, from the same calibration and parameters, before the conversion has filled
    // any cache entry.
    const Reference expected =
        glyphor::TheState().Inspect([&](const glyphor::Calibration* c) { return ReferenceConvert(*c, p); });
    // The first round computes and stores the entries, the second reads them back; both must match
    // the reference.
    for (int round = 0; round < 2; ++round) {
      ASSERT_EQ(glyphor_Convert(p), 1);
      EXPECT_EQ(out.chars, expected.chars);
      EXPECT_EQ(out.indexes, expected.indexes);
      EXPECT_EQ(out.colours, expected.colours);
    }
  }
}

}  // namespace
