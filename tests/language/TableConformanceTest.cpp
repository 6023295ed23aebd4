// Rules every language table keeps: its key set against the English one, the characters and
// line breaks of its texts, the edges that callers join to, and what the catalogue answers
// with it selected. A new table adds one row to kLanguages.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "core/modPUC.h"
#include "language/CLanguage.h"
#include "language/LanguageTables.h"
#include "platform/TextEncoding.h"

namespace {

using KeySet = std::set<std::string_view>;

// Keys that the translation tables lack.
const KeySet kMissingInThree = {"FRMSTATS_8", "FRMSTATS_9", "FRMMAIN_USEEXIFORIENTATION"};
const KeySet kMissingInFour = {"FRMSTATS_8", "FRMSTATS_9", "FRMMAIN_USEEXIFORIENTATION",
                               "FRM1_MENUOPENCBINSAMEINSTANCE"};
// Texts that are empty (present, not missing) in the translation tables but Spanish.
const KeySet kEmptyInTranslations = {"SETTIMETOZEROTOHIDE", "RIGHTCLICKTOCONFIGURE"};

struct LanguageCase {
  std::string name;
  int16_t index;
  KeySet missing;
  KeySet empty;
  // Keys whose text this language forms differently from the shared edge rules below.
  KeySet edgeExceptions;
};

// Names the row in test output.
void PrintTo(const LanguageCase& language, std::ostream* out) { *out << language.name; }

const LanguageCase kLanguages[] = {
    {"English", 0, {}, {}, {}},
    {"Spanish", 1, {}, {}, {}},
    {"Portuguese", 2, kMissingInThree, kEmptyInTranslations, {}},
    {"Italian", 3, kMissingInThree, kEmptyInTranslations, {}},
    {"French", 4, kMissingInThree, kEmptyInTranslations, {}},
};

enum class Edge {
  kEndsWithOneBlank,              // the caller appends a name, path or number
  kBeginsWithOneBlank,            // the caller puts a name or title before it
  kOneBlankEachEnd,               // stands between two values, or is a frame caption
  kEndsWithLetter,                // the caller appends ": " and a path
  kEndsWithColonAndBlank,         // a label whose value follows in the same text
  kEndsWithNeitherColonNorBlank,  // the caller appends ":" (and blanks)
  kOneLineBreakAfterFirstWord,    // a centred two-line label
  kAtLeastSixCharacters,          // a top-level menu title, widened by its blanks
};

struct EdgeRule {
  std::string_view key;
  Edge edge;
};

const EdgeRule kEdgeRules[] = {
    {"MSGBOXPRESENTATION_OPENING", Edge::kEndsWithOneBlank},
    {"FRMPDF_LABELPROGRESO", Edge::kEndsWithColonAndBlank},
    {"FRMPDF_LABELPROGRESO2", Edge::kEndsWithOneBlank},
    {"FRMPDF_EXTRACTINGFROM", Edge::kEndsWithOneBlank},
    {"FRMSEARCH_LABELORDENAR", Edge::kEndsWithOneBlank},
    {"FRM1_MENU_ASKRATING_INFO1", Edge::kEndsWithColonAndBlank},
    {"FRMCREATEFILE_CREATING", Edge::kEndsWithOneBlank},
    {"FRMCREATEFILE_ADDING", Edge::kEndsWithOneBlank},
    {"FRMCREATEFILE_ERROR", Edge::kEndsWithOneBlank},
    {"FRMPROGRESOIMPRESION_SENDINGTOPRINTER", Edge::kEndsWithOneBlank},
    {"FRMPROGRESOEXTRAER_EXTRACTING", Edge::kEndsWithOneBlank},
    {"FRMPROGRESOEXTRAER_ALLCOPIED", Edge::kEndsWithOneBlank},
    {"FRMMSGBOX_OVERWRITEBOOKMARK", Edge::kEndsWithOneBlank},
    {"FRMCREATEFILE_CREATED", Edge::kBeginsWithOneBlank},
    {"FRMMSGBOX_NOTFOUND", Edge::kBeginsWithOneBlank},
    {"FRM1_TITLELOADING", Edge::kBeginsWithOneBlank},
    {"FRM1_TITLEROTATING", Edge::kBeginsWithOneBlank},
    {"FRMPROGRESOEXTRAER_TO", Edge::kOneBlankEachEnd},
    {"FRMSELECTFILES_SOURCE", Edge::kOneBlankEachEnd},
    {"FRMSELECTFILES_LIST", Edge::kOneBlankEachEnd},
    {"FRMMSGBOX_NOPAGES", Edge::kEndsWithLetter},
    {"FRMMSGBOX_FILECANNOTBEREAD", Edge::kEndsWithLetter},
    {"FRMMSGBOX_FILECANNOTBEREAD_NONASCII", Edge::kEndsWithLetter},
    {"MSGBOXVIDEO_FFMPEGNOTFOUND", Edge::kEndsWithLetter},
    {"MSGBOXVIDEO_AUDIOFILENOTFOUND", Edge::kEndsWithLetter},
    {"MSGBOXVIDEO_OUTPUTFILENOTFOUND", Edge::kEndsWithLetter},
    {"MSGBOXVIDEO_INPUTVIDEONOTFOUND", Edge::kEndsWithLetter},
    {"UNKNOWN_FORMAT", Edge::kEndsWithLetter},
    {"FRMSTATS_1", Edge::kEndsWithColonAndBlank},
    {"FRMSTATS_2", Edge::kEndsWithColonAndBlank},
    {"FRMSTATS_3", Edge::kEndsWithColonAndBlank},
    {"FRMSTATS_4", Edge::kEndsWithColonAndBlank},
    {"FRMSTATS_5", Edge::kEndsWithColonAndBlank},
    {"FRMSTATS_6", Edge::kEndsWithColonAndBlank},
    {"FRMSTATS_7", Edge::kEndsWithColonAndBlank},
    {"FRMSTATS_8", Edge::kEndsWithColonAndBlank},
    {"FRMSTATS_9", Edge::kEndsWithColonAndBlank},
    {"FRM1_MENU_JPEGQUALITY", Edge::kEndsWithNeitherColonNorBlank},
    {"FRMCREATE_IMAGEFORMAT", Edge::kEndsWithNeitherColonNorBlank},
    {"FRM1_MENU_VERTICALJUMP", Edge::kEndsWithNeitherColonNorBlank},
    {"FRMPPREVIEW_INFINITE_LOOP", Edge::kOneLineBreakAfterFirstWord},
    {"FRMPREVIEW_COMMONT_INTERVAL", Edge::kOneLineBreakAfterFirstWord},
    {"FRM1_MENU_FILE", Edge::kAtLeastSixCharacters},
    {"FRM1_MENU_ACTION", Edge::kAtLeastSixCharacters},
    {"FRM1_MENU_SIZE", Edge::kAtLeastSixCharacters},
    {"FRM1_MENU_HELP", Edge::kAtLeastSixCharacters},
    {"FRM1_MENU_LANGUAGE", Edge::kAtLeastSixCharacters},
};

size_t CharacterCount(std::string_view utf8) {
  size_t count = 0;
  for (unsigned char c : utf8) count += (c & 0xC0) != 0x80;
  return count;
}

bool EndsWithLetter(std::string_view text) {
  if (text.empty()) return false;
  unsigned char last = static_cast<unsigned char>(text.back());
  return last >= 0x80 || std::isalpha(last);
}

bool HoldsEdge(std::string_view text, Edge edge) {
  auto blanksAtEnd = [&] { return text.size() - text.find_last_not_of(' ') - 1; };
  auto blanksAtStart = [&] { return text.find_first_not_of(' '); };
  if (text.empty() || text.find_first_not_of(' ') == std::string_view::npos) return false;
  switch (edge) {
    case Edge::kEndsWithOneBlank:
      return blanksAtEnd() == 1;
    case Edge::kBeginsWithOneBlank:
      return blanksAtStart() == 1;
    case Edge::kOneBlankEachEnd:
      return blanksAtStart() == 1 && blanksAtEnd() == 1;
    case Edge::kEndsWithLetter:
      return EndsWithLetter(text);
    case Edge::kEndsWithColonAndBlank:
      return text.ends_with(": ");
    case Edge::kEndsWithNeitherColonNorBlank:
      return !text.ends_with(":") && !text.ends_with(" ");
    case Edge::kOneLineBreakAfterFirstWord: {
      size_t lineBreak = text.find("\r\n");
      return lineBreak != std::string_view::npos && text.find("\r\n", lineBreak + 2) == std::string_view::npos &&
             text.find(' ') == lineBreak - 1;
    }
    case Edge::kAtLeastSixCharacters:
      return CharacterCount(text) >= 6;
  }
  return false;
}

// What is wrong with a text's characters, or "" when nothing is: texts are UTF-8 made only of
// characters Windows-1252 encodes, with CR LF as the one control sequence (no tab, no NBSP).
std::string CharacterFault(std::string_view text) {
  if (!platform::IsValidUtf8(text)) return "not valid UTF-8";
  const char kUnencodable = '\x01';
  if (text.find(kUnencodable) != std::string_view::npos) return "control character U+0001";
  std::string bytes = platform::Utf8ToCp1252(text, kUnencodable);
  for (size_t i = 0; i < bytes.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c == kUnencodable) return "a character Windows-1252 lacks";
    if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
      ++i;
      continue;
    }
    if (c == '\t') return "a tab";
    if (c == '\r' || c == '\n') return "a lone CR or LF";
    if (c < 0x20 || c == 0x7F || c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D)
      return "a control character";
    if (c == 0xA0) return "a no-break space";
  }
  return "";
}

