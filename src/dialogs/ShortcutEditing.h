#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "dialogs/ShortcutTables.h"

class ConfigStore;

// The keyboard shortcut dialog's rows as its checks see them, without a window: each row's two
// lists, what OK and Esc decide over them, and the order of the background filling.
namespace dialogs {

// One row list. Unfilled it holds one entry, the choice stored when the dialog loaded; filled it
// holds the whole master list, so a position is an index.
struct ShortcutList {
  // The index stored for the list when the dialog loaded, as text; "0" once OK has reset it.
  std::string storedIndex = "0";
  int count = 1;
  int selected = 0;  // -1: none

  bool Filled() const { return count >= 2; }
};

struct ShortcutRow {
  ShortcutList modifier, key;
};
using ShortcutRows = std::array<ShortcutRow, kShortcutRows>;

// Which list of which row.
struct ShortcutListPlace {
  int row;
  bool key;  // else the modifier list
  bool operator==(const ShortcutListPlace&) const = default;
};

// The index a list stands for: the stored one while it is unfilled, else its selected position.
int16_t GetShortcutComboIndex(const ShortcutList& list);

struct ShortcutPair {
  int16_t modifier, key;
  bool operator==(const ShortcutPair&) const = default;
};
ShortcutPair EffectivePair(const ShortcutRow& row);

// What OK found: the lists it reset to "no modifier" or "no shortcut" (already reset in the rows,
// for the window to follow), the rows whose captions are red now, and whether it refused.
struct ShortcutCheck {
  std::vector<ShortcutListPlace> resets;
  std::array<bool, kShortcutRows> red{};
  bool refused = false;
};
// OK's checks: the exit row gives up a pair another row has; a row without a key loses its
// modifier; every pair that two rows have is marked on both and refuses the OK.
ShortcutCheck CheckShortcuts(ShortcutRows& rows);
// All 98 entries, each flagged, then the store's changed flag.
void StoreShortcuts(const ShortcutRows& rows, ConfigStore& store);

// Esc closes only while no filled list differs from what the store holds for it.
bool EscapeCloses(const ShortcutRows& rows, const ConfigStore& store);

// The background filling: passes over the rows from the last to the first, the key list before
// the modifier list, passing over rows whose key list is filled already; another pass while one
// left a row it went through unfilled.
class BackgroundFilling {
 public:
  // The next list to fill, given the rows as they stand now; nothing when the filling is over.
  std::optional<ShortcutListPlace> Next(const ShortcutRows& rows);

 private:
  int row_ = kShortcutRows - 1;
  bool modifierNext_ = false;
  std::vector<int> visited_;
};

}  // namespace dialogs
