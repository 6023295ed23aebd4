#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/modShortcutKeys.h"

// What the keyboard shortcut dialog shows: each action row's caption and place, the texts of the
// modifier and key lists (an entry's position is its stored index), and the window's measures in
// twips.
namespace dialogs {

inline constexpr int kShortcutRows = modShortcutKeys::kRows;

// The row's caption in the selected language; "" for the hidden row 3, which names no action.
std::string ShortcutRowCaption(int row);

// The modifier list: "", "Ctrl", "Shift", "Alt".
std::vector<std::string> ModifierListTexts();
// The 62 key names. The dialog has names of its own ("PagDw", not the menus' "PageDw"); with
// `spanish` the page and cursor keys take their Spanish names.
std::vector<std::string> KeyListTexts(bool spanish);

// The window's inner area.
inline constexpr double kShortcutClientWidth = 11910;
inline constexpr double kShortcutClientHeight = 8790;

struct TwipsBox {
  double left, top, width, height;
};
inline constexpr TwipsBox kShortcutOkBox{9240, 8400, 1240, 340};
inline constexpr TwipsBox kShortcutCancelBox{10580, 8400, 1240, 340};

// The shown rows of each column (0 and 1) from top to bottom; rows 3 and 39 stand in neither.
const std::vector<int>& ShortcutColumnRows(int column);

// Where a shown row's four controls stand; nothing for the hidden rows.
struct ShortcutRowBoxes {
  TwipsBox modifier, plus, key, caption;
};
std::optional<ShortcutRowBoxes> ShortcutRowLayout(int row);

}  // namespace dialogs
