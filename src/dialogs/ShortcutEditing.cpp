/*
 * Decides what the shortcut dialog's OK and Esc do, and which list is filled next, from plain row
 * data. Everything compares lists through GetShortcutComboIndex, so an unfilled list counts with
 * its stored index. CheckShortcuts changes the rows it is given, so it has to run before
 * StoreShortcuts for its resets to be saved.
 */
#include "dialogs/ShortcutEditing.h"

#include <algorithm>
#include <string>

#include "core/ConfigStore.h"
#include "core/modMainStart.h"

namespace dialogs {
namespace {

int16_t NumberOf(const std::string& text) {
  // Text that is not a 16-bit number counts as 0, the empty entry.
  return modMainStart::Integer16Of(text).value_or(0);
}

// An unfilled list is given the one empty entry; either way the empty first entry is chosen.
void ResetToNone(ShortcutList& list) {
  if (!list.Filled()) {
    list.count = 1;
    // An unfilled list is read through its stored index, so setting `selected` alone would not
    // change its effective choice.
    list.storedIndex = "0";
  }
  list.selected = 0;
}

}  // namespace

int16_t GetShortcutComboIndex(const ShortcutList& list) {
  return list.count < 2 ? NumberOf(list.storedIndex) : static_cast<int16_t>(list.selected);
}

ShortcutPair EffectivePair(const ShortcutRow& row) {
  return {GetShortcutComboIndex(row.modifier), GetShortcutComboIndex(row.key)};
}

ShortcutCheck CheckShortcuts(ShortcutRows& rows) {
  ShortcutCheck check;
  auto reset = [&](int row, bool key) {
    ResetToNone(key ? rows[row].key : rows[row].modifier);
    check.resets.push_back({row, key});
  };
  // Exit gives way: another action may take its pair.
  constexpr int kExit = modShortcutKeys::kExitRow;
  if (GetShortcutComboIndex(rows[kExit].key) == 0) {
    reset(kExit, false);
  } else {
    const ShortcutPair exitPair = EffectivePair(rows[kExit]);
    for (int row = 0; row < kShortcutRows; ++row) {
      if (row == kExit || EffectivePair(rows[row]) != exitPair) continue;
      reset(kExit, false);
      reset(kExit, true);
      break;
    }
  }
  // By now the exit row shares no pair with another row, so it cannot turn red. If rows 3 and 8
  // both hold {1, 13}, both turn red and the OK is refused.
  for (int row = 0; row < kShortcutRows; ++row) {
    const ShortcutPair pair = EffectivePair(rows[row]);
    if (pair.key == 0) {
      reset(row, false);
      continue;
    }
    for (int earlier = 0; earlier < row; ++earlier) {
      if (EffectivePair(rows[earlier]) != pair) continue;
      check.red[row] = check.red[earlier] = true;
      check.refused = true;
    }
  }
  return check;
}

void StoreShortcuts(const ShortcutRows& rows, ConfigStore& store) {
  for (int row = 0; row < kShortcutRows; ++row) {
    const ShortcutPair pair = EffectivePair(rows[row]);
    store.ChangeSetting(modShortcutKeys::ModifierSlot(row), std::to_string(pair.modifier));
    store.ChangeSetting(modShortcutKeys::KeySlot(row), std::to_string(pair.key));
  }
}

bool EscapeCloses(const ShortcutRows& rows, const ConfigStore& store) {
  auto differs = [&store](const ShortcutList& list, int slot) {
    // An unfilled list offers only its stored entry, so it has no choice to compare.
    return list.Filled() && list.selected != NumberOf(store.Slot(slot));
  };
  for (int row = 0; row < kShortcutRows; ++row) {
    if (differs(rows[row].modifier, modShortcutKeys::ModifierSlot(row)) ||
        differs(rows[row].key, modShortcutKeys::KeySlot(row)))
      return false;
  }
  return true;
}

std::optional<ShortcutListPlace> BackgroundFilling::Next(const ShortcutRows& rows) {
  if (modifierNext_) {
    modifierNext_ = false;
    // The row moves on only after its modifier list is handed out, so a row's two lists come one
    // after the other.
    return ShortcutListPlace{row_--, false};
  }
  for (;;) {
    for (; row_ >= 0; --row_) {
      if (rows[row_].key.Filled()) continue;
      visited_.push_back(row_);
      modifierNext_ = true;
      return ShortcutListPlace{row_, true};
    }
    // Looks at the rows this pass handed out, as the caller has left them since. Once nothing is
    // left, row_ stays at -1 and visited_ empty, so later calls also give nothing.
    const bool leftUnfilled = std::any_of(visited_.begin(), visited_.end(), [&rows](int row) {
      return !rows[row].key.Filled() || !rows[row].modifier.Filled();
    });
    visited_.clear();
    if (!leftUnfilled) return std::nullopt;
    row_ = kShortcutRows - 1;
  }
}

}  // namespace dialogs
