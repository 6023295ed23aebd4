// The size rule and the run builder of the ASCII-art view, without a display or the library.
#include "imaging/ASCIIArtRules.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using imaging::AsciiArt;
using imaging::AsciiGrid;
using imaging::AsciiLook;
using imaging::AsciiRun;

// The page's proportions against the screen's (1.78) decide which side is limited. 6000 x 4000 is
// 1.5, so its width becomes 2496 and its height 4000 * 2496 / 6000 = 1664, which gives 312 x 104
// cells. 4000 x 1000 is 4.0, so only its height counts, and it keeps a width above 2496.
TEST(AsciiGridTest, PagesAreLimitedByTheScreenAndCutIntoCells) {
  struct Case {
    const char* name;
    int32_t width, height;
    // Holds the limited width and height, then columns and rows. It is empty when either count
    // rounds to 0: a strip 2000 x 5 has 250 columns but 5 / 16 = 0.31 rows.
    std::optional<AsciiGrid> grid;
  };
  // An 8 x 16 cell on a 1920 x 1080 screen: 1.3 screens are 2496 x 1404.
  const Case cases[] = {
      {"relatively taller, narrower than the limit: kept; 93.75 rows round up", 1000, 1500,
       AsciiGrid{1000, 1500, 125, 94}},
      {"relatively wider, lower than the limit: kept; 62.5 rows round to even", 4000, 1000,
       AsciiGrid{4000, 1000, 500, 62}},
      {"63.5 rows round to even", 1000, 1016, AsciiGrid{1000, 1016, 125, 64}},
      {"relatively taller and wider than the limit: the width is limited", 6000, 4000, AsciiGrid{2496, 1664, 312, 104}},
      {"a tall page wider than the limit", 3000, 9000, AsciiGrid{2496, 7488, 312, 468}},
      {"relatively wider and higher than the limit: the height is limited", 8000, 2000, AsciiGrid{5616, 1404, 702, 88}},
      {"smaller than one cell", 3, 7, std::nullopt},
      {"a strip lower than half a cell", 2000, 5, std::nullopt},
      {"an empty page", 0, 100, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(imaging::AsciiGridFor(c.width, c.height, 1920, 1080, 8, 16), c.grid);
  }
  const AsciiGrid page = *imaging::AsciiGridFor(1000, 1500, 1920, 1080, 8, 16);
  // Each cell is sampled three times across and five times down: 125 * 3 = 375 and 94 * 5 = 470.
  EXPECT_EQ(page.SamplingWidth(), 375);
  EXPECT_EQ(page.SamplingHeight(), 470);
  EXPECT_EQ(imaging::AsciiGridFor(1000, 1500, 0, 0, 8, 16), std::nullopt) << "no screen";
  EXPECT_EQ(imaging::AsciiGridFor(1000, 1500, 1920, 1080, 0, 16), std::nullopt) << "no cell";
}

constexpr const char* kHeader = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Courier new;}}\r\n";
// The lone ";" at the start is the table's empty entry 0, so the first real colour is number 1.
constexpr const char* kBlackTable = "{\\colortbl ;\\red0\\green0\\blue0;}";
constexpr const char* kPaletteTable =
    "{\\colortbl ;\\red0\\green0\\blue0;\\red255\\green255\\blue0;\\red255\\green0\\blue255;"
    "\\red0\\green255\\blue255;\\red0\\green0\\blue255;\\red0\\green255\\blue0;\\red255\\green0\\blue0;"
    "\\red255\\green128\\blue0;\\red255\\green0\\blue128;\\red0\\green255\\blue128;\\red0\\green128\\blue255;"
    "\\red128\\green255\\blue0;\\red128\\green0\\blue255;}";

TEST(AsciiArtTest, TheColourTableListsThePaletteInOrder) {
  EXPECT_EQ(imaging::RtfColourTable(imaging::kAsciiPalette), kPaletteTable);
  // Because of that empty entry, palette index n is switched to with n + 1. The blank at the end
  // closes the control word and is not printed.
  EXPECT_EQ(imaging::RtfColourSwitch(0), "\\cf1 ");
  EXPECT_EQ(imaging::RtfColourSwitch(12), "\\cf13 ");
}

