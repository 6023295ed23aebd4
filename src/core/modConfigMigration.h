#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

class ConfigStore;

// The version migration of the configuration file. The settings validation runs each step at
// the point where it reaches the slots concerned; PreviousVersion must be taken before
// StampVersion overwrites the version slot.
namespace modConfigMigration {

// The version this program writes into cfg::kVersionSlot.
inline constexpr int32_t kConfigVersion = 2820;

// The whole number a setting converts to (rounded half to even, "." or "," as separator),
// when it is one greater than 0.
std::optional<int32_t> PositiveWholeNumber(std::string_view text);

// The version that last wrote the file: cfg::kVersionSlot when it is a whole number above 0, else the
// current one (an empty or damaged version migrates nothing).
int32_t PreviousVersion(const ConfigStore& store);
// cfg::kVersionSlot := "2820" and cfg::kReminderCountSlot (the new-version reminder's count) := "0", unless
// cfg::kVersionSlot already reads exactly "2820".
void StampVersion(ConfigStore& store);
// Before 242 the sharpening scale changed: cfg::kSharpeningSlot := "5" (neutral). Run it before cfg::kSharpeningSlot is
// validated.
void MigrateSharpening(ConfigStore& store, int32_t previousVersion);
// Before 225 the default keys of shortcut rows 16 and 17 were N and B the other way round: when
// slots 177 and 178 still hold them (key indexes 26 and 14), they are exchanged.
void MigrateNextPreviousKeys(ConfigStore& store, int32_t previousVersion);
// Before 231 shortcut row 32 had another meaning: slots 147 and 193 := "", so that the
// validation gives it its default.
void MigrateShortcut32(ConfigStore& store, int32_t previousVersion);

}  // namespace modConfigMigration
