#include "core/modShortcutKeys.h"

#include <optional>

#include "core/ConfigSlotNames.h"
#include "core/ConfigStore.h"
#include "core/modConfigMigration.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "language/CLanguage.h"
#include "language/LanguageTables.h"

namespace modShortcutKeys {
namespace {

constexpr int kLastFunctionKey = 12;
constexpr int kLastLetterKey = 38;
constexpr int kLastDigitKey = 48;
// Row 48 (line jump in reverse) defaults to Shift with row 26's key, whatever that is.
constexpr int kReverseLineJumpRow = 48;
constexpr int kShiftModifier = 2;

struct Shortcut {
  int16_t modifier;
  int16_t key;
};

// Key indexes: F1 = 1 ... F12 = 12, A = 13 ... Z = 38, 0 = 39 ... 9 = 48, then the named keys.
constexpr int16_t F(int number) {
  return static_cast<int16_t>(number);
}
constexpr int16_t Letter(char letter) {
  return static_cast<int16_t>(letter - 'A' + 13);
}
constexpr int16_t kDel = 49, kHome = 50, kEnd = 51, kPageDown = 52, kPageUp = 53, kEnter = 54, kSpace = 55;
constexpr int16_t kNone = 0, kCtrl = 1, kShift = 2, kAlt = 3;

// The default of each action row.
constexpr Shortcut kDefaults[kRows] = {
    {kCtrl, Letter('A')},   // 0 open an image file
    {kCtrl, Letter('S')},   // 1 open a list of image files
    {kCtrl, Letter('D')},   // 2 open a folder's images
    {kNone, 0},             // 3 hidden row
    {kCtrl, Letter('W')},   // 4 open a comic archive
    {kCtrl, Letter('F')},   // 5 comic manager
    {kCtrl, Letter('Q')},   // 6 create a comic archive
    {kCtrl, Letter('E')},   // 7 extract the images
    {kCtrl, Letter('C')},   // 8 copy to the clipboard
    {kNone, F(3)},          // 9 previous page
    {kNone, kPageUp},       // 10 previous page
    {kNone, F(4)},          // 11 next page
    {kNone, kPageDown},     // 12 next page
    {kNone, kHome},         // 13 first page
    {kNone, kEnd},          // 14 last page
    {kNone, F(5)},          // 15 slideshow
    {kCtrl, Letter('B')},   // 16 previous comic file
    {kCtrl, Letter('N')},   // 17 next comic file
    {kNone, F(6)},          // 18 full screen
    {kAlt, kEnter},         // 19 full screen
    {kNone, F(7)},          // 20 page thumbnails
    {kNone, F(8)},          // 21 zoom out
    {kNone, F(9)},          // 22 zoom in
    {kNone, F(10)},         // 23 zoom 100 %
    {kNone, F(11)},         // 24 fit width
    {kNone, F(12)},         // 25 fit width and height
    {kNone, kSpace},        // 26 line jump
    {kNone, kEnter},        // 27 line jump
    {kCtrl, F(1)},          // 28 colour improvement settings
    {kCtrl, F(2)},          // 29 colour improvement
    {kNone, Letter('L')},   // 30 page list panel
    {kNone, F(2)},          // 31 rename the file
    {kNone, Letter('M')},   // 32 margin cropping
    {kShift, kDel},         // 33 delete the file
    {kNone, kDel},          // 34 remove the page from the list
    {kCtrl, kPageUp},       // 35 music player: previous
    {kCtrl, kPageDown},     // 36 music player: next
    {kCtrl, Letter('P')},   // 37 music player: play
    {kNone, Letter('X')},   // 38 boss key
    {kAlt, F(4)},           // 39 exit
    {kCtrl, Letter('M')},   // 40 manga order
    {kShift, Letter('R')},  // 41 rotate clockwise
    {kShift, Letter('T')},  // 42 rotate anticlockwise
    {kNone, Letter('D')},   // 43 double page
    {kNone, 0},             // 44 rotate all pages
    {kNone, Letter('E')},   // 45 double-page pairs
    {kCtrl, Letter('L')},   // 46 line-jump settings
    {kShift, Letter('E')},  // 47 quick extraction
    {kShift, 0},            // 48 line jump in reverse: Shift + row 26's key
};

// The keys after the digits, from index 49 on; the cursor keys have Spanish names too.
constexpr const char* kNamedKeys[] = {"Del", "Home", "End",  "PageDw", "PageUp", "Enter", "Space",
                                      ",",   ".",    "Left", "Right",  "Up",     "Down"};
constexpr const char* kSpanishCursorKeys[] = {"Izq.", "Dcha", "Arriba", "Abajo"};
constexpr int kFirstCursorKey = 58;
constexpr int16_t kNamedKeyCodes[] = {46, 36, 35, 34, 33, 13, 32, 188, 190, 37, 39, 38, 40};
constexpr const char* kModifierTexts[] = {"", "Ctrl+", "Shift+", "Alt+"};

// A shortcut's two slots as stored.
struct StoredPair {
  std::string* modifier;
  std::string* key;
};

StoredPair RowPair(ConfigStore& store, int row) {
  return {&store.Slot(ModifierSlot(row)), &store.Slot(KeySlot(row))};
}
StoredPair PlacePair(ConfigStore& store, int place) {
  return {&store.Slot(ExtraModifierSlot(place)), &store.Slot(ExtraKeySlot(place))};
}

bool NamesNothing(const std::string& text) {
  return text.empty() || text == "0";
}

// A pair without a modifier and without a key takes no part in the clean-up. An empty pair
// counts as such too, so the two unused extra places stay empty instead of being "0"-filled.
bool TakesPart(const StoredPair& pair) {
  return !NamesNothing(*pair.modifier) || !NamesNothing(*pair.key);
}

// Equal stored texts, not equal numbers: "1" and "1.0" are different shortcuts here.
bool SameShortcut(const StoredPair& a, const StoredPair& b) {
  return TakesPart(a) && TakesPart(b) && *a.modifier == *b.modifier && *a.key == *b.key;
}

void Clear(const StoredPair& pair) {
  *pair.modifier = "0";
  *pair.key = "0";
}

void SetDefault(ConfigStore& store, int row, const StoredPair& pair) {
  const Shortcut& shortcut = kDefaults[row];
  *pair.modifier = std::to_string(shortcut.modifier);
  *pair.key = row == kReverseLineJumpRow ? store.Slot(cfg::kFirstKeySlot + kLineJumpRow) : std::to_string(shortcut.key);
}

bool IsPairValid(const ConfigStore& store, int modifierSlot, int keySlot) {
  std::optional<int16_t> key = modMainStart::Integer16Of(store.Slot(keySlot));
  std::optional<int16_t> modifier = modMainStart::Integer16Of(store.Slot(modifierSlot));
  return key && modifier && *key >= 0 && *key < kKeyIndexes && *modifier >= 0 && *modifier < kModifierIndexes;
}

std::string KeyName(int16_t key) {
  if (key <= 0 || key >= kKeyIndexes) return "";
  if (key <= kLastFunctionKey) return "F" + std::to_string(key);
  if (key <= kLastLetterKey) return std::string(1, static_cast<char>(key + 52));
  if (key <= kLastDigitKey) return std::string(1, static_cast<char>(key + 9));
  if (key >= kFirstCursorKey && AppLanguage.GetLanguageSelected() == language::kSpanish)
    return kSpanishCursorKeys[key - kFirstCursorKey];
  return kNamedKeys[key - kLastDigitKey - 1];
}

}  // namespace

static_assert(std::size(kNamedKeys) == kKeyIndexes - kLastDigitKey - 1);
static_assert(std::size(kNamedKeyCodes) == std::size(kNamedKeys));
static_assert(kDefaults[kLineJumpRow].key == kSpace);

std::array<int16_t, kKeyIndexes> KeyCodeTable() {
  std::array<int16_t, kKeyIndexes> codes{};
  codes[0] = -1;
  for (int key = 1; key < kKeyIndexes; ++key) {
    if (key <= kLastFunctionKey)
      codes[key] = static_cast<int16_t>(key + 111);
    else if (key <= kLastLetterKey)
      codes[key] = static_cast<int16_t>(key + 52);
    else if (key <= kLastDigitKey)
      codes[key] = static_cast<int16_t>(key + 9);
    else
      codes[key] = kNamedKeyCodes[key - kLastDigitKey - 1];
  }
  return codes;
}

std::array<int16_t, kModifierIndexes> ShiftStateTable() {
  return {0, 2, 1, 4};
}

void BuildShortcutTables() {
  modMainStart::ShortcutKeyCodes = KeyCodeTable();
  modMainStart::ShortcutShiftStates = ShiftStateTable();
}

int ModifierSlot(int row) {
  return row < kMainRows ? cfg::kFirstModifierSlot + row : ExtraModifierSlot(row - kMainRows);
}
int KeySlot(int row) {
  return row < kMainRows ? cfg::kFirstKeySlot + row : ExtraKeySlot(row - kMainRows);
}
int ExtraModifierSlot(int place) {
  return cfg::kFirstExtraModifierSlot + place;
}
int ExtraKeySlot(int place) {
  return cfg::kFirstExtraKeySlot + place;
}

bool IsShortcutSlotValid(const ConfigStore& store, int row) {
  return IsPairValid(store, cfg::kFirstModifierSlot + row, cfg::kFirstKeySlot + row);
}

bool IsExtraShortcutSlotValid(const ConfigStore& store, int place) {
  return IsPairValid(store, ExtraModifierSlot(place), ExtraKeySlot(place));
}

void ApplyShortcutDefaults(ConfigStore& store, int32_t previousVersion) {
  // The hidden row always takes its default, so no stored key can reach it.
  store.Slot(ModifierSlot(kHiddenRow)).clear();
  store.Slot(KeySlot(kHiddenRow)).clear();
  for (int row = 0; row < kMainRows; ++row) {
    if (row == 18) modConfigMigration::MigrateNextPreviousKeys(store, previousVersion);
    if (row == 32) modConfigMigration::MigrateShortcut32(store, previousVersion);
    if (!IsShortcutSlotValid(store, row)) SetDefault(store, row, RowPair(store, row));
  }
  for (int row = kMainRows; row < kRows; ++row) {
    if (!IsExtraShortcutSlotValid(store, row - kMainRows)) SetDefault(store, row, RowPair(store, row));
  }
}

void RemoveDuplicateShortcuts(ConfigStore& store) {
  // The later of two equal shortcuts loses it, except that exit always gives way: Alt+F4
  // chosen for another action takes it from exit.
  auto settle = [&store](const StoredPair& later, int row) {
    Clear(row == kExitRow ? RowPair(store, kExitRow) : later);
  };
  for (int i = 0; i < kMainRows; ++i) {
    for (int j = 0; j < i; ++j) {
      if (SameShortcut(RowPair(store, j), RowPair(store, i))) settle(RowPair(store, i), j);
    }
  }
  for (int i = 0; i < kExtraPlaces; ++i) {
    const StoredPair place = PlacePair(store, i);
    for (int j = 0; j < i; ++j) {
      if (SameShortcut(PlacePair(store, j), place)) Clear(place);
    }
    for (int j = 0; j < kMainRows; ++j) {
      if (SameShortcut(RowPair(store, j), place)) settle(place, j);
    }
  }
}

std::string ShortcutToText(std::string_view modifier, std::string_view key, bool inParentheses) {
  const int16_t modifierIndex = modMainStart::Integer16Of(modifier).value_or(0);
  const int16_t keyIndex = modMainStart::Integer16Of(key).value_or(0);
  if (keyIndex == 0) return "";
  std::string text = modifierIndex >= 0 && modifierIndex < kModifierIndexes ? kModifierTexts[modifierIndex] : "";
  text += KeyName(keyIndex);
  if (text.empty() || !inParentheses) return text;
  return " (" + text + ")";
}

namespace {

// A stored index within its table, or none.
std::optional<int16_t> StoredIndex(int slot, int tableSize) {
  const auto index = modMainStart::Integer16Of(modMainStart::AppConfig.Slot(slot));
  if (!index || *index < 0 || *index >= tableSize) return std::nullopt;
  return index;
}

}  // namespace

bool ShortcutRowMatches(int row, int keyCode, int shift) {
  const auto modifier = StoredIndex(ModifierSlot(row), kModifierIndexes);
  const auto key = StoredIndex(KeySlot(row), kKeyIndexes);
  return modifier && key && modMainStart::ShortcutKeyCodes[*key] == keyCode &&
         modMainStart::ShortcutShiftStates[*modifier] == shift;
}

}  // namespace modShortcutKeys
