/*
 * Checks how settings from older program versions are carried over to the current one. Migrate
 * runs the steps on a store filled by hand, with no file behind it, and the tests then compare
 * slot texts. The steps get the version number as an argument, read before slot 215 is
 * overwritten.
 */
#include "core/modConfigMigration.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/ConfigStore.h"

namespace {

using Slots = std::map<int, std::string>;

// The validation pass's order: the previous version first, then the stamp, then each step.
void Migrate(ConfigStore& store) {
  // Taken before the stamp replaces slot 215 with "2820"; read afterwards, an old store would look
  // current and the steps would leave it alone.
  const int32_t previous = modConfigMigration::PreviousVersion(store);
  modConfigMigration::StampVersion(store);
  modConfigMigration::MigrateSharpening(store, previous);
  modConfigMigration::MigrateNextPreviousKeys(store, previous);
  modConfigMigration::MigrateShortcut32(store, previous);
}

// Versions that give no number, such as "" and "abc", reset the reminder count but change nothing
// else here, while "224,4" acts like 224.
TEST(ConfigMigration, ByPreviousVersion) {
  // Before: the reminder count 208 "3", sharpening 89 "8", rows 16/17 keys N/B (26/14), row 32
  // "1"/"20".
  const Slots before = {{208, "3"}, {89, "8"}, {177, "26"}, {178, "14"}, {147, "1"}, {193, "20"}};
  struct Case {
    const char* version;
    Slots changed;  // slots that differ from `before` afterwards, besides 215
  };
  const Case cases[] = {
      {"2810", {{208, "0"}}},
      {"240", {{208, "0"}, {89, "5"}}},
      {"", {{208, "0"}}},
      {"abc", {{208, "0"}}},
      {"2700", {{208, "0"}}},
      {"2820", {}},
      {"230", {{208, "0"}, {89, "5"}, {147, ""}, {193, ""}}},
      {"224", {{208, "0"}, {89, "5"}, {147, ""}, {193, ""}, {177, "14"}, {178, "26"}}},
      {"224,4", {{208, "0"}, {89, "5"}, {147, ""}, {193, ""}, {177, "14"}, {178, "26"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("version \"") + c.version + "\"");
    ConfigStore store;
    for (const auto& [slot, text] : before) store.Config[slot] = text;
    store.Config[215] = c.version;
    Migrate(store);
    EXPECT_EQ(store.Config[215], "2820");
    // Goes through all of `before`, so a slot changed without need fails just like a missed
    // change.
    for (const auto& [slot, text] : before) {
      auto changed = c.changed.find(slot);
      EXPECT_EQ(store.Config[slot], changed == c.changed.end() ? text : changed->second) << "slot " << slot;
    }
  }
}

TEST(ConfigMigration, KeysAreSwappedOnlyWhenBothAreTheOldDefaults) {
  struct Case {
    const char* row16;
    const char* row17;
    const char* row16After;
    const char* row17After;
  };
  // Numbers count here, not texts: " 26 " with "14.0" is swapped and comes out as plain "14" and
  // "26". A pair already swapped stays, so a second run would not undo the first.
  const Case cases[] = {
      {"26", "14", "14", "26"}, {" 26 ", "14.0", "14", "26"}, {"26", "15", "26", "15"},
      {"14", "26", "14", "26"}, {"", "14", "", "14"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.row16) + "/" + c.row17);
    ConfigStore store;
    store.Config[177] = c.row16;
    store.Config[178] = c.row17;
    modConfigMigration::MigrateNextPreviousKeys(store, 224);
    EXPECT_EQ(store.Config[177], c.row16After);
    EXPECT_EQ(store.Config[178], c.row17After);
  }
}

}  // namespace
