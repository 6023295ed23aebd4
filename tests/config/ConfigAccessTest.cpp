/*
 * Puts exact texts into one slot of the global settings, reads them back through the typed
 * helpers, then checks the other direction from a flag to text. Because that state is shared, both
 * tests reset it before use and at the end.
 */
#include "core/ConfigAccess.h"

#include <gtest/gtest.h>

#include "core/ConfigSlotNames.h"

namespace {

TEST(ConfigAccess, OnlyTheExactTextsReadAsAFlagOrAChoice) {
  struct Case {
    const char* text;
    bool flag, isZero, isTwo;
  } cases[] = {
      {"1", true, false, false},   {"0", false, true, false},   {"", false, false, false},
      {"01", false, false, false}, {" 1", false, false, false}, {"2", false, false, true},
  };
  modMainStart::ResetCoreState();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("text \"") + c.text + "\"");
    // "01" and " 1" would be 1 to a number parser; here neither may pass as a flag.
    modMainStart::Setting(cfg::kWheelTurnsSlot) = c.text;
    EXPECT_EQ(cfg::Flag(cfg::kWheelTurnsSlot), c.flag);
    EXPECT_EQ(cfg::Is(cfg::kWheelTurnsSlot, 0), c.isZero);
    EXPECT_EQ(cfg::Is(cfg::kWheelTurnsSlot, 2), c.isTwo);
    EXPECT_EQ(cfg::IsChoice(c.text, 2), c.isTwo);
  }
  modMainStart::ResetCoreState();
}

TEST(ConfigAccess, SetFlagWritesTheTextAndMarksTheSlotForTheWriter) {
  for (const bool on : {true, false}) {
    SCOPED_TRACE(on ? "on" : "off");
    // Resetting per round keeps the first round's ConfigChanged from satisfying the second.
    modMainStart::ResetCoreState();
    cfg::SetFlag(cfg::kWheelTurnsSlot, on);
    EXPECT_EQ(modMainStart::Setting(cfg::kWheelTurnsSlot), on ? "1" : "0");
    EXPECT_EQ(cfg::Flag(cfg::kWheelTurnsSlot), on);
    EXPECT_TRUE(modMainStart::AppConfig.ConfigChanged);
  }
  modMainStart::ResetCoreState();
}

}  // namespace
