/*
 * Holds the English table to the shared key catalogue and to a fixed set of text rules. Keys are
 * compared row by row with langtest::kCatalogueKeys, whose spelling has a test of its own. The
 * text rules go through KeysWhere, which gathers the keys whose text passes a test, so that a
 * failure names the rows concerned and not just a count. Two tests read texts through a CLanguage
 * object instead, after Init and SetLanguageSelected(0), and so check the answers a caller gets.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "CatalogueKeys.h"
#include "QuotedEnglishTexts.h"
#include "language/CLanguage.h"
#include "language/LanguageTables.h"

namespace {

// Takes a plain function pointer, to which a lambda converts only when it captures nothing. The
// set holds views of the keys, not copies, so their characters must outlive it.
std::set<std::string_view> KeysWhere(bool (*test)(std::string_view text)) {
  std::set<std::string_view> keys;
  for (const language::LanguageRow& row : language::LoadEnglish())
    if (test(row.text)) keys.insert(row.key);
  return keys;
}

TEST(EnglishTable, HoldsTheCatalogueKeysInTheirOrder) {
  language::LanguageTable table = language::LoadEnglish();
  // Ends the test when the counts differ, so that the loop below cannot index past the end of the
  // shorter list.
  ASSERT_EQ(table.size(), std::size(langtest::kCatalogueKeys));
  // The first mismatch ends the test, because one inserted row would shift all the rows after it.
  // The message counts rows from 1.
  for (size_t i = 0; i < table.size(); ++i) ASSERT_EQ(table[i].key, langtest::kCatalogueKeys[i]) << "row " << i + 1;
}

TEST(EnglishTable, KeysAreUpperCaseNamesOfTwoTo46Characters) {
  for (std::string_view key : langtest::kCatalogueKeys) {
    SCOPED_TRACE(key);
    EXPECT_GE(key.size(), 2u);
    EXPECT_LE(key.size(), 46u);
    // npos means that no character lies outside the set. A key "Ok" would give 1, the position of
    // its small letter.
    EXPECT_EQ(key.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_"), std::string_view::npos);
  }
}

TEST(EnglishTable, QuotedTextsAreAnsweredByteForByte) {
  CLanguage catalogue;
  catalogue.Init();
  catalogue.SetLanguageSelected(0);
  for (const langtest::QuotedText& quoted : langtest::kQuotedEnglish) {
    EXPECT_EQ(catalogue.GetString(quoted.key), quoted.text) << quoted.key;
  }
}

TEST(EnglishTable, NoTextIsEmptyAndOnlyTwoLeaveAscii) {
  auto hasNonAscii = [](std::string_view text) {
    // Read as unsigned because plain char may be signed: a byte such as 0xC3 would then be
    // negative and never reach 0x80.
    for (unsigned char c : text)
      if (c >= 0x80) return true;
    return false;
  };
  EXPECT_TRUE(KeysWhere([](std::string_view text) { return text.empty(); }).empty());
  EXPECT_EQ(KeysWhere(hasNonAscii), (std::set<std::string_view>{"FRMPDF_LABELPDFTOHTMLINFO", "FRMPACK_PDFCREATOR"}));
}

TEST(EnglishTable, EdgeBlanksAndLineBreaksStandOnlyInTheFragmentsAndCaptionsThatNeedThem) {
  const std::set<std::string_view> edgeBlanks = {"MSGBOXPRESENTATION_OPENING",
                                                 "FRM1_TITLELOADING",
                                                 "FRM1_TITLEROTATING",
                                                 "FRM1_MENU_FILE",
                                                 "FRM1_MENU_SIZE",
                                                 "FRM1_MENU_HELP",
                                                 "FRMPDF_LABELPROGRESO",
                                                 "FRMPDF_LABELPROGRESO2",
                                                 "FRMPDF_EXTRACTINGFROM",
                                                 "FRMSEARCH_LABELORDENAR",
                                                 "FRM1_MENU_ASKRATING_INFO1",
                                                 "FRMSELECTFILES_SOURCE",
                                                 "FRMSELECTFILES_LIST",
                                                 "FRMCREATEFILE_CREATING",
                                                 "FRMCREATEFILE_ADDING",
                                                 "FRMCREATEFILE_ERROR",
                                                 "FRMCREATEFILE_CREATED",
                                                 "FRMCREATEFILE_PAGESNOTADDED",
                                                 "FRMPROGRESOIMPRESION_SENDINGTOPRINTER",
                                                 "FRMPROGRESOEXTRAER_EXTRACTING",
                                                 "FRMPROGRESOEXTRAER_TO",
                                                 "FRMPROGRESOEXTRAER_ALLCOPIED",
                                                 "FRMMSGBOX_NOTFOUND",
                                                 "FRMMSGBOX_OVERWRITEBOOKMARK",
                                                 "FRMSTATS_1",
                                                 "FRMSTATS_2",
                                                 "FRMSTATS_3",
                                                 "FRMSTATS_4",
                                                 "FRMSTATS_5",
                                                 "FRMSTATS_6",
                                                 "FRMSTATS_7",
                                                 "FRMSTATS_8",
                                                 "FRMSTATS_9"};
  const std::set<std::string_view> lineBreaks = {"FRMPPREVIEW_INFINITE_LOOP", "FRMPREVIEW_COMMONT_INTERVAL",
                                                 "FRMPDF_PDFTOHTMLNECCESARY2", "FRMPPDF_PDFTOHTMLNOCOMPLEXAVAILABLE",
                                                 "FRMMSGBOX_NOPAGESINCOMPRFILEBUTOTHERCOMPRESSED"};
  // A key is listed once, whether its blank stands at one end or at both. front() and back() need
  // at least one character, which holds as long as no English text is empty.
  EXPECT_EQ(KeysWhere([](std::string_view text) { return text.front() == ' ' || text.back() == ' '; }), edgeBlanks);
  EXPECT_EQ(KeysWhere([](std::string_view text) { return text.find("\r\n") != std::string_view::npos; }), lineBreaks);
}

TEST(EnglishTable, LongestTextKeepsItsAccentedWord) {
  CLanguage catalogue;
  catalogue.Init();
  catalogue.SetLanguageSelected(0);
  std::string text = catalogue.GetString("FRMPDF_LABELPDFTOHTMLINFO");
  EXPECT_EQ(text.size(), 352u);  // 351 characters, "ó" taking two bytes
  // The n can follow the escape directly because it is not a hexadecimal digit.
  EXPECT_NE(text.find("versi\xC3\xB3n"), std::string::npos);
  // This row of the English table reads in Spanish, and the check pins it to that wording.
  EXPECT_EQ(catalogue.GetString("FRMDESKTOP_PREVIEW"), "Previsualizar en el desktop");
}

}  // namespace
