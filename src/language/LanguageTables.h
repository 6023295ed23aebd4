#pragma once

#include <cstdint>
#include <span>
#include <string_view>

// The texts of the user interface, one compiled-in table per language.
namespace language {

// One row of a language's table: a catalogue key and its text, both UTF-8.
struct LanguageRow {
  std::string_view key;
  std::string_view text;
};

using LanguageTable = std::span<const LanguageRow>;

// Language indexes: -1 none; 0 English, 1 Spanish, 2 Brazilian Portuguese, 3 Italian, 4 French,
// 5 German, 6 Czech, 7 Serbian (Latin script), 8 Dutch.
inline constexpr int16_t kNoLanguage = -1;
inline constexpr int16_t kEnglish = 0;
inline constexpr int16_t kSpanish = 1;
inline constexpr int16_t kLanguageCount = 9;

// Each language's table lives in a file of its own (English beside the catalogue, the others
// in translations/); a table is listed in LanguageTables.cpp once it exists.
LanguageTable LoadEnglish();
LanguageTable LoadSpanish();
LanguageTable LoadPortuguese();
LanguageTable LoadItalian();
LanguageTable LoadFrench();
LanguageTable LoadGerman();
LanguageTable LoadCzech();
LanguageTable LoadSerbian();
LanguageTable LoadDutch();

// The table of a language index; empty for an index that has none (outside 0 to 8, or a
// language whose table is not built yet).
LanguageTable TableOf(int16_t index);

}  // namespace language
