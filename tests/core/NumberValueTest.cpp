/*
 * Pins down which texts and doubles count as numbers. IsNumericValue takes what reads as a finite
 * number; IsNumberValue also wants the value, rounded half to even, to fit a signed 32-bit
 * integer, and with a true second argument to be above zero after rounding. A table sends each
 * text through both, and the later tests take ties and plain doubles.
 */
#include <gtest/gtest.h>

#include <limits>

#include "core/modMainStart.h"

namespace {

using modMainStart::IsNumberValue;
using modMainStart::IsNumericValue;

TEST(NumberValue, ConversionTable) {
  struct Case {
    const char* text;
    bool number;        // IsNumberValue, any sign
    bool positiveOnly;  // IsNumberValue, positive only
    bool numeric;       // IsNumericValue
  };
  // A lone comma works as a decimal separator, so "2,5" is 2.5, but a comma together with a point
  // is refused. Blanks may surround the number but not follow its sign.
  const Case cases[] = {
      {"0", true, false, true},
      {"1", true, true, true},
      {"-3", true, false, true},
      {"0.5", true, false, true},  // rounds to 0
      {"1.5", true, true, true},   // rounds to 2
      {"0,5", true, false, true},
      {"2,5", true, true, true},
      {"  7  ", true, true, true},
      {"+8", true, true, true},
      {"1e3", true, true, true},
      {"2.5E-1", true, false, true},
      {".5", true, false, true},
      {"1.", true, true, true},
      {"2147483647", true, true, true},
      {"2147483647.4", true, true, true},
      {"2147483647.5", false, false, true},  // rounds to 2147483648
      {"2147483648", false, false, true},
      {"-2147483648", true, false, true},
      {"-2147483649", false, false, true},
      {"1e400", false, false, false},
      {"", false, false, false},
      {"   ", false, false, false},
      {"12abc", false, false, false},
      {"abc", false, false, false},
      {".", false, false, false},
      {"1.2.3", false, false, false},
      {"1,000.5", false, false, false},
      {"1e", false, false, false},
      {"- 1", false, false, false},
      {"0x10", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(IsNumberValue(c.text, false), c.number);
    EXPECT_EQ(IsNumberValue(c.text, true), c.positiveOnly);
    EXPECT_EQ(IsNumericValue(c.text), c.numeric);
  }
}

// The range is checked after rounding, so ties decide at the limits too: -2147483648.5 goes to the
// even neighbour inside the range, while 2147483647.5 in the table goes to the one outside.
TEST(NumberValue, HalvesRoundToEven) {
  // Positive only tells the rounded value: 0.5 -> 0, 1.5 -> 2, 2.5 -> 2, 0.51 -> 1.
  EXPECT_FALSE(IsNumberValue("0.5", true));
  EXPECT_TRUE(IsNumberValue("0.51", true));
  EXPECT_TRUE(IsNumberValue("1.5", true));
  EXPECT_FALSE(IsNumberValue("-0.5", true));
  EXPECT_TRUE(IsNumberValue("-2147483648.5", false));   // rounds to -2147483648
  EXPECT_FALSE(IsNumberValue("-2147483649.5", false));  // rounds to -2147483650
  EXPECT_TRUE(IsNumberValue("2147483646.5", false));    // rounds to 2147483646
}

TEST(NumberValue, NumbersAsNumbers) {
  EXPECT_TRUE(IsNumberValue(2.5, true));
  EXPECT_FALSE(IsNumberValue(0.5, true));
  EXPECT_FALSE(IsNumberValue(2147483648.0, false));
  EXPECT_TRUE(IsNumericValue(2147483648.0));
  // NaN compares false with everything, so a pair of "too small" and "too large" tests would let
  // it pass; it needs its own check.
  EXPECT_FALSE(IsNumericValue(std::numeric_limits<double>::quiet_NaN()));
  EXPECT_FALSE(IsNumberValue(std::numeric_limits<double>::infinity(), false));
}

}  // namespace