class TableConformance : public ::testing::TestWithParam<LanguageCase> {
 protected:
  language::LanguageTable Table() const { return language::TableOf(GetParam().index); }
  static language::LanguageTable English() { return language::LoadEnglish(); }
};

TEST_P(TableConformance, KeysAreUniqueKnownAndTheEnglishSetLessTheMissingOnes) {
  KeySet english;
  for (const language::LanguageRow& row : English()) english.insert(row.key);
  KeySet keys;
  for (const language::LanguageRow& row : Table()) {
    EXPECT_TRUE(english.count(row.key)) << "unknown key " << row.key;
    EXPECT_TRUE(keys.insert(row.key).second) << "repeated key " << row.key;
  }
  KeySet expected;
  for (std::string_view key : english)
    if (!GetParam().missing.count(key)) expected.insert(key);
  EXPECT_EQ(keys, expected);
}

TEST_P(TableConformance, TextsUseOnlyWindows1252CharactersAndCrLfLineBreaks) {
  for (const language::LanguageRow& row : Table()) {
    EXPECT_EQ(CharacterFault(row.text), "") << row.key;
    EXPECT_EQ(row.text.empty(), GetParam().empty.count(row.key) == 1) << row.key;
  }
}

TEST_P(TableConformance, TextsKeepTheEdgesTheirCallersJoinTo) {
  std::map<std::string_view, std::string_view> texts;
  for (const language::LanguageRow& row : Table()) texts[row.key] = row.text;
  for (const EdgeRule& rule : kEdgeRules) {
    if (GetParam().edgeExceptions.count(rule.key) || !texts.count(rule.key)) continue;
    EXPECT_TRUE(HoldsEdge(texts[rule.key], rule.edge))
        << rule.key << " = \"" << texts[rule.key] << "\" (rule " << static_cast<int>(rule.edge) << ")";
  }
}