// One ready-made switch for each of the 13 palette entries, found by the palette index of a
// character.
std::array<std::string, 13> Switches() {
  std::array<std::string, 13> switches;
  for (int i = 0; i < 13; ++i) switches[i] = imaging::RtfColourSwitch(i);
  return switches;
}

// Palette entries as the library hands them back (colour references) and as drawn (0x00RRGGBB).
constexpr int32_t kBlack = imaging::kAsciiPalette[0], kBlue = imaging::kAsciiPalette[4],
                  kRed = imaging::kAsciiPalette[6];
// Colour references have red in the low byte, the drawn runs have it in the high one, so the
// palette's red 0x0000FF must come out as 0xFF0000.
constexpr uint32_t kRedRgb = 0xFF0000, kBlueRgb = 0x0000FF;

// A row is cut into runs only in the colour look; the other two looks give one run per row. Since
// a blank shows no colour, it stays in the run on its left: "ab " remains red although its blank
// is blue. At the start of a row there is no such run, so the blank opens one of its own.
TEST(AsciiArtTest, RowsBecomeRunsOfOneColourAndBothTexts) {
  struct Case {
    const char* name;
    AsciiLook look;
    int32_t columns;
    // Three parallel arrays, row after row: character code, colour and palette index. Codes from
    // 128 up are read as Windows-1252, so 128 is the euro sign and 150 the en dash, written as
    // UTF-8 in the text.
    std::vector<int32_t> codes, colours, indexes;
    // A run holds its first column, its row, its drawn colour and its text.
    std::vector<AsciiRun> runs;
    // Without colour switches each row opens with one extra blank, which the plain text does not
    // have.
    const char* rtfBody;  // after the header, before the closing "}"
    const char* text;
  };
  const std::vector<int32_t> six(6, 0);
  // clang-format off
  const Case cases[] = {
      {"black on white: one run per row, escapes in the RTF only", {false, false, 6}, 3,
       {'a', ' ', 'b', '{', '}', '\\'}, six, six,
       {{0, 0, 0x000000, "a b"}, {0, 1, 0x000000, "{}\\"}},
       " a b\\par  \\{\\}\\\\\\par ", "a b\r\n{}\\\r\n"},
      {"green on black: the library's colours are not used", {true, true, 6}, 3,
       {'a', 'b', 'c', 'd', 'e', 'f'}, {kRed, kBlue, kRed, kBlue, kRed, kBlue}, {6, 4, 6, 4, 6, 4},
       {{0, 0, 0x00FF00, "abc"}, {0, 1, 0x00FF00, "def"}},
       " abc\\par  def\\par ", "abc\r\ndef\r\n"},
      {"colours: a switch per run; a blank joins the run on its left", {true, false, 6}, 4,
       {'a', 'b', ' ', 'c'}, {kRed, kRed, kBlue, kBlue}, {6, 6, 4, 4},
       {{0, 0, kRedRgb, "ab "}, {3, 0, kBlueRgb, "c"}},
       "\\cf7 ab \\cf5 c\\par ", "ab c\r\n"},
      {"colours: a run that starts with a blank takes the blank's colour", {true, false, 6}, 2,
       {' ', 'x'}, {kBlack, kRed}, {0, 6},
       {{0, 0, 0x000000, " "}, {1, 0, kRedRgb, "x"}},
       "\\cf1  \\cf7 x\\par ", " x\r\n"},
      {"codes of 128 and more are hex in the RTF, Unicode in the text; code 0 is a blank", {false, false, 6}, 4,
       {128, 0, 150, 'z'}, {0, 0, 0, 0}, {0, 0, 0, 0},
       {{0, 0, 0x000000, "\xE2\x82\xAC \xE2\x80\x93z"}},
       " \\'80 \\'96z\\par ", "\xE2\x82\xAC \xE2\x80\x93z\r\n"},
  };
  // clang-format on
  const std::array<std::string, 13> switches = Switches();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The row count follows from the data: six codes in three columns are two rows.
    const int32_t rows = static_cast<int32_t>(c.codes.size()) / c.columns;
    const AsciiArt art =
        imaging::BuildAsciiArt({c.columns, rows, c.codes, c.colours, c.indexes}, c.look, kPaletteTable, switches);
    EXPECT_EQ(art.runs, c.runs);
    // Outside the colour mode no switch refers to the palette, so a table with black alone is
    // enough.
    const std::string table = c.look.ColourMode() ? kPaletteTable : kBlackTable;
    EXPECT_EQ(art.rtf,
              std::string(kHeader) + table + "\r\n\\viewkind4\\uc1\\pard\\cf1\\f0\\fs12\r\n" + c.rtfBody + "}");
    EXPECT_EQ(art.text, c.text);
  }
}

