#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/OpenModes.h"

// The transition dialog's plain rules: where each effect code stands in its list, which effects
// have no direction, which way a preview turns, and which page buttons a document allows.
namespace slideshow {

inline constexpr int kTransitionEntries = 19;
inline constexpr int kRandomPosition = kTransitionEntries - 1;

// The effect code (entry 105) of a list position, and the position of a code; a position or code
// outside 0 to 18 is none's.
int TransitionCodeOfPosition(int position);
int TransitionPositionOfCode(int code);

// The list's texts: a language key, or a fixed pair (Spanish first) that no key holds.
struct TransitionEntry {
  const char* key;      // nullptr for a fixed pair
  const char* spanish;  // the fixed pair, or what follows the key's text
  const char* otherwise;
};
const std::array<TransitionEntry, kTransitionEntries>& TransitionEntries();

// The effects that only blend or appear in place: their direction list is greyed.
bool TransitionDirectionGreyed(int position);

struct ApplyButtons {
  bool previous = false, next = false, demo = false;
};
// The page buttons for the shown page (pair) of an open document: back from any page after the
// first, on past the pair's second page in double-page mode, else past the first.
ApplyButtons ApplyButtonsFor(modMainStart::OpenModes openMode, int16_t firstShown, int16_t secondShown, bool doublePage,
                             int32_t pageCount);

enum class PreviewTurn { None, Forward, Backward };
// A preview goes the other way than the last one where it can, so previews swing between two pages.
PreviewTurn ChoosePreviewTurn(const ApplyButtons& buttons, bool lastPreviewNext);

}  // namespace slideshow
