/*
 * Adapts slots of an already loaded ConfigStore to the current version, in memory only. The steps
 * trust the version number passed in: taken after StampVersion it would be 2820, and every step
 * would return without changing anything.
 */
#include "core/modConfigMigration.h"

#include <string>

#include "core/ConfigSlotNames.h"
#include "core/ConfigStore.h"
#include "core/modMainStart.h"
#include "core/modShortcutKeys.h"

namespace modConfigMigration {
namespace {

constexpr int32_t kKeyIndexN = 26;
constexpr int32_t kKeyIndexB = 14;

// Compares by value, not by text, so "26.0" matches 26; an empty slot matches nothing.
bool HoldsNumber(const ConfigStore& store, int slot, int32_t number) {
  std::optional<int32_t> value = PositiveWholeNumber(store.Slot(slot));
  return value && *value == number;
}

}  // namespace

std::optional<int32_t> PositiveWholeNumber(std::string_view text) {
  std::optional<int32_t> value = modMainStart::WholeNumberOf(text);
  // The check follows the rounding, so "0.4" becomes 0 and is refused.
  if (!value || *value < 1) return std::nullopt;
  return value;
}

int32_t PreviousVersion(const ConfigStore& store) {
  // The fallback 2820 lies above the thresholds 225, 231 and 242.
  return PositiveWholeNumber(store.Slot(cfg::kVersionSlot)).value_or(kConfigVersion);
}

void StampVersion(ConfigStore& store) {
  const std::string current = std::to_string(kConfigVersion);
  // An exact text match: "2820.0" is stamped again and resets the count.
  if (store.Slot(cfg::kVersionSlot) == current) return;
  store.Slot(cfg::kVersionSlot) = current;
  store.Slot(cfg::kReminderCountSlot) = "0";
}

void MigrateSharpening(ConfigStore& store, int32_t previousVersion) {
  if (previousVersion < 242) store.Slot(cfg::kSharpeningSlot) = "5";
}

void MigrateNextPreviousKeys(ConfigStore& store, int32_t previousVersion) {
  if (previousVersion >= 225) return;
  // Both rows must match; 26 with any key but 14 leaves both untouched.
  if (!HoldsNumber(store, modShortcutKeys::KeySlot(16), kKeyIndexN) ||
      !HoldsNumber(store, modShortcutKeys::KeySlot(17), kKeyIndexB))
    return;
  store.Slot(modShortcutKeys::KeySlot(16)) = std::to_string(kKeyIndexB);
  store.Slot(modShortcutKeys::KeySlot(17)) = std::to_string(kKeyIndexN);
}

void MigrateShortcut32(ConfigStore& store, int32_t previousVersion) {
  if (previousVersion >= 231) return;
  store.Slot(modShortcutKeys::ModifierSlot(modShortcutKeys::kMarginRow)) = "";
  store.Slot(modShortcutKeys::KeySlot(modShortcutKeys::kMarginRow)) = "";
}

}  // namespace modConfigMigration