// RTF gives font sizes in half points, so 16 points are written as fs32, and the 6 points of the
// cases above as fs12.
TEST(AsciiArtTest, TheHeaderGivesTwiceTheFontSize) {
  const std::vector<int32_t> cell{'x'}, zero{0};
  const AsciiArt art = imaging::BuildAsciiArt({1, 1, cell, zero, zero}, {false, false, 16}, kPaletteTable, Switches());
  EXPECT_NE(art.rtf.find("\\viewkind4\\uc1\\pard\\cf1\\f0\\fs32\r\n x\\par }"), std::string::npos) << art.rtf;
}

}  // namespace

namespace {

// The step is (size - 4) / 2, rounded to the nearest whole and halves to the even one. The range 0
// to 6 is checked after the rounding: 17 gives 6.5 and then 6, which is kept, while 18 gives 7 and
// falls back to step 1, that is 6 points. Text that is no number falls back too.
TEST(AsciiSettingsRulesTest, TheStoredFontSizeOpensTheBarAtItsStepOrAtSixPoints) {
  struct Case {
    const char* stored;
    int step;
  };
  const Case cases[] = {
      {"4", 0},  {"16", 6}, {"8", 2}, {"7", 2},  // 1.5 rounds to the even 2
      {"9", 2},                                  // 2.5 too
      {"11", 4},                                 // 3.5 up to 4
      {"17", 6},                                 // 6.5 down to the even 6, still on the bar
      {"3", 0},                                  // -0.5 is 0
      {"18", 1}, {"20", 1}, {"2", 1}, {"x", 1}, {"", 1}, {"1e9", 1},
  };
  for (const Case& c : cases) {
    // The quotes make the empty value visible in a failure message.
    SCOPED_TRACE(std::string("\"") + c.stored + "\"");
    EXPECT_EQ(imaging::AsciiFontStepOf(c.stored), c.step);
  }
  // The way back is 4 + 2 * step, so the last step, 6, is 16 points.
  EXPECT_EQ(imaging::AsciiFontSizeOfStep(0), 4);
  EXPECT_EQ(imaging::AsciiFontSizeOfStep(imaging::kAsciiLastFontStep), 16);
}

// A switch of the view on or off is enough by itself. Without one, a different look or size counts
// only while the view is on, so the last case applies nothing although both differ.
TEST(AsciiSettingsRulesTest, ApplyActsOnAChangedLookOrSizeOfAViewThatIsOnOrOnASwitch) {
  struct Case {
    const char* name;
    bool viewOn, activate;
    const char *look, *size;
    bool apply;
  };
  // Stored: look "1", size "8".
  const Case cases[] = {
      {"on, nothing changed", true, true, "1", "8", false},
      {"on, another size", true, true, "1", "10", true},
      {"on, another look", true, true, "2", "8", true},
      {"switched off", true, false, "1", "8", true},
      {"switched off with another size", true, false, "1", "10", true},
      {"switched on", false, true, "1", "8", true},
      {"off and staying off with another look", false, false, "2", "10", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(imaging::AsciiSettingsToApply(c.viewOn, c.activate, c.look, c.size, "1", "8"), c.apply);
  }
}

}  // namespace
