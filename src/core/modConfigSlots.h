#pragma once

#include <span>
#include <string_view>

// What each of the 361 configuration slots holds. The slot numbers, their forms and (in
// modConfigValidation) their defaults are a file format: a file written by one build must mean
// the same to another.
namespace modConfigSlots {

enum class SlotForm {
  Flag,       // "1" on, "0" off
  Choice,     // one of a few whole numbers
  Whole,      // a whole number
  Number,     // a number with decimals, written with "."
  Colour,     // red + 256 green + 65536 blue; negative: a system colour
  Path,       // a file or folder, "" when none
  Date,       // "yyyy-MM-dd", with the time "yyyy-MM-dd HH:mm:ss"
  Text,       // free text
  Scrambled,  // digits made by the text scrambler
  Unused,     // nothing reads or writes it
};

struct SlotInfo {
  int first;
  int last;
  SlotForm form;
  std::string_view meaning;
};

// The row that describes a slot 0..360.
const SlotInfo& SlotInfoOf(int slot);
// Every row, in slot order; together they cover 0..360 once.
std::span<const SlotInfo> AllSlotInfo();

}  // namespace modConfigSlots
