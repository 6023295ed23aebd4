// The shortcut dialog's checks without a window: OK over the rows' lists (the exit row, rows
// without a key, duplicates, what is stored), the Esc rule, and the background filling's order.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/ConfigStore.h"
#include "core/modConfigValidation.h"
#include "dialogs/ShortcutEditing.h"

namespace {

using dialogs::ShortcutList;
using dialogs::ShortcutListPlace;
using dialogs::ShortcutRows;
using modShortcutKeys::KeySlot;
using modShortcutKeys::ModifierSlot;

constexpr int kCtrl = 1, kAlt = 3;
constexpr int kA = 13, kF4 = 4;
constexpr int kModifiers = 4, kKeys = 62;

// A list the user has opened (filled) with this entry chosen.
void Choose(ShortcutList& list, int index, int entries) {
  list.count = entries;
  list.selected = index;
}
void ChooseModifier(ShortcutRows& rows, int row, int index) {
  Choose(rows[row].modifier, index, kModifiers);
}
void ChooseKey(ShortcutRows& rows, int row, int index) {
  Choose(rows[row].key, index, kKeys);
}

class ShortcutEditing : public testing::Test {
 protected:
  ShortcutEditing() {
    modConfigValidation::ValidateConfig(store, {"MS Sans Serif", 0.5});
    store.ConfigDirty.assign(store.ConfigDirty.size(), false);
    store.ConfigChanged = false;
  }

  // Every list unfilled, standing for what the store holds, as the dialog loads them.
  ShortcutRows Loaded() const {
    ShortcutRows rows;
    for (int row = 0; row < dialogs::kShortcutRows; ++row) {
      rows[row].modifier = {store.Slot(ModifierSlot(row)), 1, 0};
      rows[row].key = {store.Slot(KeySlot(row)), 1, 0};
    }
    return rows;
  }

  std::string Stored(int row) const { return store.Slot(ModifierSlot(row)) + "," + store.Slot(KeySlot(row)); }

