#pragma once

#include <cstdint>
#include <span>
#include <string>

class ConfigStore;

// The settings validation of the start: every slot with a rule is checked in a fixed order and
// replaced by its default when it fails, the version migration runs at its places, and the
// shared tables that come from settings are filled (the slideshow interval, the mouse actions).
// A validation never fails; the whole file is written back afterwards by the start.
namespace modConfigValidation {

// How a step checks its slots. Rules after Forced have a procedure of their own.
enum class Rule : uint8_t {
  Set,                  // the exact decimal text of a number low..high stays, else the default
  Whole,                // text that converts to a whole number stays, else the default
  PositiveWhole,        // a whole number from low (at least 1) to high (0: no limit) stays, else the default
  Counter,              // a positive whole number stays, above 1e9 it becomes "100000000", else the default
  IfEmpty,              // "" becomes the default
  Forced,               // always the default
  StartTime,            // slot 209: now
  SlideshowInterval,    // slot 8, and PageShowTimes
  StartCounter,         // slot 10: the counter rule on the descrambled number
  BookmarkPagesEarly,   // slots 53-61: a text that is not a positive whole number becomes "1"
  MouseActions,         // the mouse slots, and MouseClickActions / MouseDblClickActions
  MusicStrip,           // slot 62
  DoublePageShadow,     // slot 334, by the first-start test
  Version,              // slot 215 stamped, slot 208 reset
  SharpeningMigration,  // slot 89 before its check
  CommonFont,           // slot 224
  RandomNumber,         // slot 82
  LineJumpSize,         // slot 248
  Transition,           // slot 105
  Shortcuts,            // the shortcut rows, their migrations and the duplicate clean-up
};

// One step of the pass: slots first..last, one rule, its default and range.
struct Step {
  int16_t first;
  int16_t last;
  Rule rule;
  const char* fallback = "";
  int32_t low = 0;
  int32_t high = 0;
};

// The pass's steps in their order.
std::span<const Step> ValidationSteps();

// The mouse slots in the pass's order, each with the entry of MouseClickActions or
// MouseDblClickActions it fills (button - 1 + 6 * side; buttons 1 left, 2 right, 4 middle, 5
// and 6 the extra buttons; side 0 the left half of the picture, 1 the right half).
struct MouseSlot {
  int16_t slot;
  int16_t button;
  int16_t side;
  bool doubleClick;
  const char* fallback;
  bool threeRefused;  // code 3 is refused for double clicks and the extra buttons
};
std::span<const MouseSlot> MouseSlots();

// What the pass takes from outside the store.
struct ValidationInputs {
  std::string commonFontName;  // slot 224 when it is empty
  double randomFraction = 0;   // slot 82: from 0 up to (not including) 1
};
// The common font from the core's hooks and a fresh random fraction.
ValidationInputs CurrentValidationInputs();

// The pass over the whole store, in the order of ValidationSteps.
void ValidateConfig(ConfigStore& store, const ValidationInputs& inputs);

}  // namespace modConfigValidation