// The host names in a text that name the program's site ("pelmorad." and more), in lower case.
std::vector<std::string> SiteHostsIn(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  auto isHostCharacter = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-'; };
  std::vector<std::string> hosts;
  for (size_t at = lower.find("pelmorad."); at != std::string::npos; at = lower.find("pelmorad.", at + 1)) {
    if (at + 9 >= lower.size() || !std::isalpha(static_cast<unsigned char>(lower[at + 9]))) continue;
    size_t start = at, end = at;
    while (start > 0 && isHostCharacter(lower[start - 1])) --start;
    while (end < lower.size() && isHostCharacter(lower[end])) ++end;
    hosts.push_back(lower.substr(start, end - start));
  }
  return hosts;
}

TEST_P(TableConformance, WebAddressesNameTheProgramsOneHost) {
  int named = 0;
  for (const language::LanguageRow& row : Table()) {
    for (const std::string& host : SiteHostsIn(row.text)) {
      ++named;
      EXPECT_EQ(host, modPUC::kMakerHost) << row.key;
    }
  }
  if (GetParam().index == language::kEnglish) {
    EXPECT_GT(named, 0);
  }
}

TEST_P(TableConformance, CatalogueAnswersEveryKeyOrTheMarkerForExactlyTheMissingOnes) {
  CLanguage catalogue;
  catalogue.Init();
  // Coming from the full English set shows the collection is really emptied on a change.
  catalogue.SetLanguageSelected(language::kEnglish);
  catalogue.SetLanguageSelected(GetParam().index);
  std::map<std::string_view, std::string_view> texts;
  for (const language::LanguageRow& row : Table()) texts[row.key] = row.text;
  for (const language::LanguageRow& english : English()) {
    std::string expected =
        GetParam().missing.count(english.key) ? catalogue.GetNotFoundString() : std::string(texts[english.key]);
    EXPECT_EQ(catalogue.GetString(english.key), expected) << english.key;
  }
  EXPECT_EQ(catalogue.GetString("Error"), texts["ERROR"]);
  EXPECT_EQ(catalogue.GetString("error"), texts["ERROR"]);
}

INSTANTIATE_TEST_SUITE_P(Languages, TableConformance, ::testing::ValuesIn(kLanguages),
                         [](const ::testing::TestParamInfo<LanguageCase>& info) { return info.param.name; });

}  // namespace