  ConfigStore store;
};

TEST_F(ShortcutEditing, OkAtOnceStoresTheLoadedPairsWithKeylessRowsWithoutModifierAndFlagsAll98) {
  // Ctrl without a key, as an earlier version could leave it.
  store.Slot(ModifierSlot(44)) = "1";
  ShortcutRows rows = Loaded();
  const dialogs::ShortcutCheck check = dialogs::CheckShortcuts(rows);
  EXPECT_FALSE(check.refused);
  for (int row = 0; row < dialogs::kShortcutRows; ++row) EXPECT_FALSE(check.red[row]) << row;
  dialogs::StoreShortcuts(rows, store);
  EXPECT_EQ(Stored(0), "1,13");
  EXPECT_EQ(Stored(48), "2,55");
  EXPECT_EQ(Stored(39), "3,4");
  EXPECT_EQ(Stored(44), "0,0");
  EXPECT_EQ(Stored(3), "0,0");
  for (int row = 0; row < dialogs::kShortcutRows; ++row) {
    EXPECT_TRUE(store.ConfigDirty[ModifierSlot(row)]) << row;
    EXPECT_TRUE(store.ConfigDirty[KeySlot(row)]) << row;
  }
  EXPECT_TRUE(store.ConfigChanged);
}

// What OK does to rows changed in their lists: whether it refuses, which captions turn red, and
// what a stored OK writes for some rows.
TEST_F(ShortcutEditing, OkResolvesExitAndKeylessRowsAndRefusesDuplicates) {
  struct Case {
    const char* name;
    std::function<void(ShortcutRows&)> change;
    std::vector<int> red;
    std::vector<std::pair<int, const char*>> stored;  // only when not refused
  };
  const Case cases[] = {
      {"a modifier left without a key is dropped", [](ShortcutRows& rows) { ChooseKey(rows, 5, 0); }, {}, {{5, "0,0"}}},
      {"two rows with Ctrl+A: both red",
       [](ShortcutRows& rows) {
         ChooseModifier(rows, 2, kCtrl);
         ChooseKey(rows, 2, kA);
       },
       {0, 2},
       {}},
      {"three rows sharing a pair: all three red",
       [](ShortcutRows& rows) {
         for (int row : {9, 11}) {
           ChooseModifier(rows, row, kCtrl);
           ChooseKey(rows, row, kA);
         }
       },
       {0, 9, 11},
       {}},
      {"Alt+F4 taken from exit",
       [](ShortcutRows& rows) {
         ChooseModifier(rows, 30, kAlt);
         ChooseKey(rows, 30, kF4);
       },
       {},
       {{30, "3,4"}, {39, "0,0"}}},
      {"two rows without a key are no duplicates, whatever their modifiers",
       [](ShortcutRows& rows) {
         ChooseKey(rows, 5, 0);
         ChooseKey(rows, 6, 0);
         ChooseKey(rows, 7, 0);
         ChooseModifier(rows, 7, 0);
       },
       {},
       {{5, "0,0"}, {6, "0,0"}, {7, "0,0"}, {44, "0,0"}}},
      // The key list was opened (before the background filling reached it); the modifier stands
      // for its stored index.
      {"an unfilled modifier beside a filled key list",
       [](ShortcutRows& rows) { ChooseKey(rows, 0, 19); },
       {},
       {{0, "1,19"}}},
      {"exit without a key loses its modifier", [](ShortcutRows& rows) { ChooseKey(rows, 39, 0); }, {}, {{39, "0,0"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConfigStore before = store;
    ShortcutRows rows = Loaded();
    c.change(rows);
    const dialogs::ShortcutCheck check = dialogs::CheckShortcuts(rows);
    std::vector<int> red;
    for (int row = 0; row < dialogs::kShortcutRows; ++row) {
      if (check.red[row]) red.push_back(row);
    }
    EXPECT_EQ(red, c.red);
    EXPECT_EQ(check.refused, !c.red.empty());
    if (!check.refused) dialogs::StoreShortcuts(rows, store);
    for (const auto& [row, pair] : c.stored) EXPECT_EQ(Stored(row), pair) << "row " << row;
    store = before;
  }
}

TEST_F(ShortcutEditing, AFixedDuplicateIsStoredAtTheNextOkAndTheResetsOfARefusedOneStay) {
  ShortcutRows rows = Loaded();
  ChooseModifier(rows, 2, kCtrl);
  ChooseKey(rows, 2, kA);
  rows[5].modifier.storedIndex = "1";  // Ctrl
  rows[5].key.storedIndex = "0";
  dialogs::ShortcutCheck check = dialogs::CheckShortcuts(rows);
  ASSERT_TRUE(check.refused);
  // Row 5's modifier was reset all the same, as its unfilled list shows.
  EXPECT_EQ(rows[5].modifier.storedIndex, "0");
  EXPECT_NE(std::find(check.resets.begin(), check.resets.end(), ShortcutListPlace{5, false}), check.resets.end());

  ChooseKey(rows, 2, 19);  // G
  check = dialogs::CheckShortcuts(rows);
  EXPECT_FALSE(check.refused);
  EXPECT_FALSE(check.red[0] || check.red[2]);
  dialogs::StoreShortcuts(rows, store);
  EXPECT_EQ(Stored(2), "1,19");
  EXPECT_EQ(Stored(5), "0,0");
}

// Only filled lists count, by their chosen position against the stored number.
TEST_F(ShortcutEditing, EscClosesOnlyWhileNoFilledListDiffersFromTheStore) {
  struct Case {
    const char* name;
    std::function<void(ShortcutRows&)> change;
    bool closes;
  };
  const Case cases[] = {
      {"nothing touched", [](ShortcutRows&) {}, true},
      {"lists opened, nothing chosen",
       [](ShortcutRows& rows) {
         ChooseModifier(rows, 0, kCtrl);
         ChooseKey(rows, 0, kA);
       },
       true},
      {"changed and changed back", [](ShortcutRows& rows) { ChooseKey(rows, 11, 4); }, true},
      {"a key changed", [](ShortcutRows& rows) { ChooseKey(rows, 11, 5); }, false},
      {"a modifier changed", [](ShortcutRows& rows) { ChooseModifier(rows, 48, 0); }, false},
      {"the hidden exit row's list changed", [](ShortcutRows& rows) { ChooseKey(rows, 39, 0); }, false},
      // An unfilled list has never been changed, whatever it stands for.
      {"an unfilled list reset by a refused OK", [](ShortcutRows& rows) { rows[0].modifier.storedIndex = "0"; }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShortcutRows rows = Loaded();
    c.change(rows);
    EXPECT_EQ(dialogs::EscapeCloses(rows, store), c.closes);
  }
}

std::string Describe(const ShortcutListPlace& place) {
  return std::to_string(place.row) + (place.key ? "k" : "m");
}

// Runs the filling to its end, `during` playing the user after each list; the lists in order.
std::vector<std::string> FillingOrder(ShortcutRows rows, const std::function<void(ShortcutRows&, int)>& during = {}) {
  dialogs::BackgroundFilling filling;
  std::vector<std::string> order;
  while (std::optional<ShortcutListPlace> next = filling.Next(rows)) {
    ShortcutList& list = next->key ? rows[next->row].key : rows[next->row].modifier;
    if (!list.Filled()) list.count = next->key ? kKeys : kModifiers;
    order.push_back(Describe(*next));
    if (during) during(rows, static_cast<int>(order.size()));
    if (order.size() > 200) break;
  }
  return order;
}

TEST_F(ShortcutEditing, TheBackgroundFillingGoesFromTheLastRowUpKeyListFirst) {
  const std::vector<std::string> order = FillingOrder(Loaded());
  ASSERT_EQ(order.size(), 98u);
  EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + 4),
            (std::vector<std::string>{"48k", "48m", "47k", "47m"}));
  EXPECT_EQ(order.back(), "0m");
}

TEST_F(ShortcutEditing, TheFillingPassesOverRowsWhoseKeyListTheUserOpened) {
  ShortcutRows rows = Loaded();
  ChooseKey(rows, 30, 24);
  // And one opened while the filling runs, before it gets there.
  const std::vector<std::string> order = FillingOrder(rows, [](ShortcutRows& r, int step) {
    if (step == 2) ChooseKey(r, 10, 53);
  });
  EXPECT_EQ(order.size(), 94u);
  for (const char* list : {"30k", "30m", "10k", "10m"})
    EXPECT_EQ(std::count(order.begin(), order.end(), list), 0) << list;
}

// A row the pass went through and left unfilled is tried again in another pass.
TEST_F(ShortcutEditing, APassThatLeftARowUnfilledIsFollowedByAnother) {
  ShortcutRows rows = Loaded();
  dialogs::BackgroundFilling filling;
  std::vector<std::string> order;
  bool emptiedOnce = false;
  while (std::optional<ShortcutListPlace> next = filling.Next(rows)) {
    ShortcutList& list = next->key ? rows[next->row].key : rows[next->row].modifier;
    list.count = next->key ? kKeys : kModifiers;
    // Row 20's key list does not take the first time.
    if (next->row == 20 && next->key && !emptiedOnce) {
      list.count = 1;
      emptiedOnce = true;
    }
    order.push_back(Describe(*next));
    ASSERT_LT(order.size(), 200u);
  }
  ASSERT_EQ(order.size(), 100u);
  EXPECT_EQ(order[98], "20k");
  EXPECT_EQ(order[99], "20m");
}

}  // namespace
