#pragma once

#include <array>
#include <cstdint>

// The mouse dialog's action lists: which code each entry stands for, in the full list (single
// clicks of the left, middle and right buttons) and the short one (every other list, without
// "Move image" and "Magnifier on click").
namespace dialogs {

struct MouseAction {
  int16_t code;
  const char* textKey;
};

inline constexpr int kFullActionCount = 20;
inline constexpr int kShortActionCount = 18;
// Full-list positions the short list leaves out.
inline constexpr int kMoveImagePosition = 2;
inline constexpr int kMagnifierOnClickPosition = 11;

extern const std::array<MouseAction, kFullActionCount> kMouseActions;

// The list position of a code; -1 when the list does not offer it (also 3 and 19 in the short
// list), so that its slot keeps its value.
int ActionToListPosition(bool shortList, int code);
// The code of a list position; 0 when nothing (or nothing valid) is selected.
int16_t ListPositionToAction(bool shortList, int position);

// "Move image" chosen on member `member` of a single-click list is chosen on both sides when it is
// the left side's list or the halves are separated.
bool MoveImageForBothSides(int position, int member, bool separated);

// The action tables' index of a button (1 to 6) on a side (0 left or whole, 1 right).
inline constexpr int MouseTableIndex(int button, int side) {
  return button - 1 + 6 * side;
}

}  // namespace dialogs
