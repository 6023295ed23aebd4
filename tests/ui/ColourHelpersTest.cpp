// The shared colour routines: shades, means and byte orders by their exact values, system colours,
// and the colour dialog through the test host.
#include "ui/modColourHelpers.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/surface/Colors.h"
#include "platform/toolkit/TestHost.h"

namespace {

using namespace modColourHelpers;

TEST(ColourHelpers, ShadeColourShiftsAwayFromTheGreyAndGivesItsGreyOnRequest) {
  struct Case {
    const char* name;
    uint32_t colour;
    int32_t amount;
    bool grey;
    uint32_t expected;
  };
  const Case cases[] = {
      {"white darkens", 0xFFFFFF, 80, false, 0xAFAFAF},
      {"black lightens", 0x000000, 50, false, 0x323232},
      // Red alone weighs 0.071: dark, so it lightens (red stays at 255) and its grey is 92.
      {"red as grey", 0x0000FF, 80, true, 0x5C5C5C},
      // The third byte weighs 0.222: 0.222 x 255 + 0.707 x 100 = 127.3 is light.
      {"weights go by byte position", 0xFF6400, 10, false, 0xF55A00},
      // 0.222 x 0 + 0.707 x 176 + 0.071 x 10 = 125.142: light, darker by 1.
      {"just above 124", 0x00B00A, 1, false, 0x00AF09},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ShadeColour(c.colour, c.amount, c.grey), c.expected);
  }
}

TEST(ColourHelpers, AverageColourRoundsHalvesToEvenAndSwapsTheBytes) {
  EXPECT_EQ(AverageColour(0x000001, 0x000002), 0x020000u);
  EXPECT_EQ(AverageColour(0x000002, 0x000003), 0x020000u);
  EXPECT_EQ(AverageColour(0x102030, 0x305070), 0x503820u);
  EXPECT_EQ(AverageColour(0xFF000000u | 0x0000FF, 0x0000FF), 0xFF0000u);
}

TEST(ColourHelpers, SwapRedBlueExchangesTheOuterBytesAndDropsTheTop) {
  EXPECT_EQ(SwapRedBlue(0x12345678), 0x785634u);
  EXPECT_EQ(SwapRedBlue(SwapRedBlue(0x00ABCDEF)), 0x00ABCDEFu);
}

TEST(ColourHelpers, TranslateOleColourResolvesKnownSystemColoursOnly) {
  tk::SetSysColor(15, 0x405060);
  EXPECT_EQ(TranslateOleColour(tk::vbButtonFace), 0x405060u);
  EXPECT_EQ(TranslateOleColour(0x00ABCDEF), 0x00ABCDEFu);
  EXPECT_EQ(TranslateOleColour(0x80000040u), 0x80000040u);  // no system colour 64
  EXPECT_EQ(TranslateOleColour(0x12345678u), 0x12345678u);  // neither kind
  // A shade starts from the translated colour.
  EXPECT_EQ(ShadeColour(tk::vbButtonFace, 16, false), 0x506070u);
  tk::ResetSysColors();
}

TEST(ColourHelpers, ColorDialogGivesTheChosenColourOrMinusOneAndStartsFromTheTranslatedColour) {
  tk::TestHost host{[](const std::string& message) { ADD_FAILURE() << message; }};
  tk::SetSysColor(5, 0x0A0B0C);
  host.AnswerColor({true, 0x00FF8040});
  host.AnswerColor({false, 0x777777});
  host.AnswerColor({true, 0x010203});
  EXPECT_EQ(ShowColorDialog(nullptr, true, true, tk::vbWindowBackground), 0x00FF8040);
  EXPECT_EQ(ShowColorDialog(nullptr, false, true, 0x123456), -1);
  EXPECT_EQ(ShowColorDialog(nullptr, true, false, 0x123456), 0x010203);
  ASSERT_EQ(host.ColorRequests().size(), 3u);
  EXPECT_EQ(host.ColorRequests()[0].color, 0x0A0B0Cu);
  EXPECT_TRUE(host.ColorRequests()[0].fullOpen);
  EXPECT_EQ(host.ColorRequests()[1].color, 0x123456u);
  EXPECT_FALSE(host.ColorRequests()[1].fullOpen);
  EXPECT_EQ(host.ColorRequests()[2].color, 0u);  // no initial colour asked for
  host.ExpectAllUsed();
  tk::ResetSysColors();
}

}  // namespace
