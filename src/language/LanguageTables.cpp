/*
 * Finds a language's text table through a short list pairing indexes with loader functions.
 */
#include "language/LanguageTables.h"

namespace language {

namespace {

struct TableEntry {
  int16_t index;
  LanguageTable (*load)();
};

// One line per language table.
constexpr TableEntry kTables[] = {
    {kEnglish, LoadEnglish}, {1, LoadSpanish}, {2, LoadPortuguese}, {3, LoadItalian}, {4, LoadFrench},
    {5, LoadGerman},         {6, LoadCzech},   {7, LoadSerbian},    {8, LoadDutch},
};

}  // namespace

LanguageTable TableOf(int16_t index) {
  // Indexes are compared, not used as positions, so -1 or 9 simply matches nothing.
  for (const TableEntry& entry : kTables) {
    if (entry.index == index) return entry.load();
  }
  return {};
}

}  // namespace language
