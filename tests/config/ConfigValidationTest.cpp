/*
 * Checks the pass that turns whatever a settings file holds into values the program can use. Most
 * cases put a few texts into a store that otherwise looks like a used, current configuration, run
 * ValidateConfig and compare the slots named. Validation also migrates older files and fills
 * tables in modMainStart, so its effects reach beyond the store. The last test opens, validates
 * and writes a configuration from nothing and compares the result with a stored file.
 */
#include "core/modConfigValidation.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "config/ConfigFiles.h"
#include "core/ConfigStore.h"
#include "core/modConfig.h"
#include "core/modConfigSlots.h"
#include "core/modMainStartState.h"
#include "core/modPUC.h"
#include "platform/Clock.h"
#include "support/TestFolders.h"

namespace {

using configtest::Slots;
using modConfigValidation::ValidateConfig;
using modConfigValidation::ValidationInputs;

// The font name fills slot 224 when that is empty, and the fraction gives the run number in slot
// 82, here "500". Fixed values keep the results repeatable.
const ValidationInputs kInputs{"DejaVu Sans", 0.5};

// A configuration in use for some time, written by this version, plus the given slots.
ConfigStore Validated(const Slots& slots, const ValidationInputs& inputs = kInputs) {
  ConfigStore store;
  // Text in slot 11 marks the configuration as used. With it, an empty slot 334 becomes "0"; with
  // slot 11 empty, as at a first start, it becomes "1".
  store.Config[11] = "5";
  // The current version keeps the migration steps from changing the slots under test.
  store.Config[215] = "2820";
  // Comes after the two presets, so a case can replace them, as the first start cases do with slot
  // 11 and the version cases with slot 215.
  for (const auto& [slot, text] : slots) store.Config[slot] = text;
  ValidateConfig(store, inputs);
  return store;
}

// Slot 10 holds the start counter in scrambled form. Plain text such as "12x" there does not count
// as a number and ends up as a scrambled "1".
std::string Scrambled(const char* text) {
  return modPUC::EncodeString(text);
}

std::string Describe(const Slots& slots) {
  std::string text;
  for (const auto& [slot, value] : slots) text += " " + std::to_string(slot) + "=\"" + value + "\"";
  return text;
}

// `after` names only the slots worth checking; changes to other slots go unnoticed. A slot that
// must stay as it was therefore has to be listed there as well.
struct SlotCase {
  const char* name;
  Slots before;
  Slots after;
};

// Every case gets a store of its own, so no case sees the results of an earlier one.
void CheckCases(const std::vector<SlotCase>& cases) {
  for (const SlotCase& c : cases) {
    SCOPED_TRACE(std::string(c.name) + ":" + Describe(c.before));
    ConfigStore store = Validated(c.before);
    for (const auto& [slot, text] : c.after) {
      EXPECT_EQ(store.Config[slot], text) << "slot " << slot << " (" << modConfigSlots::SlotInfoOf(slot).meaning << ")";
    }
  }
}

// Intervals are rounded to one decimal with halves going to the even digit: "2.25" gives "2.2" and
// "2.35" gives "2.4". A comma counts as the decimal point. Counters above 1000000000 fall back to
// 100000000, a tenth of the cap, while the cap itself stays. Old line jumps are converted: 1 gives
// 105 and 20 gives 200, which fits 100 + 5 × n, whereas 21 is no longer an old value and gives
// 130.
TEST(ConfigValidation, SlotRules) {
  // A shortcut is a pair of texts, for row 39 in slots 154 and 200. When two rows hold the same
  // pair, the later one is emptied to "0"/"0": row 31 loses "0"/"3" to row 9. Exit, row 39, is the
  // exception and gives way to row 41 and to an extra place. An extra place otherwise loses to a
  // row, and the second of two equal extra places loses to the first. Since texts are compared,
  // "1.0" and "1" do not clash.
  CheckCases({
      {"interval below 0.1", {{8, "0.05"}}, {{8, "2"}}},
      {"interval 0.1", {{8, "0,1"}}, {{8, "0.1"}}},
      {"interval halves to even, down", {{8, "2.25"}}, {{8, "2.2"}}},
      {"interval halves to even, up", {{8, "2.35"}}, {{8, "2.4"}}},
      {"interval comma", {{8, "2,5"}}, {{8, "2.5"}}},
      {"interval whole", {{8, "7.0"}}, {{8, "7"}}},
      {"interval two decimals", {{8, "1.04"}}, {{8, "1"}}},
      {"interval 999", {{8, "999"}}, {{8, "999"}}},
      {"interval above 999", {{8, "999.5"}}, {{8, "2"}}},
      {"interval word", {{8, "abc"}}, {{8, "2"}}},
      {"start counter above the cap", {{10, Scrambled("1000000001")}}, {{10, Scrambled("100000000")}}},
      {"start counter at the cap", {{10, Scrambled("1000000000")}}, {{10, Scrambled("1000000000")}}},
      {"start counter 0", {{10, Scrambled("0")}}, {{10, Scrambled("1")}}},
      {"start counter not scrambled", {{10, "12x"}}, {{10, Scrambled("1")}}},
      {"minutes above the cap", {{11, "1000000001"}}, {{11, "100000000"}}},
      {"minutes negative", {{11, "-5"}}, {{11, "1"}}},
      {"minutes with decimals", {{11, "12.6"}}, {{11, "12.6"}}},
      {"counter negative", {{63, "-1"}}, {{63, "0"}}},
      {"counter word", {{66, "many"}}, {{66, "0"}}},
      {"created archives: counter, then whole", {{288, "2000000000"}, {289, "-3"}}, {{288, "100000000"}, {289, "0"}}},
      {"bookmark pages",
       {{53, "0"}, {54, "12000"}, {55, ""}, {56, "5.4"}, {57, "0.4"}, {61, "9999"}},
       {{53, "1"}, {54, "1"}, {55, "1"}, {56, "5.4"}, {57, "1"}, {61, "9999"}}},
      {"music strip old on", {{62, "1"}}, {{62, "2"}}},
      {"music strip unknown", {{62, "5"}}, {{62, "0"}}},
      {"music strip always", {{62, "3"}}, {{62, "3"}}},
      {"transition out of range", {{105, "25"}}, {{105, "0"}}},
      {"transition negative", {{105, "-1"}}, {{105, "0"}}},
      {"transition word", {{105, "x"}}, {{105, "4"}}},
      {"transition last", {{105, "18"}}, {{105, "18"}}},
      {"line jump 30 %", {{248, "30"}}, {{248, "130"}}},
      {"line jump old 20", {{248, "20"}}, {{248, "200"}}},
      {"line jump old 21", {{248, "21"}}, {{248, "130"}}},
      {"line jump old 1", {{248, "1"}}, {{248, "105"}}},
      {"line jump 150", {{248, "150"}}, {{248, "150"}}},
      {"line jump 250", {{248, "250"}}, {{248, "130"}}},
      {"line jump 0", {{248, "0"}}, {{248, "150"}}},
      {"shadow, used configuration, empty", {{334, ""}}, {{334, "0"}}},
      {"shadow, used configuration, on", {{334, "1"}}, {{334, "1"}}},
      {"shadow, first start, empty", {{11, ""}, {334, ""}}, {{334, "1"}, {11, "1"}}},
      {"shadow, first start, off", {{11, ""}, {334, "0"}}, {{334, "0"}}},
      {"font size", {{317, "20"}, {316, "3"}}, {{317, "6"}, {316, "0"}}},
      {"font size small", {{317, "2"}}, {{317, "6"}}},
      {"font size 10", {{317, "10"}}, {{317, "10"}}},
      {"enlargement cap", {{303, "50"}, {70, "2"}}, {{303, "200"}, {70, "0"}}},
      {"enlargement cap high", {{303, "1000"}, {70, "1"}}, {{303, "200"}, {70, "1"}}},
      {"wheel and cursor steps", {{244, "60"}, {302, "0"}}, {{244, "4"}, {302, "5"}}},
      {"mouse",
       {{30, "20"}, {40, "3"}, {39, "20"}, {41, "21"}, {272, "3"}, {276, "3"}, {273, "20"}},
       {{30, "20"}, {40, "8"}, {39, "20"}, {41, "8"}, {272, "1"}, {276, "3"}, {273, "20"}}},
      {"margin cropping", {{290, "3"}, {291, "1"}}, {{290, "0"}, {291, "1"}}},
      {"margin mode", {{291, "3"}}, {{291, "1"}}},
      {"set texts are exact", {{7, "1.0"}, {68, " 2"}, {99, "6"}}, {{7, "2"}, {68, "0"}, {99, "6"}}},
      {"forced", {{102, "0"}, {242, "0"}, {28, "200"}}, {{102, "1"}, {242, "1"}, {28, "201"}}},
      {"empty-only defaults",
       {{221, "255"}, {223, ""}, {224, "Serif"}, {229, "x"}},
       {{221, "255"}, {223, "-2147483640"}, {224, "Serif"}, {229, "x"}}},
      {"window place",
       {{111, "-5"}, {113, "-5"}, {22, "x"}, {97, "0"}},
       {{111, "-5"}, {113, "0"}, {22, "0"}, {97, "1"}}},
      {"version stamp", {{215, "2700"}, {208, "4"}, {89, "8"}}, {{215, "2820"}, {208, "0"}, {89, "8"}}},
      {"sharpening before 242", {{215, "241"}, {89, "8"}}, {{89, "5"}}},
      {"sharpening out of range", {{89, "11"}}, {{89, "5"}}},
      {"unchecked slots stay",
       {{318, "x"}, {320, "9"}, {34, "y"}, {12, "/a.cbz"}},
       {{318, "x"}, {320, "9"}, {34, "y"}}},
      // Shortcuts: rows 0-45 in slots 115 + row and 161 + row; extra places in 250-254 and 255-259.
      {"later duplicate row loses",
       {{115 + 31, "0"}, {161 + 31, "3"}},
       {{115 + 31, "0"}, {161 + 31, "0"}, {115 + 9, "0"}, {161 + 9, "3"}}},
      {"Alt+F4 on row 41 takes it from exit",
       {{115 + 41, "3"}, {161 + 41, "4"}},
       {{115 + 41, "3"}, {161 + 41, "4"}, {115 + 39, "0"}, {161 + 39, "0"}}},
      {"extra place equal to exit", {{253, "3"}, {258, "4"}}, {{253, "3"}, {258, "4"}, {154, "0"}, {200, "0"}}},
      {"extra place equal to a row", {{254, "1"}, {259, "13"}}, {{254, "0"}, {259, "0"}, {115, "1"}, {161, "13"}}},
      {"extra places equal",
       {{253, "0"}, {258, "1"}, {254, "0"}, {259, "1"}},
       {{253, "0"}, {258, "1"}, {254, "0"}, {259, "0"}}},
      {"texts, not numbers, are compared",
       {{115 + 5, "1.0"}, {161 + 5, "18"}, {115 + 20, "1"}, {161 + 20, "18"}},
       {{115 + 5, "1.0"}, {161 + 5, "18"}, {115 + 20, "1"}, {161 + 20, "18"}}},
      {"invalid rows get their defaults",
       {{115, "1"}, {161, "62"}, {116, "4"}, {162, "13"}},
       {{115, "1"}, {161, "13"}, {116, "1"}, {162, "31"}}},
      {"hidden row is always emptied", {{118, "1"}, {164, "20"}}, {{118, "0"}, {164, "0"}}},
      {"reverse line jump follows the line jump key", {{115 + 26, "0"}, {161 + 26, "13"}}, {{252, "2"}, {257, "13"}}},
      {"valid reverse line jump stays", {{252, "1"}, {257, "40"}}, {{252, "1"}, {257, "40"}}},
  });
}

// The fraction is multiplied by 1000 and rounded, so 0.9996 gives 999.6 and then "1000"; the upper
// end can be reached although the fraction stays below 1.
TEST(ConfigValidation, RunNumberComesFromTheRandomFraction) {
  EXPECT_EQ(Validated({}, {"", 0.5}).Config[82], "500");
  EXPECT_EQ(Validated({}, {"", 0.9996}).Config[82], "1000");
  EXPECT_EQ(Validated({}, {"", 0.0}).Config[82], "0");
  EXPECT_EQ(Validated({{224, ""}}, {"Noto Sans", 0}).Config[224], "Noto Sans");
}

// A file written by version 220: rows 16/17 still on Ctrl+N/Ctrl+B, row 32 of the old meaning,
// a sharpening of the old scale.
TEST(ConfigValidation, OldVersionFileMigrates) {
  // Rows are written as base plus row: row 16 lies in slots 131 and 177, row 32 in 147 and 193.
  // Version 220 is old enough for all the migration steps to act at once.
  const Slots old = {{215, "220"},    {208, "2"},       {89, "9"},       {115 + 16, "1"}, {161 + 16, "26"},
                     {115 + 17, "1"}, {161 + 17, "14"}, {115 + 32, "1"}, {161 + 32, "20"}};
  ConfigStore store = Validated(old);
  EXPECT_EQ(store.Config[215], "2820");
  EXPECT_EQ(store.Config[208], "0");
  EXPECT_EQ(store.Config[89], "5");
  EXPECT_EQ(store.Config[161 + 16], "14") << "row 16 on Ctrl+B";
  EXPECT_EQ(store.Config[161 + 17], "26") << "row 17 on Ctrl+N";
  EXPECT_EQ(store.Config[115 + 32], "0") << "row 32 back to M";
  EXPECT_EQ(store.Config[161 + 32], "25");

  // With one of the two keys changed, the pair no longer matches the old defaults, so row 17 keeps
  // "14" as well. Moving it alone could put two rows on one key.
  Slots otherKey = old;
  otherKey[161 + 16] = "36";  // Ctrl+X: the user's own choice stays
  store = Validated(otherKey);
  EXPECT_EQ(store.Config[161 + 16], "36");
  EXPECT_EQ(store.Config[161 + 17], "14");

  // Each step has its own version limit. At 230 the key exchange is skipped, while row 32 and the
  // sharpening are still converted.
  Slots newer = old;
  newer[215] = "230";  // after the exchange, before the change of row 32
  store = Validated(newer);
  EXPECT_EQ(store.Config[161 + 16], "26");
  EXPECT_EQ(store.Config[161 + 32], "25");
  EXPECT_EQ(store.Config[89], "5");
}

TEST(ConfigValidation, FillsTheSlideshowAndMouseTables) {
  // The tables are shared by the whole program and keep their content from test to test, so they
  // are cleared first; otherwise entries left by an earlier validation could pass for the result
  // of this one.
  modMainStart::ResetCoreState();
  // The returned store is dropped on purpose, as only the tables count here. The "x" in slot 283
  // stands for an unreadable entry, which must still leave a usable number in its table.
  Validated({{8, "2.35"}, {30, "20"}, {283, "x"}, {279, "9"}, {285, "3"}});
  ASSERT_EQ(modMainStart::PageShowTimes.size(), 2u);
  // Holds the interval after rounding, so it agrees with slot 8 and not with the "2.35" that was
  // given.
  EXPECT_EQ(modMainStart::PageShowTimes[1], 2.4);
  // Entry button - 1 + 6 * side; buttons 1 left, 2 right, 4 middle, 5 and 6 extra; entry 2 unused.
  const std::array<int16_t, 12> clicks = {3, 5, 0, 20, 1, 2, 3, 5, 0, 1, 1, 2};
  // Same layout as the single clicks. The 9 from slot 279 stands in entry 6, which is button 1 on
  // side 1: 1 - 1 + 6 * 1. In the table above, the 20 from slot 30 stands in entry 3, button 4 on
  // side 0.
  const std::array<int16_t, 12> doubleClicks = {14, 8, 0, 8, 8, 8, 9, 8, 0, 8, 8, 8};
  EXPECT_EQ(modMainStart::MouseClickActions, clicks);
  EXPECT_EQ(modMainStart::MouseDblClickActions, doubleClicks);
}

// Each entry must begin right after the previous one ends, so a gap, an overlap or a wrong order
// shows up at the first entry that breaks the chain.
TEST(ConfigValidation, SlotCatalogueCoversEverySlotOnce) {
  int next = 0;
  for (const modConfigSlots::SlotInfo& info : modConfigSlots::AllSlotInfo()) {
    EXPECT_EQ(info.first, next) << info.meaning;
    EXPECT_LE(info.first, info.last) << info.meaning;
    next = info.last + 1;
  }
  // Catches a catalogue that stops early, which the loop alone would not notice.
  EXPECT_EQ(next, kConfigSlots);
  // A slot in the middle of a group is answered with the whole group, so 200 leads to the entry
  // that begins at 161.
  EXPECT_EQ(modConfigSlots::SlotInfoOf(200).first, 161);
  EXPECT_EQ(modConfigSlots::SlotInfoOf(360).last, 360);
}

// The file a first start writes from nothing, compared with tests/fixtures/config/
// empty-file-validated.cfg. After a deliberate change of a default, regenerate it on purpose:
//   PELMORAD_REGENERATE_GOLDEN=1 build/bin/config_tests --gtest_filter=ConfigValidation.EmptyFileGivesTheGoldenFile
// and review the difference before committing it. The clock, the time zone, the common font and
// the random number are fixed, so the file is the same on every machine.
TEST(ConfigValidation, EmptyFileGivesTheGoldenFile) {
  using namespace std::chrono;
  // The guards stand before the store is opened because the date texts in slots 84 and 209 come
  // from the clock and the time zone. The FakeClock is declared before the ScopedClock that refers
  // to it, so it is also destroyed after it.
  configtest::ScopedTimeZone utc("UTC");
  platform::FakeClock clock(0, system_clock::time_point{sys_days{2026y / 3 / 14} + 9h + 5min + 7s});
  platform::ScopedClock scopedClock(clock);
  pmtest::IsolatedEnvironment env;
  ConfigStore store;
  // Open, validate, write: validation needs the slots that opening sets up, and the file must show
  // them as validation left them.
  modConfig::OpenConfigAtStart(store, modConfig::CurrentConfigFolders());
  ValidateConfig(store, kInputs);
  modConfig::WriteWholeConfig(store);
  const std::string written = pmtest::ReadFile(store.ConfigFile.GetPath());

  const std::string goldenPath = std::string(PELMORAD_FIXTURES_DIR) + "/config/empty-file-validated.cfg";
  // Ends in a skip and not in a pass, since comparing the new file with itself would prove
  // nothing.
  if (std::getenv("PELMORAD_REGENERATE_GOLDEN") != nullptr) {
    ASSERT_TRUE(pmtest::WriteFile(goldenPath, written));
    GTEST_SKIP() << "regenerated " << goldenPath;
  }
  const std::vector<std::string> golden = configtest::FileSlots(goldenPath);
  const std::vector<std::string> actual = configtest::FileSlots(store.ConfigFile.GetPath());
  // Compared slot by slot so that a failure names the slot and its meaning; the comparison of the
  // whole bytes further down could only say that something differs.
  for (int slot = 0; slot < kConfigSlots; ++slot) {
    EXPECT_EQ(actual[slot], golden[slot]) << "slot " << slot << " (" << modConfigSlots::SlotInfoOf(slot).meaning << ")";
  }
  EXPECT_EQ(configtest::LineCount(store.ConfigFile.GetPath()), kConfigSlots);
  EXPECT_EQ(written, pmtest::ReadFile(goldenPath)) << "same lines, other bytes (line ends?)";

  // What an empty file must give, independently of the golden file.
  const Slots stated = {{7, "2"},
                        {8, "2"},
                        {9, "1"},
                        {11, "1"},
                        {53, "1"},
                        {61, "1"},
                        {62, "0"},
                        {68, "0"},
                        {97, "1"},
                        {102, "1"},
                        {110, "1"},
                        {111, "0"},
                        {114, "0"},
                        {208, "0"},
                        {209, "2026-03-14 09:05:07"},
                        {215, "2820"},
                        {221, "-2147483633"},
                        {222, "-2147483633"},
                        {223, "-2147483640"},
                        {229, "0"},
                        {242, "1"},
                        {248, "150"},
                        {303, "200"},
                        {334, "1"},
                        {253, ""},
                        {254, ""},
                        {258, ""},
                        {259, ""},
                        {118, "0"},
                        {164, "0"},
                        {159, "0"},
                        {205, "0"},
                        {84, "2026-03-14"},
                        {2, ""},
                        {320, ""},
                        {333, ""},
                        {335, ""},
                        {360, ""},
                        {28, "201"}};
  // Checked against the file just written and not against the golden one, so a default that went
  // wrong and was then regenerated into the golden file still fails here.
  for (const auto& [slot, text] : stated) EXPECT_EQ(actual[slot], text) << "slot " << slot;
  // The start count is scrambled in the file, so it is read through a helper and not listed among
  // the plain texts above.
  EXPECT_EQ(configtest::Starts(actual), "1");
}

}  // namespace
