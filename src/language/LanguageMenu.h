#pragma once

#include <cstdint>
#include <string_view>

#include "language/SettingsChange.h"

class CLanguage;

namespace language {

struct LanguageMenuItem {
  std::string_view caption;
  int16_t index;
};

// The language menu lists every language by its own name, alphabetically, so an item's
// position is not its language index.
inline constexpr LanguageMenuItem kLanguageMenu[] = {
    {"Cestina", 6},  {"Deutsch", 5},  {"English", 0},    {"Español", 1},
    {"Français", 4}, {"Italiano", 3}, {"Nederlands", 8}, {"Português Brasileiro", 2},
    {"Srpski", 7},
};

// Selects a language (the catalogue reloads and every loaded window re-reads its captions),
// then stores its index in the language slot through the change protocol.
void ChangeLanguage(CLanguage& catalogue, int16_t index, ISettingsChange& settings);

}  // namespace language
