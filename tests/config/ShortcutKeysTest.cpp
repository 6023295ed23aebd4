#include "core/modShortcutKeys.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/ConfigStore.h"
#include "core/modMainStartState.h"
#include "language/CLanguage.h"

namespace {

using modShortcutKeys::ShortcutToText;

// Selects a language for one test and goes back to English.
class ScopedLanguage {
 public:
  explicit ScopedLanguage(int16_t language) { AppLanguage.SetLanguageSelected(language); }
  ~ScopedLanguage() { AppLanguage.SetLanguageSelected(0); }
  ScopedLanguage(const ScopedLanguage&) = delete;
  ScopedLanguage& operator=(const ScopedLanguage&) = delete;
};

// The key side of the key-event translation: each key index names the key whose virtual-key
// code it holds, so a key event of that key matches and the menus show that key's name.
TEST(ShortcutKeys, KeyIndexesNameTheirVirtualKeys) {
  struct Case {
    const char* name;
    int index;
    int16_t code;
  };
  const Case cases[] = {
      {"F1", 1, 112},     {"F12", 12, 123},   {"A", 13, 65},     {"N", 26, 78},    {"Z", 38, 90},
      {"0", 39, 48},      {"9", 48, 57},      {"Del", 49, 46},   {"Home", 50, 36}, {"End", 51, 35},
      {"PageDw", 52, 34}, {"PageUp", 53, 33}, {"Enter", 54, 13}, {",", 56, 188},   {".", 57, 190},
      {"Space", 55, 32},  {"Left", 58, 37},   {"Right", 59, 39}, {"Up", 60, 38},   {"Down", 61, 40},
  };
  modMainStart::ResetCoreState();
  modShortcutKeys::BuildShortcutTables();
  const auto& codes = modMainStart::ShortcutKeyCodes;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(codes[c.index], c.code);
    EXPECT_EQ(ShortcutToText("0", std::to_string(c.index), false), c.name);
  }
  EXPECT_EQ(codes[0], -1);
  EXPECT_EQ(std::set<int16_t>(codes.begin(), codes.end()).size(), codes.size()) << "two indexes share a key";
  // Modifier indexes 0 none, 1 Ctrl, 2 Shift, 3 Alt; masks 1 Shift, 2 Ctrl, 4 Alt.
  EXPECT_EQ(modMainStart::ShortcutShiftStates, (std::array<int16_t, 4>{0, 2, 1, 4}));
}

TEST(ShortcutKeys, ShortcutToText) {
  struct Case {
    const char* modifier;
    const char* key;
    bool inParentheses;
    const char* english;
    const char* spanish;
  };
  const Case cases[] = {
      {"1", "13", true, " (Ctrl+A)", " (Ctrl+A)"},
      {"1", "13", false, "Ctrl+A", "Ctrl+A"},
      {"3", "0", true, "", ""},  // a modifier without a key shows nothing
      {"0", "58", false, "Left", "Izq."},
      {"2", "59", false, "Shift+Right", "Shift+Dcha"},
      {"3", "60", true, " (Alt+Up)", " (Alt+Arriba)"},
      {"x", "61", false, "Down", "Abajo"},
      {"1", "53", false, "Ctrl+PageUp", "Ctrl+PageUp"},
      {"2", "52", false, "Shift+PageDw", "Shift+PageDw"},
      {"2", "49", false, "Shift+Del", "Shift+Del"},
      {"2", "x", false, "", ""},
      {"3", "12", false, "Alt+F12", "Alt+F12"},
      {"0", "39", false, "0", "0"},
      {"5", "13", false, "A", "A"},               // an unknown modifier shows only the key
      {"1", "62", true, " (Ctrl+)", " (Ctrl+)"},  // an unknown key shows only the modifier
      {"1", "-2", false, "Ctrl+", "Ctrl+"},       // below 0 as above 61, never "F-2"
      {"1.4", "13,6", false, "Ctrl+B", "Ctrl+B"},
      {"1", "70000", false, "", ""},  // beyond 16 bits counts as 0
  };
  for (bool spanish : {false, true}) {
    ScopedLanguage language(spanish ? 1 : 0);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.modifier) + "/" + c.key + (spanish ? " in Spanish" : ""));
      EXPECT_EQ(ShortcutToText(c.modifier, c.key, c.inParentheses), spanish ? c.spanish : c.english);
    }
  }
}

TEST(ShortcutKeys, IsShortcutSlotValid) {
  struct Case {
    const char* modifier;
    const char* key;
    bool valid;
  };
  const Case cases[] = {
      {"0", "0", true},  {"3", "61", true},  {"1.4", "0,2", true},  {"-0.4", "1", true},
      {"", "5", false},  {"1", "", false},   {"1", "62", false},    {"4", "13", false},
      {"1", "x", false}, {"-1", "5", false}, {"1", "70000", false}, {"0", "61.6", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.modifier) + "/" + c.key);
    ConfigStore store;
    store.Config[115 + 7] = c.modifier;
    store.Config[161 + 7] = c.key;
    EXPECT_EQ(modShortcutKeys::IsShortcutSlotValid(store, 7), c.valid);
    store.Config[251] = c.modifier;
    store.Config[256] = c.key;
    EXPECT_EQ(modShortcutKeys::IsExtraShortcutSlotValid(store, 1), c.valid);
  }
}

// The defaults as the shortcut dialog numbers them: (modifier index, key index) per row.
TEST(ShortcutKeys, EmptyConfigurationGetsEveryDefault) {
  const int defaults[49][2] = {
      {1, 13}, {1, 31}, {1, 16}, {0, 0},  {1, 35}, {1, 18}, {1, 29}, {1, 17}, {1, 15}, {0, 3},
      {0, 53}, {0, 4},  {0, 52}, {0, 50}, {0, 51}, {0, 5},  {1, 14}, {1, 26}, {0, 6},  {3, 54},
      {0, 7},  {0, 8},  {0, 9},  {0, 10}, {0, 11}, {0, 12}, {0, 55}, {0, 54}, {1, 1},  {1, 2},
      {0, 24}, {0, 2},  {0, 25}, {2, 49}, {0, 49}, {1, 53}, {1, 52}, {1, 28}, {0, 36}, {3, 4},
      {1, 25}, {2, 30}, {2, 32}, {0, 16}, {0, 0},  {0, 17}, {1, 24}, {2, 17}, {2, 55},
  };
  ConfigStore store;
  modShortcutKeys::ApplyShortcutDefaults(store, 2820);
  modShortcutKeys::RemoveDuplicateShortcuts(store);
  for (int row = 0; row < 49; ++row) {
    SCOPED_TRACE("row " + std::to_string(row));
    EXPECT_EQ(store.Slot(modShortcutKeys::ModifierSlot(row)), std::to_string(defaults[row][0]));
    EXPECT_EQ(store.Slot(modShortcutKeys::KeySlot(row)), std::to_string(defaults[row][1]));
  }
  for (int slot : {253, 254, 258, 259}) EXPECT_EQ(store.Slot(slot), "") << "slot " << slot;
}

}  // namespace
