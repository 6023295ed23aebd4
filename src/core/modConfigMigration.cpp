#include "core/modConfigMigration.h"

#include <string>

#include "core/ConfigStore.h"
#include "core/modMainStart.h"

namespace modConfigMigration {
namespace {

constexpr int kVersionSlot = 215;
constexpr int kReminderCountSlot = 208;
constexpr int kSharpeningSlot = 89;
constexpr int kRow16KeySlot = 177;
constexpr int kRow17KeySlot = 178;
constexpr int kRow32ModifierSlot = 147;
constexpr int kRow32KeySlot = 193;
constexpr int32_t kKeyIndexN = 26;
constexpr int32_t kKeyIndexB = 14;

bool HoldsNumber(const ConfigStore& store, int slot, int32_t number) {
  std::optional<int32_t> value = PositiveWholeNumber(store.Slot(slot));
  return value && *value == number;
}

}  // namespace

std::optional<int32_t> PositiveWholeNumber(std::string_view text) {
  std::optional<int32_t> value = modMainStart::WholeNumberOf(text);
  if (!value || *value < 1) return std::nullopt;
  return value;
}

int32_t PreviousVersion(const ConfigStore& store) {
  return PositiveWholeNumber(store.Slot(kVersionSlot)).value_or(kConfigVersion);
}

void StampVersion(ConfigStore& store) {
  const std::string current = std::to_string(kConfigVersion);
  if (store.Slot(kVersionSlot) == current) return;
  store.Slot(kVersionSlot) = current;
  store.Slot(kReminderCountSlot) = "0";
}

void MigrateSharpening(ConfigStore& store, int32_t previousVersion) {
  if (previousVersion < 242) store.Slot(kSharpeningSlot) = "5";
}

void MigrateNextPreviousKeys(ConfigStore& store, int32_t previousVersion) {
  if (previousVersion >= 225) return;
  if (!HoldsNumber(store, kRow16KeySlot, kKeyIndexN) || !HoldsNumber(store, kRow17KeySlot, kKeyIndexB)) return;
  store.Slot(kRow16KeySlot) = std::to_string(kKeyIndexB);
  store.Slot(kRow17KeySlot) = std::to_string(kKeyIndexN);
}

void MigrateShortcut32(ConfigStore& store, int32_t previousVersion) {
  if (previousVersion >= 231) return;
  store.Slot(kRow32ModifierSlot) = "";
  store.Slot(kRow32KeySlot) = "";
}

}  // namespace modConfigMigration
