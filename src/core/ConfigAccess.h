#pragma once

#include <string>
#include <string_view>

#include "core/modMainStartState.h"

// Typed reads of the configuration's slots (names in core/ConfigSlotNames.h). The file holds
// a flag as "1" or "0"; only the exact text "1" is on, so a blank or hand-edited slot reads as
// off, as it always has.
namespace cfg {

inline bool Flag(const ConfigStore& store, int slot) {
  return store.Slot(slot) == "1";
}
inline bool Flag(int slot) {
  return Flag(modMainStart::AppConfig, slot);
}

// Through the change protocol, so the writer stores it.
inline void SetFlag(int slot, bool on) {
  modMainStart::AppConfig.ChangeSetting(slot, on ? "1" : "0");
}

// A choice slot holds its choice as a plain number; "" and "01" match no choice.
inline bool IsChoice(std::string_view text, int choice) {
  return text == std::to_string(choice);
}
inline bool Is(int slot, int choice) {
  return IsChoice(modMainStart::Setting(slot), choice);
}

}  // namespace cfg
