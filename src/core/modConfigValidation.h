#pragma once

#include <string>

class ConfigStore;

// The settings validation of the start: every slot with a rule is checked in a fixed order and
// replaced by its default when it fails, the version migration runs at its places, and the
// shared tables that come from settings are filled (the slideshow interval, the mouse actions).
// cfg::kStartDateSlot takes the time of the program's clock. A validation never fails; the start writes the
// whole file back afterwards.
namespace modConfigValidation {

// What the pass takes from outside the store.
struct ValidationInputs {
  std::string commonFontName;  // cfg::kCustomFontSlot when it is empty
  double randomFraction = 0;   // slot 82: from 0 up to (not including) 1
};
// The common font from the core's hooks and a fresh random fraction.
ValidationInputs CurrentValidationInputs();

// The pass over the whole store, in its fixed order.
void ValidateConfig(ConfigStore& store, const ValidationInputs& inputs);

}  // namespace modConfigValidation
