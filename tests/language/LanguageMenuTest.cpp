/*
 * Checks the language menu's order and what ChangeLanguage does with an index taken from it. The
 * menu is sorted by caption, so an entry's position says nothing about its language index, and the
 * tests find entries by caption or compare the indexes one by one. ChangeLanguage is run against a
 * CLanguage, a fake window list and settings kept in memory, which shows the order of its effects:
 * the windows refresh first, then the index is stored as text.
 */
#include "language/LanguageMenu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <string_view>

#include "FakeLoadedWindows.h"
#include "language/CLanguage.h"
#include "language/LanguageTables.h"

namespace {

TEST(LanguageMenu, ListsTheNineLanguagesByNameNotByIndex) {
  const int16_t expectedIndexes[] = {6, 5, 0, 1, 4, 3, 8, 2, 7};
  ASSERT_EQ(std::size(language::kLanguageMenu), std::size(expectedIndexes));
  std::set<int16_t> indexes;
  for (size_t position = 0; position < std::size(expectedIndexes); ++position) {
    SCOPED_TRACE(position);
    EXPECT_EQ(language::kLanguageMenu[position].index, expectedIndexes[position]);
    indexes.insert(language::kLanguageMenu[position].index);
  }
  // A set drops repeats, so nine entries here mean that no index is listed twice.
  EXPECT_EQ(indexes.size(), 9u);
  EXPECT_TRUE(std::is_sorted(std::begin(language::kLanguageMenu), std::end(language::kLanguageMenu),
                             [](const auto& a, const auto& b) { return a.caption < b.caption; }));
  EXPECT_EQ(language::kLanguageMenu[3].caption, "Espa\xC3\xB1ol");
}

TEST(LanguageMenu, ChangeLanguageRefreshesTheWindowsThenStoresTheIndex) {
  CLanguage catalogue;
  langtest::FakeLoadedWindows windows;
  language::MemorySettings settings;
  windows.windows = {{"frmMain"}};
  bool storedBeforeRefresh = false;
  // Notes, at the moment a window refreshes, whether the settings have already been touched.
  windows.duringRefresh = [&](int) { storedBeforeRefresh = settings.changed; };
  catalogue.SetLoadedWindows(&windows);
  catalogue.Init();

  language::ChangeLanguage(catalogue, 0, settings);

  EXPECT_EQ(catalogue.GetString("OK"), "OK");
  // Shows that the hook really ran; without this, the false below could also mean that no window
  // was refreshed.
  EXPECT_EQ(windows.refreshed.size(), 1u);
  EXPECT_FALSE(storedBeforeRefresh);
  EXPECT_EQ(settings.values.at(language::kLanguageConfigSlot), "0");
  EXPECT_TRUE(settings.dirty.count(1));
  EXPECT_TRUE(settings.changed);

  language::ChangeLanguage(catalogue, 8, settings);
  EXPECT_EQ(settings.values.at(1), "8");
}

TEST(LanguageMenu, ChoosingATranslationSelectsItsTableAndStoresItsIndex) {
  const struct {
    std::string_view caption;
    int16_t index;
    std::string_view cancel;
  } kCases[] = {{"Español", 1, "Cancelar"},  {"Français", 4, "Annuler"},
                {"Italiano", 3, "Annulla"},  {"Português Brasileiro", 2, "Cancelar"},
                {"Deutsch", 5, "Abbrechen"}, {"Cestina", 6, "Zrusit"},
                {"Srpski", 7, "Otkazi"},     {"Nederlands", 8, "Annuleren"}};
  // Spanish and Portuguese share the word "Cancelar", so the text alone cannot tell these two
  // apart and the index checks have to.
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.caption);
    const auto* item =
        std::find_if(std::begin(language::kLanguageMenu), std::end(language::kLanguageMenu),
                     [&](const language::LanguageMenuItem& entry) { return entry.caption == c.caption; });
    ASSERT_NE(item, std::end(language::kLanguageMenu));
    CLanguage catalogue;
    catalogue.SetLoadedWindows(nullptr);
    catalogue.Init();
    // Starts from English so that the change below has a different table to replace.
    catalogue.SetLanguageSelected(language::kEnglish);
    language::MemorySettings settings;

    language::ChangeLanguage(catalogue, item->index, settings);

    EXPECT_EQ(catalogue.GetLanguageSelected(), c.index);
    EXPECT_EQ(settings.values.at(language::kLanguageConfigSlot), std::to_string(c.index));
    EXPECT_EQ(catalogue.GetString("CANCEL"), c.cancel);
    // One translated word could come from a partly loaded table, so each key of the chosen table
    // is asked for.
    for (const language::LanguageRow& row : language::TableOf(c.index)) {
      EXPECT_NE(catalogue.GetString(row.key), catalogue.GetNotFoundString()) << row.key;
    }
  }
}

}  // namespace
