#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

class ConfigStore;

// The keyboard shortcuts as the configuration stores them: per action row a modifier index
// (0 none, 1 Ctrl, 2 Shift, 3 Alt) and a key index (0 none, 1 to 61) in two slots, as decimal
// text. The indexes select entries of ShortcutShiftStates and ShortcutKeyCodes, which hold what
// a key event carries: the shift mask (1 Shift, 2 Ctrl, 4 Alt) and the virtual-key code.
namespace modShortcutKeys {

inline constexpr int kKeyIndexes = 62;
inline constexpr int kModifierIndexes = 4;
// Rows 0 to 45 own cfg::kFirstModifierSlot + row and cfg::kFirstKeySlot + row; rows 46 to 48 are the places 0 to 2 of
// the extra cfg::kFirstExtraModifierSlot + place and cfg::kFirstExtraKeySlot + place, whose places 3 and 4 belong to no
// action.
inline constexpr int kRows = 49;
inline constexpr int kMainRows = 46;
inline constexpr int kExtraPlaces = 5;
inline constexpr int kOpenImageRow = 0;
inline constexpr int kSlideshowRow = 15;
inline constexpr int kLineJumpRow = 26;
inline constexpr int kMarginRow = 32;
inline constexpr int kExitRow = 39;
inline constexpr int kHiddenRow = 3;

// The virtual-key code of each key index; index 0 holds -1, which no key event carries.
std::array<int16_t, kKeyIndexes> KeyCodeTable();
// The shift mask of each modifier index: 0, 2 (Ctrl), 1 (Shift), 4 (Alt).
std::array<int16_t, kModifierIndexes> ShiftStateTable();
// Fills modMainStart's ShortcutKeyCodes and ShortcutShiftStates (once, at start).
void BuildShortcutTables();

// The slots of a row 0..48, or of an extra place 0..4.
int ModifierSlot(int row);
int KeySlot(int row);
int ExtraModifierSlot(int place);
int ExtraKeySlot(int place);

// A row 0..45 whose key slot converts to a 16-bit whole number 0..61 and whose modifier slot
// to one 0..3. Empty or other text, or a number beyond 16 bits, is invalid.
bool IsShortcutSlotValid(const ConfigStore& store, int row);
// The same test for the places 0..2 (rows 46 to 48).
bool IsExtraShortcutSlotValid(const ConfigStore& store, int place);

// The last steps of the settings validation: the hidden row 3 emptied, then every invalid row
// given its default, with the version migrations of rows 16/17 and 32 at their places; then
// equal shortcuts removed.
void ApplyShortcutDefaults(ConfigStore& store, int32_t previousVersion);
void RemoveDuplicateShortcuts(ConfigStore& store);

// A stored shortcut as menus show it ("Ctrl+A", "Shift+PageDw"), the cursor keys named in
// Spanish while Spanish is selected. Text that does not convert counts as 0; key 0 shows
// nothing at all, an unknown key only the modifier. With `inParentheses` a non-empty result
// becomes " (" + result + ")".
std::string ShortcutToText(std::string_view modifier, std::string_view key, bool inParentheses);

// Whether a key press is the shortcut stored for a row (0..48): the same key code and exactly the
// same shift mask. A row whose stored indexes are no numbers within the tables matches nothing.
bool ShortcutRowMatches(int row, int keyCode, int shift);

}  // namespace modShortcutKeys
