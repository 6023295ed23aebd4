#include "core/modConfigMigration.h"

#include <charconv>
#include <cmath>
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

const std::string& Slot(const ConfigStore& store, int slot) {
  return store.Config[static_cast<size_t>(slot)];
}

void SetSlot(ConfigStore& store, int slot, const std::string& text) {
  store.Config[static_cast<size_t>(slot)] = text;
}

bool HoldsNumber(const ConfigStore& store, int slot, int32_t number) {
  std::optional<int32_t> value = PositiveWholeNumber(Slot(store, slot));
  return value && *value == number;
}

}  // namespace

std::optional<int32_t> PositiveWholeNumber(std::string_view text) {
  if (!modMainStart::IsNumberValue(text, true)) return std::nullopt;
  // IsNumberValue has checked the form; what is left is reading it without the locale.
  std::string plain;
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == '+') continue;
    plain += c == ',' ? '.' : c;
  }
  double value = 0;
  auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
  if (error != std::errc() || end != plain.data() + plain.size()) return std::nullopt;
  // The default rounding mode rounds halves to the even neighbour.
  return static_cast<int32_t>(std::nearbyint(value));
}

int32_t PreviousVersion(const ConfigStore& store) {
  return PositiveWholeNumber(Slot(store, kVersionSlot)).value_or(kConfigVersion);
}

void StampVersion(ConfigStore& store) {
  const std::string current = std::to_string(kConfigVersion);
  if (Slot(store, kVersionSlot) == current) return;
  SetSlot(store, kVersionSlot, current);
  SetSlot(store, kReminderCountSlot, "0");
}

void MigrateSharpening(ConfigStore& store, int32_t previousVersion) {
  if (previousVersion < 242) SetSlot(store, kSharpeningSlot, "5");
}

void MigrateNextPreviousKeys(ConfigStore& store, int32_t previousVersion) {
  if (previousVersion >= 225) return;
  if (!HoldsNumber(store, kRow16KeySlot, kKeyIndexN) || !HoldsNumber(store, kRow17KeySlot, kKeyIndexB)) return;
  SetSlot(store, kRow16KeySlot, std::to_string(kKeyIndexB));
  SetSlot(store, kRow17KeySlot, std::to_string(kKeyIndexN));
}

void MigrateShortcut32(ConfigStore& store, int32_t previousVersion) {
  if (previousVersion >= 231) return;
  SetSlot(store, kRow32ModifierSlot, "");
  SetSlot(store, kRow32KeySlot, "");
}

}  // namespace modConfigMigration
