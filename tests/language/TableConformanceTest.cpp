// Rules every language table keeps: its key set and order against the English one, the
// characters, line breaks and edge blanks of its texts, the forms that callers join to, the texts
// that stand word for word, and what the catalogue answers with it selected. A new table adds
// one row to kLanguages.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <ostream>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "QuotedCzechTexts.h"
#include "QuotedDutchTexts.h"
#include "QuotedEnglishTexts.h"
#include "QuotedFrenchTexts.h"
#include "QuotedGermanTexts.h"
#include "QuotedItalianTexts.h"
#include "QuotedPortugueseTexts.h"
#include "QuotedSerbianTexts.h"
#include "QuotedSpanishTexts.h"
#include "core/modPUC.h"
#include "language/CLanguage.h"
#include "language/LanguageTables.h"
#include "platform/TextEncoding.h"

namespace {

using KeySet = std::set<std::string_view>;
using QuotedList = std::span<const langtest::QuotedText>;

// Takes the set by value, so the shared set passed in stays as it is and only the returned copy
// grows. A key present in both is kept once.
KeySet With(KeySet keys, std::initializer_list<std::string_view> more) {
  keys.insert(more.begin(), more.end());
  return keys;
}

// Keys that the translation tables lack.
const KeySet kMissingInThree = {"FRMSTATS_8", "FRMSTATS_9", "FRMMAIN_USEEXIFORIENTATION"};
// German, Czech, Serbian and Dutch lack these four keys; Portuguese, Italian and French lack only
// the three above.
const KeySet kMissingInFour = {"FRMSTATS_8", "FRMSTATS_9", "FRMMAIN_USEEXIFORIENTATION",
                               "FRM1_MENUOPENCBINSAMEINSTANCE"};
// Texts that are empty (present, not missing) in the translation tables but Spanish.
const KeySet kEmptyInTranslations = {"SETTIMETOZEROTOHIDE", "RIGHTCLICKTOCONFIGURE"};

// Where line breaks and edge blanks stand. Each language adds its own to the shared ones.
const KeySet kCentredTwoLineLabels = {"FRMPPREVIEW_INFINITE_LOOP", "FRMPREVIEW_COMMONT_INTERVAL",
                                      "FRMPPDF_PDFTOHTMLNOCOMPLEXAVAILABLE"};
// Built from the set above while the program starts. Such constants are initialised in the order
// they are defined here, so a set must stand below the ones it is made from.
const KeySet kTwoLineMessages =
    With(kCentredTwoLineLabels, {"FRMPDF_PDFTOHTMLNECCESARY2", "FRMMSGBOX_NOPAGESINCOMPRFILEBUTOTHERCOMPRESSED"});
// Texts that begin with a blank, in each of the languages. FRMSELECTFILES_SOURCE,
// FRMSELECTFILES_LIST and FRMPROGRESOEXTRAER_TO are also in the next set, because they have a
// blank at both ends.
const KeySet kFollowNames = {"FRM1_TITLELOADING",     "FRM1_TITLEROTATING",    "FRMSELECTFILES_SOURCE",
                             "FRMSELECTFILES_LIST",   "FRMCREATEFILE_CREATED", "FRMCREATEFILE_PAGESNOTADDED",
                             "FRMPROGRESOEXTRAER_TO", "FRMMSGBOX_NOTFOUND"};
// Texts that end with a blank, in each of the languages. FRMSTATS_8 and FRMSTATS_9 are left out
// because only English and Spanish have these rows; those two languages add them in their own
// cases.
const KeySet kPrecedeValues = {"MSGBOXPRESENTATION_OPENING",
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
                               "FRMPROGRESOIMPRESION_SENDINGTOPRINTER",
                               "FRMPROGRESOEXTRAER_EXTRACTING",
                               "FRMPROGRESOEXTRAER_TO",
                               "FRMPROGRESOEXTRAER_ALLCOPIED",
                               "FRMMSGBOX_OVERWRITEBOOKMARK",
                               "FRMSTATS_1",
                               "FRMSTATS_2",
                               "FRMSTATS_3",
                               "FRMSTATS_4",
                               "FRMSTATS_5",
                               "FRMSTATS_6",
                               "FRMSTATS_7"};

// Texts that read the same in English and in the language: the two web addresses, and words
// the two languages share. Anything else equal to English is a row left untranslated.
const KeySet kAddresses = {"FRMPDF_PDFTOHTMLLINK", "FRM4_FACEBOOKLINK"};
// The list is checked in both directions: a text equal to English must be here or among the quoted
// ones, and a key listed here must still be equal. Translating one of these texts therefore means
// taking its key out.
const KeySet kSameInSpanish = With(kAddresses, {"FRMSEARCH_RATING5", "FRMIMPRIMIR_ZOOM", "FRMTRANS_VERTICAL"});
// A copy of the Spanish set, so a key added above applies to Portuguese too and must hold there as
// well.
const KeySet kSameInPortuguese = kSameInSpanish;
const KeySet kSameInItalian =
    With(kAddresses, {"FRMIMPRIMIR_ZOOM", "FRMPASSWORD_ENTERPASSWORD", "FRMMAIN_RESET_DELETERECORDS"});
const KeySet kSameInFrench =
    With(kAddresses, {"FRM1_MENU_FILTERCOLOURS", "FRM1_WINAMPPAUSE", "FRMSEARCH_DATE", "FRMSEARCH_TYPE",
                      "FRMSEARCH_RATING8", "FRMIMPRIMIR_ZOOM", "FRMTRANS_ORIENTACION", "FRMTRANS_TOTALROTATION",
                      "FRM1_MENU_SATURATION", "FRMVIDEO_FORMAT"});
const KeySet kSameInGerman = With(kAddresses, {"ALTERNATIVE", "FRMVIDEO_FORMAT"});
const KeySet kSameInDutch =
    With(kAddresses, {"FRM1_MENU_FILTERCONTRAST", "FRMIMPRIMIR_PRINTER", "FRMPPDF_PDFTOHTMLNOCOMPLEXAVAILABLE"});

// What one language is expected to hold. The index selects the table and the other members are the
// expectations its tests compare with. The key sets for missing, empty, line breaks and edge
// blanks are exact, so both a key too many and a key too few fail.
struct LanguageCase {
  std::string name;
  int16_t index;
  // English keys that have no row in this table; the catalogue answers its not-found marker for
  // them.
  KeySet missing;
  // Keys that do have a row, but with an empty text. The catalogue answers the empty text for them
  // and not the marker.
  KeySet empty;
  // Keys whose text this language forms differently from the shared form rules below.
  KeySet formExceptions;
  // Texts that must stand word for word.
  QuotedList quoted;
  // Texts besides the quoted ones that equal the English text (unused for English itself).
  KeySet sameAsEnglish;
  // Exactly the keys whose text holds CR LF, begins with a blank, ends with a blank.
  KeySet lineBreaks;
  // A text with a blank at both ends belongs in this set and in the next one, as FRM1_MENU_SIZE
  // does in English.
  KeySet leadingBlanks;
  KeySet trailingBlanks;
  // The characters beyond ASCII the language writes, where it binds them (UTF-8).
  std::string_view letters = {};
};

// Names the row in test output.
void PrintTo(const LanguageCase& language, std::ostream* out) {
  *out << language.name;
}

// The members are filled by position, so a new one belongs at the end or in every row. Edge sets
// and form exceptions depend on each other: FRMIMPRIMIR_PRINTINPUTPAGES ends with a blank in
// German, Serbian and Dutch, so it cannot end with ")" as its rule asks and is an exception there.
// In the same way German has no line break in FRMPPREVIEW_INFINITE_LOOP, which is therefore
// missing from its line breaks and listed as an exception. Rows that end without letters skip the
// test of letters.
const LanguageCase kLanguages[] = {
    {"English",
     0,
     {},
     {},
     {},
     langtest::kQuotedEnglish,
     {},
     kTwoLineMessages,
     With(kFollowNames, {"FRM1_MENU_SIZE"}),
     With(kPrecedeValues, {"FRM1_MENU_FILE", "FRM1_MENU_SIZE", "FRM1_MENU_HELP", "FRMSTATS_8", "FRMSTATS_9"})},
    {"Spanish",
     1,
     {},
     {},
     {"FRMIEXTRACT_ADDCBPREFIX"},
     langtest::kQuotedSpanish,
     kSameInSpanish,
     kTwoLineMessages,
     With(kFollowNames, {"FRM1_MENU_SIZE"}),
     With(kPrecedeValues, {"FRM1_MENU_SIZE", "FRM1_MENU_HELP", "FRMSTATS_8", "FRMSTATS_9"})},
    {"Portuguese",
     2,
     kMissingInThree,
     kEmptyInTranslations,
     {},
     langtest::kQuotedPortuguese,
     kSameInPortuguese,
     kCentredTwoLineLabels,
     kFollowNames,
     With(kPrecedeValues, {"FRM1_MENU_ACTION", "FRM1_MENU_SIZE", "FRM1_MENU_HELP"})},
    {"Italian",
     3,
     kMissingInThree,
     kEmptyInTranslations,
     {"NUMBERATTEMPS_TURNPAGE", "FRMVIDEO_DEFAULTIME", "FRMVIDEO_TRANSITIONTIME"},
     langtest::kQuotedItalian,
     kSameInItalian,
     kCentredTwoLineLabels,
     kFollowNames,
     With(kPrecedeValues, {"FRM1_MENU_FILE", "FRM1_MENU_HELP", "NUMBERATTEMPS_TURNPAGE"})},
    {"French",
     4,
     kMissingInThree,
     kEmptyInTranslations,
     {"FRMSEARCH_STARTMANAGECB"},
     langtest::kQuotedFrench,
     kSameInFrench,
     kCentredTwoLineLabels,
     kFollowNames,
     With(kPrecedeValues, {"FRM1_MENU_SIZE", "FRM1_MENU_HELP"})},
    {"German",
     5,
     kMissingInFour,
     kEmptyInTranslations,
     {"FRMPPREVIEW_INFINITE_LOOP", "FRMMSGBOX_NOPAGES", "FRMPASSWORD_CAPSLOCK", "FRMPACK_PDFTOHTMLDESC",
      "FRMIMPRIMIR_PRINTINPUTPAGES"},
     langtest::kQuotedGerman,
     kSameInGerman,
     {"FRMPREVIEW_COMMONT_INTERVAL", "FRMPPDF_PDFTOHTMLNOCOMPLEXAVAILABLE"},
     kFollowNames,
     With(kPrecedeValues, {"FRM1_MENU_FILE", "FRM1_MENU_SIZE", "FRM1_MENU_HELP", "FRMIMPRIMIR_PRINTINPUTPAGES"}),
     "ÄÖÜäöüß"},
    {"Czech",
     6,
     kMissingInFour,
     kEmptyInTranslations,
     {},
     langtest::kQuotedCzech,
     kAddresses,
     kCentredTwoLineLabels,
     kFollowNames,
     With(kPrecedeValues, {"FRM1_MENU_ACTION", "FRM1_MENU_LANGUAGE", "FRM1_MENU_HELP"}),
     "ÁÍÚáéíóúýšžŽ"},
    {"Serbian",
     7,
     kMissingInFour,
     kEmptyInTranslations,
     {"FRMMSGBOX_DELETEFILETOOVERWRITE", "FRMIMPRIMIR_PRINTINPUTPAGES"},
     langtest::kQuotedSerbian,
     With(kAddresses, {"FRMVIDEO_FORMAT"}),
     kCentredTwoLineLabels,
     kFollowNames,
     With(kPrecedeValues,
          {"FRM1_MENU_FILE", "FRM1_MENU_SIZE", "FRM1_MENU_LANGUAGE", "FRM1_MENU_HELP", "FRMIMPRIMIR_PRINTINPUTPAGES"}),
     "šž´"},
    {"Dutch",
     8,
     kMissingInFour,
     kEmptyInTranslations,
     {"FRMIMPRIMIR_PRINTINPUTPAGES"},
     langtest::kQuotedDutch,
     kSameInDutch,
     kCentredTwoLineLabels,
     kFollowNames,
     With(kPrecedeValues, {"FRM1_MENU_SIZE", "FRM1_MENU_LANGUAGE", "FRM1_MENU_HELP", "FRMIMPRIMIR_PRINTINPUTPAGES"}),
     "èéëï…"},
};

// The shapes that code joining these texts to names, numbers or labels counts on. HoldsForm needs
// a case for each value, since a value without one makes every text fail. Failure messages print
// the value as a number counted from 0, so "rule 3" is kEndsWithLetter.
enum class Form {
  kEndsWithOneBlank,                // the caller appends a name, path or number
  kBeginsWithOneBlank,              // the caller puts a name or title before it
  kOneBlankEachEnd,                 // stands between two values, or is a frame caption
  kEndsWithLetter,                  // the caller appends ": " and a path, or a word ends it
  kEndsWithColonAndBlank,           // a label whose value follows in the same text
  kEndsWithNeitherColonNorBlank,    // the caller appends ":" (and blanks)
  kOneLineBreakAfterFirstWord,      // a centred two-line label
  kAtLeastSixCharacters,            // a top-level menu title, widened by its blanks
  kBlankThenCapitalsInBrackets,     // a mark appended to the window title
  kBlankThenRoundBrackets,          // a remark appended to a line
  kNoEdgeBlanks,                    // the caller adds the blanks around it
  kOneWord,                         // joined inside other labels
  kNoPunctuation,                   // a list item or name the caller wraps
  kEndsWithColon,                   // a label beside its control
  kOneColonAtItsEnd,                // the rating menu shows it with every colon removed
  kEndsWithSecondsAndColon,         // a label before a number of seconds
  kEllipsisThenLetter,              // continues the phrase of the label above it
  kContains,                        // names a product, program or limit
  kBeginsWith,                      // names it first
  kContainsInAnyCase,               // names a file the caller matches in any case
  kBeginsWithInAnyCase,             // names it first
  kNoBrackets,                      // the caller puts it in brackets
  kLowerCaseWithPluralMark,         // follows a count
  kNeitherColonNorBracket,          // the caller appends an example and a colon
  kInRoundBrackets,                 // a hint beside a field
  kEndsWithQuestionMark,            // a question whose answer follows
  kEndsWithBracketedExample,        // an option whose box takes a list
  kEndsWithFullStop,                // a sentence another text follows
  kWordInCapitals,                  // stresses a word
  kDownloadLineThenToolsLinksPage,  // a sentence, the download line, the tools-links address
};

// One demand on the text of one key. A key may stand in several rules and must then meet all of
// them. An exception in a LanguageCase goes by key, so it switches off all the rules of that key
// for the language.
struct FormRule {
  std::string_view key;
  Form form;
  std::string_view needle = {};  // for kContains and kBeginsWith
};

// The order of the rules has no effect. FRMCREATEFILE_PAGESNOTADDED shows how they add up: it must
// be a bracketed remark after a blank and must also hold both "%1" and "%2". The keys in
// kEmptyInTranslations have no rule here, because HoldsForm turns down an empty text whatever the
// form.
const FormRule kFormRules[] = {
    {"MSGBOXPRESENTATION_OPENING", Form::kEndsWithOneBlank},
    {"FRMPDF_LABELPROGRESO", Form::kEndsWithColonAndBlank},
    {"FRMPDF_LABELPROGRESO2", Form::kEndsWithOneBlank},
    {"FRMPDF_EXTRACTINGFROM", Form::kEndsWithOneBlank},
    {"FRMSEARCH_LABELORDENAR", Form::kEndsWithOneBlank},
    {"FRM1_MENU_ASKRATING_INFO1", Form::kEndsWithColonAndBlank},
    {"FRMCREATEFILE_CREATING", Form::kEndsWithOneBlank},
    {"FRMCREATEFILE_ADDING", Form::kEndsWithOneBlank},
    {"FRMCREATEFILE_ERROR", Form::kEndsWithOneBlank},
    {"FRMPROGRESOIMPRESION_SENDINGTOPRINTER", Form::kEndsWithOneBlank},
    {"FRMPROGRESOEXTRAER_EXTRACTING", Form::kEndsWithOneBlank},
    {"FRMPROGRESOEXTRAER_ALLCOPIED", Form::kEndsWithOneBlank},
    {"FRMMSGBOX_OVERWRITEBOOKMARK", Form::kEndsWithOneBlank},
    {"FRMCREATEFILE_CREATED", Form::kBeginsWithOneBlank},
    {"FRMCREATEFILE_PAGESNOTADDED", Form::kBlankThenRoundBrackets},
    {"FRMCREATEFILE_PAGESNOTADDED", Form::kContains, "%1"},
    {"FRMCREATEFILE_PAGESNOTADDED", Form::kContains, "%2"},
    {"FRMMSGBOX_NOTFOUND", Form::kBeginsWithOneBlank},
    {"FRM1_TITLELOADING", Form::kBlankThenCapitalsInBrackets},
    {"FRM1_TITLEROTATING", Form::kBlankThenCapitalsInBrackets},
    {"FRMPROGRESOEXTRAER_TO", Form::kOneBlankEachEnd},
    {"FRMSELECTFILES_SOURCE", Form::kOneBlankEachEnd},
    {"FRMSELECTFILES_LIST", Form::kOneBlankEachEnd},
    {"FRMMSGBOX_NOPAGES", Form::kEndsWithLetter},
    {"FRMMSGBOX_FILECANNOTBEREAD", Form::kEndsWithLetter},
    {"FRMMSGBOX_FILECANNOTBEREAD_NONASCII", Form::kEndsWithLetter},
    {"FRMMSGBOX_COPYSTOPPED", Form::kContains, "%1"},
    {"FRMMSGBOX_COPYNOTANSWERING", Form::kContains, "%1"},
    {"MSGBOXVIDEO_FFMPEGNOTFOUND", Form::kEndsWithLetter},
    {"MSGBOXVIDEO_AUDIOFILENOTFOUND", Form::kEndsWithLetter},
    {"MSGBOXVIDEO_OUTPUTFILENOTFOUND", Form::kEndsWithLetter},
    {"MSGBOXVIDEO_INPUTVIDEONOTFOUND", Form::kEndsWithLetter},
    {"UNKNOWN_FORMAT", Form::kEndsWithLetter},
    {"ARCHIVE_CUTSHORT", Form::kEndsWithLetter},
    {"ARCHIVE_CHANGEDONDISK", Form::kContains, "%1"},
    {"FRMTRANS_ORIENTACION", Form::kEndsWithLetter},
    {"FRMTRANS_REPLACE", Form::kEndsWithLetter},
    {"FRMTRANS_HORIZONTAL", Form::kEndsWithLetter},
    {"FRMTRANS_VERTICAL", Form::kEndsWithLetter},
    {"FRMVIDEO_SQUARE", Form::kEndsWithLetter},
    {"FRMMAIN_CUSTOMCOLOUR2", Form::kEndsWithLetter},
    {"FRMVIDEO_VIDEODURATION", Form::kEndsWithLetter},
    {"FRMMSGBOX_OVERWRITEFAVORITE", Form::kEndsWithLetter},
    {"FRMMAIN_EXPORT_PROMPT1", Form::kEndsWithLetter},
    {"FRMMAIN_IMPORT_PROMPT2", Form::kEndsWithLetter},
    {"FRMMAIN_IMPORT_PROMPT3", Form::kEndsWithLetter},
    {"FRMMAIN_RESET_PROMPT2", Form::kEndsWithLetter},
    {"FRMMAIN_RESET_PROMPT3", Form::kEndsWithLetter},
    {"FRMSTATS_1", Form::kEndsWithColonAndBlank},
    {"FRMSTATS_2", Form::kEndsWithColonAndBlank},
    {"FRMSTATS_3", Form::kEndsWithColonAndBlank},
    {"FRMSTATS_4", Form::kEndsWithColonAndBlank},
    {"FRMSTATS_5", Form::kEndsWithColonAndBlank},
    {"FRMSTATS_6", Form::kEndsWithColonAndBlank},
    {"FRMSTATS_7", Form::kEndsWithColonAndBlank},
    {"FRMSTATS_8", Form::kEndsWithColonAndBlank},
    {"FRMSTATS_9", Form::kEndsWithColonAndBlank},
    {"FRM1_MENU_JPEGQUALITY", Form::kEndsWithNeitherColonNorBlank},
    {"FRMCREATE_IMAGEFORMAT", Form::kEndsWithNeitherColonNorBlank},
    {"FRM1_MENU_VERTICALJUMP", Form::kEndsWithNeitherColonNorBlank},
    {"FRMPPREVIEW_INFINITE_LOOP", Form::kOneLineBreakAfterFirstWord},
    {"FRMPREVIEW_COMMONT_INTERVAL", Form::kOneLineBreakAfterFirstWord},
    {"FRM1_MENU_FILE", Form::kAtLeastSixCharacters},
    {"FRM1_MENU_ACTION", Form::kAtLeastSixCharacters},
    {"FRM1_MENU_SIZE", Form::kAtLeastSixCharacters},
    {"FRM1_MENU_HELP", Form::kAtLeastSixCharacters},
    {"FRM1_MENU_LANGUAGE", Form::kAtLeastSixCharacters},
    {"FRM1_MENU_EXTRACTTOFOLDER2", Form::kNoEdgeBlanks},
    {"FRM7_TITLE", Form::kNoEdgeBlanks},
    {"FRMMOUSECONFIG_LEFTSIDE", Form::kNoEdgeBlanks},
    {"FRMMOUSECONFIG_RIGHTSIDE", Form::kNoEdgeBlanks},
    {"PROGRESSVIDEO_PREPROCESING", Form::kNoEdgeBlanks},
    {"PROGRESSVIDEO_GETTINGFRAMES", Form::kNoEdgeBlanks},
    {"PROGRESSVIDEO_CREATINGVIDEO", Form::kNoEdgeBlanks},
    {"PROGRESSVIDEO_CREATINGPARTIALVIDEOS", Form::kNoEdgeBlanks},
    {"PROGRESSVIDEO_JOININGVIDEOS", Form::kNoEdgeBlanks},
    {"PROGRESSVIDEO_ADJUSTINGVIDEOS", Form::kNoEdgeBlanks},
    {"PROGRESSVIDEO_ADDINGAUDIO", Form::kNoEdgeBlanks},
    {"PROGRESSVIDEO_FILES", Form::kNoEdgeBlanks},
    {"FRMVIDEO_IMAGES", Form::kNoEdgeBlanks},
    {"FRMMOUSECONFIG_BUTTON", Form::kOneWord},
    {"ALTERNATIVE", Form::kOneWord},
    {"FRM1_MENU_LUPAZ1", Form::kOneWord},
    {"FRMSEARCH_RATING1", Form::kNoPunctuation},
    {"FRMSEARCH_RATING2", Form::kNoPunctuation},
    {"FRMSEARCH_RATING3", Form::kNoPunctuation},
    {"FRMSEARCH_RATING4", Form::kNoPunctuation},
    {"FRMSEARCH_RATING5", Form::kNoPunctuation},
    {"FRMSEARCH_RATING6", Form::kNoPunctuation},
    {"FRMSEARCH_RATING7", Form::kNoPunctuation},
    {"FRMSEARCH_RATING8", Form::kNoPunctuation},
    {"WRONG_PASSWORD", Form::kNoPunctuation},
    {"FRMSEARCH_LABELRATING", Form::kOneColonAtItsEnd},
    {"FRMSEARCH_TYPE", Form::kEndsWithColon},
    {"FRMMOUSECONFIG_SINGLECLICK", Form::kEndsWithColon},
    {"FRMMOUSECONFIG_DOUBLECLICK", Form::kEndsWithColon},
    {"FRMIEXTRACT_ADDCBPREFIX", Form::kEndsWithColon},
    {"FRMIEXTRACT_ADDCBPREFIX2", Form::kEndsWithColon},
    {"FRMIEXTRACT_ADDCBPREFIX3", Form::kEndsWithColon},
    {"NUMBERATTEMPS_TURNPAGE", Form::kEndsWithColon},
    {"FRM4_DONATION", Form::kEndsWithColon},
    {"FRMPDF_LABELPDFTOHTMLINFO", Form::kEndsWithColon},
    {"FRMPACK_PDFTOHTMLDESC", Form::kEndsWithColon},
    {"FRMPACK_PDFCREATOR", Form::kEndsWithColon},
    {"FRMPACK_CBXSHELLDESC", Form::kEndsWithColon},
    {"FRMVIDEO_FFMPEGPATH", Form::kEndsWithColon},
    {"FRMVIDEO_DEFAULTIME", Form::kEndsWithSecondsAndColon},
    {"FRMVIDEO_TRANSITIONTIME", Form::kEndsWithSecondsAndColon},
    {"FRM_MENUNIVELSALTO_WINDOW", Form::kEllipsisThenLetter},
    {"FRM_MENUNIVELSALTO_IMAGE", Form::kEllipsisThenLetter},
    {"FRMMAIN_IMPORT_PROMPT4", Form::kNoBrackets},
    {"FRMMAIN_RESET_PROMPT4", Form::kNoBrackets},
    {"FRMMAIN_IMPORT_NEWRECORDS", Form::kLowerCaseWithPluralMark},
    {"FRMMAIN_IMPORT_MODIFRECORDS", Form::kLowerCaseWithPluralMark},
    {"FRMMAIN_RESET_DELETERECORDS", Form::kLowerCaseWithPluralMark},
    {"FRMIEXTRACT_EXTRACTRANGE", Form::kNeitherColonNorBracket},
    {"FRMPASSWORD_CAPSLOCK", Form::kInRoundBrackets},
    {"FRM1_MENU_ASKRATING_INFO2", Form::kInRoundBrackets},
    {"FRMMSGBOX_DELETEFILETOOVERWRITE", Form::kEndsWithQuestionMark},
    {"MSGBOXVIDEO_OVERWRITEOUTPUT", Form::kEndsWithQuestionMark},
    {"FRMIMPRIMIR_PRINTINPUTPAGES", Form::kEndsWithBracketedExample},
    {"FRM4_DESCRIPTION2", Form::kEndsWithFullStop},
    {"APPLYFILTERONLYCBFILES", Form::kWordInCapitals},
    {"FRMPPDF_PDFTOHTMLNOCOMPLEXAVAILABLE", Form::kDownloadLineThenToolsLinksPage},
    {"FRMVIDEO_TOOMANYIMAGES", Form::kContains, "9999"},
    {"FRM_CBFILEINFO", Form::kContains, "cb*"},
    {"APPLYFILTERONLYCBFILES", Form::kContains, "cb*"},
    {"FRMMSGBOX_NOTCBRCBZFILE", Form::kContains, "cbz"},
    {"FRMMSGBOX_NOTCBRCBZFILE", Form::kContains, "cbr"},
    {"FRMPACK_CBXSHELLDESC", Form::kContains, "CBX Shell"},
    {"FRMPACK_PDFCREATOR", Form::kBeginsWith, "PDFCreator"},
    {"FRMPDF_PDFTOHTMLNECCESARY2", Form::kContains, "pdftocairo.exe / pdftohtml.exe"},
    {"FRMPDF_PDFTOHTMLNECCESARY3", Form::kContains, "pdftocairo.exe / pdftohtml.exe"},
    {"FRMMSGBOX_WINRARNECCESARY", Form::kContainsInAnyCase, "rar.exe"},
    {"FRMMSGBOX_WINRARNECCESARY2", Form::kBeginsWithInAnyCase, "rar.exe"},
    {"FRMPDF_7ZIPNECCESARY", Form::kContains, "7zip"},
    {"FRMPDF_7ZIPNECCESARY", Form::kContains, "www.7-zip.org"},
    {"FRMVIDEO_FFMPEGPATH", Form::kContains, "ffmpeg"},
    {"MSGBOXVIDEO_FFMPEGNOTFILLED", Form::kContains, "ffmpeg"},
    {"MSGBOXVIDEO_FFMPEGNOTFOUND", Form::kContains, "ffmpeg"},
    {"FRMVIDEO_TRANSITIONINFO", Form::kContains, "ffmpeg"},
    {"FRMVIDEO_DOWNLOAD1", Form::kContains, "ffmpeg"},
    {"FRMVIDEO_DOWNLOAD1", Form::kContains, "Debian"},
    {"FRMVIDEO_DOWNLOAD0", Form::kContains, "ffmpeg"},
    {"FRM1_MENU_ALWAYSONTOP", Form::kBeginsWith, "Pelmorad"},
    {"FRM1_MENU_ABOUT", Form::kContains, "Pelmorad"},
    {"FRM1_MENUINITFULLSCREEN", Form::kContains, "Pelmorad"},
    {"FRM1_MENU_ASSOCIATECBRCBZ", Form::kContains, "Pelmorad"},
    {"FRM1_MENU_ASSOCIATEIMAGES", Form::kContains, "Pelmorad"},
    {"FRMFILEINFO_DONOTADDBANNER", Form::kContains, "Pelmorad"},
    {"FRMSTATS_1", Form::kContains, "Pelmorad"},
    {"FRM4_DONATION", Form::kContains, "Pelmorad"},
    {"NEW_PELMORAD_VERSION_TITLE", Form::kContains, "Pelmorad"},
    {"NEW_PELMORAD_VERSION", Form::kContains, "Pelmorad"},
    {"NEW_PELMORAD_VERSION_CLOSEDOWN", Form::kContains, "Pelmorad"},
    {"RELATEDAPPS_FFMPEG", Form::kContains, "Pelmorad"},
    {"FRMDESKTOP_CHANGEDESKTOPOPTION2", Form::kContains, "Pelmorad"},
    {"FRMVIDEO_DOWNLOAD0", Form::kContains, "Pelmorad"},
    {"FRMPACK_PDFTOHTMLDESC", Form::kContains, "Pelmorad"},
    {"FRMPACK_PDFCREATOR", Form::kContains, "Pelmorad"},
    {"FRMPDF_LABELPDFTOHTMLINFO", Form::kContains, "Pelmorad"},
    {"FRMMAIN_IMPORT_PROMPT4", Form::kContains, "Pelmorad"},
    {"FRMMAIN_RESET_PROMPT4", Form::kContains, "Pelmorad"},
    {"FRMSEARCH_STARTMANAGECB", Form::kContains, "Pelmorad"},
};

// Counts characters, not bytes, so that accented letters do not make a menu title look longer than
// it is.
size_t CharacterCount(std::string_view utf8) {
  size_t count = 0;
  // Bytes of the form 10xxxxxx continue a character and are not counted. "ó" is C3 B3: C3 & C0 is
  // C0 and counts, B3 & C0 is 80 and does not, which makes one character.
  for (unsigned char c : utf8) count += (c & 0xC0) != 0x80;
  return count;
}

// A byte of a letter: an ASCII letter or any byte of a character beyond ASCII (the accented
// letters these tables use).
bool IsLetterByte(char c) {
  // std::isalpha is undefined for a negative value, which a byte beyond ASCII has where char is
  // signed.
  unsigned char u = static_cast<unsigned char>(c);
  return u >= 0x80 || std::isalpha(u);
}

// Looking at the last byte is enough: for "é" that is the continuation byte A9, which IsLetterByte
// accepts. A blank, a digit or ASCII punctuation at the end is refused.
bool EndsWithLetter(std::string_view text) {
  return !text.empty() && IsLetterByte(text.back());
}

// Works byte by byte. In the C locale only A to Z change, so the bytes of accented letters pass
// through and the UTF-8 stays whole.
std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

// Splits at CR LF and leaves the breaks out. A text without a break gives one line, and a break at
// the very end gives a last line that is empty. The views point into the text passed in.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  for (size_t at = 0;;) {
    size_t lineBreak = text.find("\r\n", at);
    // On the last line lineBreak is npos, and the huge length that results is cut by substr to
    // what is left of the text.
    lines.push_back(text.substr(at, lineBreak - at));
    if (lineBreak == std::string_view::npos) return lines;
    // Steps over both the CR and the LF.
    at = lineBreak + 2;
  }
}

// Tells whether a text has the given form. The needle is looked at only by the four forms that
// contain or begin with something; for the other forms it is ignored.
bool HoldsForm(std::string_view text, Form form, std::string_view needle) {
  // For "to " the last character that is not a blank is at 1, and 3 - 1 - 1 gives one blank.
  auto blanksAtEnd = [&] { return text.size() - text.find_last_not_of(' ') - 1; };
  // The position of the first character that is not a blank equals the number of blanks before it.
  auto blanksAtStart = [&] { return text.find_first_not_of(' '); };
  auto holds = [&](std::string_view part) { return text.find(part) != std::string_view::npos; };
  // Forms that only forbid something, such as kNoBrackets, would otherwise accept an empty text,
  // and front() further down needs a character to read. For a text of blanks alone blanksAtStart
  // would give npos and not a count.
  if (text.empty() || text.find_first_not_of(' ') == std::string_view::npos) return false;
  switch (form) {
    case Form::kEndsWithOneBlank:
      return blanksAtEnd() == 1;
    case Form::kBeginsWithOneBlank:
      return blanksAtStart() == 1;
    case Form::kOneBlankEachEnd:
      return blanksAtStart() == 1 && blanksAtEnd() == 1;
    case Form::kEndsWithLetter:
      return EndsWithLetter(text);
    case Form::kEndsWithColonAndBlank:
      return text.ends_with(": ");
    case Form::kEndsWithNeitherColonNorBlank:
      return !text.ends_with(":") && !text.ends_with(" ");
    case Form::kOneLineBreakAfterFirstWord: {
      size_t lineBreak = text.find("\r\n");
      // Exactly one break, with the first blank of the text directly before it. In "Endless
      // \r\nloop" the blank is at 7 and the break at 8, so 7 == 8 - 1 holds. A second word before
      // the break would put the first blank too early.
      return lineBreak != std::string_view::npos && text.find("\r\n", lineBreak + 2) == std::string_view::npos &&
             text.find(' ') == lineBreak - 1;
    }
    case Form::kAtLeastSixCharacters:
      return CharacterCount(text) >= 6;
    case Form::kBlankThenCapitalsInBrackets:
      // Cuts off the leading " (" and the closing ")": " (LOADING)" has 10 bytes, and 7 bytes from
      // position 2 leave "LOADING". A size above 3 makes sure that something stands between the
      // brackets.
      return text.starts_with(" (") && text.ends_with(")") && text.size() > 3 &&
             text.substr(2, text.size() - 3).find_first_of("()abcdefghijklmnopqrstuvwxyz") == std::string_view::npos;
    case Form::kBlankThenRoundBrackets:
      // From position 2 on, the first bracket must be the closing one at the end, which rules out
      // inner brackets. In " (%1 of %2)" it is at 10, and the size is 11.
      return text.starts_with(" (") && text.ends_with(")") && text.find_first_of("()", 2) == text.size() - 1;
    case Form::kNoEdgeBlanks:
      return blanksAtStart() == 0 && blanksAtEnd() == 0;
    case Form::kOneWord:
      return !holds(" ");
    case Form::kNoPunctuation:
      return blanksAtStart() == 0 && blanksAtEnd() == 0 && text.find_first_of(".,:;!?()\"") == std::string_view::npos;
    case Form::kEndsWithColon:
      return text.ends_with(":");
    case Form::kOneColonAtItsEnd:
      // find gives the first colon, so finding it at the last position proves that there is no
      // other.
      return text.ends_with(":") && text.find(':') == text.size() - 1;
    case Form::kEndsWithSecondsAndColon:
      // Asks for the exact ending, as in "Time (s):", without a blank between the bracket and the
      // colon.
      return text.ends_with("(s):");
    case Form::kEllipsisThenLetter:
      // Three separate full stops are meant; the single ellipsis character does not match. The
      // size is tested before text[3] is read.
      return text.starts_with("...") && text.size() > 3 && IsLetterByte(text[3]);
    case Form::kContains:
      return holds(needle);
    case Form::kBeginsWith:
      return text.starts_with(needle);
    case Form::kContainsInAnyCase:
      // Only the text is put in lower case, so the needle in the rule must already be written that
      // way. "RAR.EXE" and "Rar.exe" both match "rar.exe".
      return Lower(text).find(needle) != std::string::npos;
    case Form::kBeginsWithInAnyCase:
      return Lower(text).starts_with(needle);
    case Form::kNoBrackets:
      return !holds("(") && !holds(")");
    case Form::kLowerCaseWithPluralMark:
      // In the C locale islower accepts only a to z, so a text that starts with an accented letter
      // fails even when that letter is small.
      return std::islower(static_cast<unsigned char>(text.front())) && holds("(s)");
    case Form::kNeitherColonNorBracket:
      return !holds(":") && !holds("(");
    case Form::kInRoundBrackets:
      return text.starts_with("(") && text.ends_with(")");
    case Form::kEndsWithQuestionMark:
      return text.ends_with("?");
    case Form::kEndsWithBracketedExample:
      return text.ends_with(")") && holds("(");
    case Form::kEndsWithFullStop:
      return text.ends_with(".");
    case Form::kWordInCapitals: {
      int run = 0;
      for (char c : text) {
        // Counts capitals in a row and starts again at any other character. In "only CB files" the
        // run reaches 2 and drops to 0 at the blank, while "ONLY" reaches 3 and passes.
        run = std::isupper(static_cast<unsigned char>(c)) ? run + 1 : 0;
        if (run >= 3) return true;
      }
      return false;
    }
    case Form::kDownloadLineThenToolsLinksPage: {
      std::vector<std::string_view> lines = Lines(text);
      // The line count is tested first, so the three accesses stay in range. The first line may be
      // worded freely but not left empty; the other two read the same in all languages.
      return lines.size() == 3 && !lines[0].empty() && lines[1] == "Download Complex PDFtoHTML:" &&
             lines[2] == "https://" + std::string(modPUC::kMakerHost) + "/toolslinks";
    }
  }
  // Reached only when the form matches none of the cases.
  return false;
}

// What is wrong with a text's characters, or "" when nothing is: texts are UTF-8 made only of
// characters Windows-1252 encodes, with CR LF as the one control sequence (no tab, no NBSP).
std::string CharacterFault(std::string_view text) {
  // Tested before the conversion, so that broken UTF-8 is reported as such and not as a character
  // the code page lacks.
  if (!platform::IsValidUtf8(text)) return "not valid UTF-8";
  // Stands in the converted text for each character that Windows-1252 has no byte for.
  const char kUnencodable = '\x01';
  // If the text held this character itself, it could not be told from the replacement below.
  if (text.find(kUnencodable) != std::string_view::npos) return "control character U+0001";
  // Windows-1252 uses one byte for each character, so from here on a byte can be judged by itself.
  std::string bytes = platform::Utf8ToCp1252(text, kUnencodable);
  for (size_t i = 0; i < bytes.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(bytes[i]);
    // This is where "č" ends up, for instance: Windows-1252 has "š" and "ž" but no "č".
    if (c == kUnencodable) return "a character Windows-1252 lacks";
    if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
      // Together with the step of the loop this passes over both characters of the pair, so the LF
      // is not taken for a lone one below.
      ++i;
      continue;
    }
    if (c == '\t') return "a tab";
    if (c == '\r' || c == '\n') return "a lone CR or LF";
    // Besides the ASCII control characters these are the five bytes to which Windows-1252 assigns
    // no character.
    if (c < 0x20 || c == 0x7F || c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D)
      return "a control character";
    if (c == 0xA0) return "a no-break space";
  }
  return "";
}

// Runs each TEST_P once for each entry of kLanguages. Table() is the table under test and
// English() the reference it is measured against; for the English entry the two are the same.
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
    // The final comparison would fail for an unknown key as well, but this names the key directly.
    EXPECT_TRUE(english.count(row.key)) << "unknown key " << row.key;
    // insert reports false in second when the key was there already. The comparison of sets below
    // cannot see a repeat, because a set keeps a key once.
    EXPECT_TRUE(keys.insert(row.key).second) << "repeated key " << row.key;
  }
  KeySet expected;
  for (std::string_view key : english)
    if (!GetParam().missing.count(key)) expected.insert(key);
  // Works in both directions: a key dropped by accident fails, and so does a key that is still
  // listed as missing after its row was added.
  EXPECT_EQ(keys, expected);
}

TEST_P(TableConformance, TextsUseOnlyWindows1252CharactersAndCrLfLineBreaks) {
  for (const language::LanguageRow& row : Table()) {
    EXPECT_EQ(CharacterFault(row.text), "") << row.key;
    // Both sides must agree, so a text that became empty fails and so does one listed as empty
    // that has been filled in.
    EXPECT_EQ(row.text.empty(), GetParam().empty.count(row.key) == 1) << row.key;
  }
}

// The characters of a UTF-8 text, each as its whole byte sequence.
std::vector<std::string_view> Characters(std::string_view utf8) {
  std::vector<std::string_view> characters;
  for (size_t at = 0; at < utf8.size();) {
    // Takes the first byte without looking at it, so each round moves on by at least one byte and
    // the loop ends whatever the input. For "é" the next byte, A9, is a continuation and is added,
    // which gives a view of two bytes.
    size_t end = at + 1;
    while (end < utf8.size() && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) ++end;
    characters.push_back(utf8.substr(at, end - at));
    at = end;
  }
  return characters;
}

TEST_P(TableConformance, TextsWriteOnlyTheLettersTheirLanguageBinds) {
  // English, Spanish, Portuguese, Italian and French list no letters; German, Czech, Serbian and
  // Dutch do.
  if (GetParam().letters.empty()) GTEST_SKIP() << "only the code page binds this language";
  for (const language::LanguageRow& row : Table()) {
    for (std::string_view character : Characters(row.text)) {
      // ASCII characters are one byte long and are not restricted here. Looking for the whole byte
      // sequence finds whole characters only, since a UTF-8 character never starts with a
      // continuation byte.
      if (character.size() > 1 && GetParam().letters.find(character) == std::string_view::npos) {
        ADD_FAILURE() << row.key << " holds \"" << character << "\"";
      }
    }
  }
}

// Compares sequences where the test of unique keys compares sets, so this one also notices a row
// that has merely moved.
TEST_P(TableConformance, KeysFollowTheEnglishOrderLessTheMissingOnes) {
  std::vector<std::string_view> expected;
  for (const language::LanguageRow& row : English())
    if (!GetParam().missing.count(row.key)) expected.push_back(row.key);
  std::vector<std::string_view> keys;
  for (const language::LanguageRow& row : Table()) keys.push_back(row.key);
  EXPECT_EQ(keys, expected);
}

TEST_P(TableConformance, TextsKeepTheFormsTheirCallersJoinTo) {
  std::map<std::string_view, std::string_view> texts;
  for (const language::LanguageRow& row : Table()) texts[row.key] = row.text;
  for (const FormRule& rule : kFormRules) {
    // Asking with count first keeps texts[rule.key] from adding an empty entry for a key the table
    // lacks, which HoldsForm would then refuse. It also means that a rule takes effect only when
    // its key is spelt exactly as in the table.
    if (GetParam().formExceptions.count(rule.key) || !texts.count(rule.key)) continue;
    EXPECT_TRUE(HoldsForm(texts[rule.key], rule.form, rule.needle))
        << rule.key << " = \"" << texts[rule.key] << "\" (rule " << static_cast<int>(rule.form) << " " << rule.needle
        << ")";
  }
}

TEST_P(TableConformance, LineBreaksAndEdgeBlanksStandInExactlyTheirKeys) {
  // Leaves out empty texts, because front() and back() need at least one character and several
  // tables hold two empty rows.
  auto keysWhere = [&](auto test) {
    KeySet keys;
    for (const language::LanguageRow& row : Table())
      if (!row.text.empty() && test(row.text)) keys.insert(row.key);
    return keys;
  };
  // Line breaks, leading blanks and trailing blanks are compared separately, so a blank that moves
  // from one end of a text to the other fails both of the blank comparisons.
  EXPECT_EQ(keysWhere([](std::string_view text) { return text.find("\r\n") != std::string_view::npos; }),
            GetParam().lineBreaks);
  EXPECT_EQ(keysWhere([](std::string_view text) { return text.front() == ' '; }), GetParam().leadingBlanks);
  EXPECT_EQ(keysWhere([](std::string_view text) { return text.back() == ' '; }), GetParam().trailingBlanks);
}

TEST_P(TableConformance, QuotedTextsAreAnsweredByteForByte) {
  CLanguage catalogue;
  catalogue.Init();
  catalogue.SetLanguageSelected(GetParam().index);
  // An empty list would let the loop below pass without checking anything.
  ASSERT_FALSE(GetParam().quoted.empty());
  for (const langtest::QuotedText& quoted : GetParam().quoted) {
    EXPECT_EQ(catalogue.GetString(quoted.key), quoted.text) << quoted.key;
  }
}

// Looks for rows left untranslated. A text equal to the English one needs a reason, either a
// quoted wording or an entry in sameAsEnglish, and the last line makes sure that those entries are
// still true.
TEST_P(TableConformance, ATextEqualToItsEnglishOneIsQuotedOrAWordBothLanguagesShare) {
  // Compared with itself, each English row would count as untranslated.
  if (GetParam().index == language::kEnglish) GTEST_SKIP() << "English is the reference";
  std::map<std::string_view, std::string_view> english;
  for (const language::LanguageRow& row : English()) english[row.key] = row.text;
  KeySet quoted;
  for (const langtest::QuotedText& text : GetParam().quoted) quoted.insert(text.key);
  KeySet same;
  for (const language::LanguageRow& row : Table()) {
    // Empty texts are passed over, since they are covered by the language's own set of empty keys.
    if (row.text.empty() || row.text != english[row.key]) continue;
    // Gathered for the reverse check after the loop.
    same.insert(row.key);
    EXPECT_TRUE(quoted.count(row.key) || GetParam().sameAsEnglish.count(row.key))
        << row.key << " = \"" << row.text << "\" reads as in English";
  }
  // Without this, a key could stay in the list after its text was translated and would hide a
  // later return to English. Quoted keys are not checked this way, as a quoted text may well
  // differ from the English one.
  for (std::string_view key : GetParam().sameAsEnglish) EXPECT_TRUE(same.count(key)) << key << " is translated";
}

// The video dialog, its messages and its progress line name ffmpeg as the program is called here,
// never as a Windows file.
TEST_P(TableConformance, VideoTextsNameNoWindowsProgram) {
  int videoTexts = 0;
  for (const language::LanguageRow& row : Table()) {
    // The dialog, its messages and its progress line are told apart from the other rows by the
    // prefix of the key alone.
    const std::string_view key = row.key;
    if (!key.starts_with("FRMVIDEO_") && !key.starts_with("MSGBOXVIDEO_") && !key.starts_with("PROGRESSVIDEO_"))
      continue;
    ++videoTexts;
    // Put in lower case first, so that ".EXE" is found as well.
    EXPECT_EQ(Lower(row.text).find(".exe"), std::string::npos) << row.key << " = \"" << row.text << "\"";
  }
  // If the prefixes of the keys changed, no row would be looked at and the test would pass for
  // nothing.
  EXPECT_GT(videoTexts, 0);
}

TEST_P(TableConformance, AmpersandsStandOnlyWhereMenusTakeThemAsAnAccessKey) {
  // These two keys may hold an ampersand but need not; a table that writes them without one passes
  // too.
  const KeySet allowed = {"FRM1_MENU_FILTERAPPLYBLACKWHITE", "FRMMAIN_MENUCONTROLBAR_AUMENTAR"};
  for (const language::LanguageRow& row : Table()) {
    if (row.text.find('&') != std::string_view::npos) {
      EXPECT_TRUE(allowed.count(row.key)) << row.key;
    }
  }
}

// The host names in a text that name the program's site ("pelmorad." and more), in lower case.
std::vector<std::string> SiteHostsIn(std::string_view text) {
  std::string lower = Lower(text);
  // The characters a host may consist of. A slash, a colon, a blank or a bracket ends it, and so
  // does any byte beyond ASCII in the C locale.
  auto isHostCharacter = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-'; };
  std::vector<std::string> hosts;
  // The search goes on one character after the last find, so a text that names several hosts
  // yields them all.
  for (size_t at = lower.find("pelmorad."); at != std::string::npos; at = lower.find("pelmorad.", at + 1)) {
    // "pelmorad." is 9 characters long, so at + 9 is the character after the dot. Only a letter
    // there makes it a host: the program's name at the end of a sentence is followed by a blank or
    // by nothing and is passed over.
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
      // The hosts arrive in lower case, so kMakerHost has to be written in lower case for the two
      // to match.
      EXPECT_EQ(host, modPUC::kMakerHost) << row.key;
    }
  }
  // Each table must name the site at least once; otherwise the loop would have compared nothing.
  EXPECT_GT(named, 0);
}

TEST_P(TableConformance, CatalogueAnswersEveryKeyOrTheMarkerForExactlyTheMissingOnes) {
  CLanguage catalogue;
  catalogue.Init();
  // Coming from the full English set shows the collection is really emptied on a change.
  catalogue.SetLanguageSelected(language::kEnglish);
  catalogue.SetLanguageSelected(GetParam().index);
  std::map<std::string_view, std::string_view> texts;
  for (const language::LanguageRow& row : Table()) texts[row.key] = row.text;
  // Goes through the English keys and not those of the table, so the keys that the table lacks are
  // asked for as well.
  for (const language::LanguageRow& english : English()) {
    // The missing set decides which answer is due, so a listed key that still gives a text fails
    // here, as does an unlisted one that gives the marker.
    std::string expected =
        GetParam().missing.count(english.key) ? catalogue.GetNotFoundString() : std::string(texts[english.key]);
    EXPECT_EQ(catalogue.GetString(english.key), expected) << english.key;
  }
  // The key is stored as "ERROR"; these two lookups show that the catalogue does not mind upper or
  // lower case.
  EXPECT_EQ(catalogue.GetString("Error"), texts["ERROR"]);
  EXPECT_EQ(catalogue.GetString("error"), texts["ERROR"]);
}

// The names become part of the test names, so GoogleTest needs each to be unique and made of
// letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Languages, TableConformance, ::testing::ValuesIn(kLanguages),
                         [](const ::testing::TestParamInfo<LanguageCase>& info) { return info.param.name; });

// Spanish lacks none of the English keys, so its 521 is the full count. Three keys fewer give 518
// and four fewer give 517. Adding a key to the tables changes each of these numbers.
TEST(TranslationTables, HoldTheirNumberOfTexts) {
  const struct {
    const char* name;
    int16_t index;
    size_t texts;
  } kCases[] = {{"Spanish", 1, 521}, {"Portuguese", 2, 518}, {"Italian", 3, 518},
                {"French", 4, 518},  {"German", 5, 517},     {"Dutch", 8, 517}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(language::TableOf(c.index).size(), c.texts);
  }
}

// The rows whose wording is free but whose shape windows and callers rely on.
TEST(TranslationTables, RowsToldInWordsKeepTheirShape) {
  const struct {
    const char* name;
    int16_t index;
  } kCases[] = {{"German", 5}, {"Czech", 6}, {"Serbian", 7}, {"Dutch", 8}};
  const std::string site(modPUC::kMakerHost);
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // Looking up a key the table lacks gives an empty view here, which the checks below then
    // report as a failure.
    std::map<std::string_view, std::string_view> texts;
    for (const language::LanguageRow& row : language::TableOf(c.index)) texts[row.key] = row.text;
    std::string_view newVersion = texts["NEW_PELMORAD_VERSION"];
    // The site must come last with one blank before it, so no full stop may follow it.
    EXPECT_TRUE(newVersion.ends_with(" " + site)) << newVersion;
    EXPECT_NE(newVersion.find("Pelmorad"), std::string_view::npos);
    // Both keys carry the same text, so a change to one row has to be made in the other as well.
    EXPECT_EQ(texts["NEW_PELMORAD_VERSION_CLOSEDOWN"], newVersion);
    std::string_view sevenZip = texts["FRMPDF_7ZIPNECCESARY"];
    EXPECT_NE(sevenZip.find("7zip"), std::string_view::npos) << sevenZip;
    EXPECT_NE(sevenZip.find("www.7-zip.org"), std::string_view::npos) << sevenZip;
    EXPECT_TRUE(sevenZip.ends_with("?")) << sevenZip;
    EXPECT_NE(texts["FRM4_DESCRIPTION"].find("Pelmorad"), std::string_view::npos);
    EXPECT_TRUE(texts["FRM4_DESCRIPTION"].ends_with(".")) << texts["FRM4_DESCRIPTION"];
  }
}

// A change of language replaces the whole collection: keys a table lacks answer the marker, and
// no text of the language before stays behind.
TEST(TranslationTables, SwitchingLanguagesLeavesOnlyTheNewTablesTexts) {
  // Each step starts from a table that differs from its target. Spanish has all four keys that
  // German lacks, so texts left behind would show in the first step; the second brings these keys
  // back, and the third goes between two tables that both lack them.
  const struct {
    const char* name;
    int16_t from, to;
  } kSteps[] = {{"Spanish to German", 1, 5}, {"German to English", 5, 0}, {"German to Dutch", 5, 8}};
  for (const auto& step : kSteps) {
    SCOPED_TRACE(step.name);
    // A new catalogue for each step, so that no earlier step can influence the result.
    CLanguage catalogue;
    catalogue.Init();
    catalogue.SetLanguageSelected(step.from);
    catalogue.SetLanguageSelected(step.to);
    std::map<std::string_view, std::string_view> texts;
    for (const language::LanguageRow& row : language::TableOf(step.to)) texts[row.key] = row.text;
    for (const language::LanguageRow& english : language::LoadEnglish()) {
      // What is expected comes from the new table itself and not from the lists of missing keys,
      // so this test does not depend on those lists.
      std::string expected = texts.count(english.key) ? std::string(texts[english.key]) : catalogue.GetNotFoundString();
      EXPECT_EQ(catalogue.GetString(english.key), expected) << english.key;
    }
    // German and Dutch lack both of these keys and English has them. The marker is written out
    // here, which pins its wording; the other checks take it from GetNotFoundString and would
    // follow a change to it.
    for (std::string_view key : {"FRMSTATS_9", "FRM1_MENUOPENCBINSAMEINSTANCE"}) {
      EXPECT_EQ(catalogue.GetString(key) == "*Error*", step.to != language::kEnglish) << key;
    }
  }
}

// Signs a language writes in one place or one position only.
TEST(TranslationTables, SignsStandOnlyWhereTheirLanguageWritesThem) {
  // The letters test allows these signs anywhere in their language; this one narrows them down. An
  // empty onlyKey allows any row, and an after of 0 allows any character before the sign.
  const struct {
    const char* name;
    int16_t index;
    std::string_view sign;
    std::string_view onlyKey;  // the one text that may hold it, when there is one
    char after;                // the letter it always follows, when there is one
  } kCases[] = {
      {"Dutch ellipsis", 8, "\u2026", "FRM4_DESCRIPTION2", 0},
      {"Serbian acute accent", 7, "\u00B4", {}, 'c'},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    int found = 0;
    for (const language::LanguageRow& row : language::TableOf(c.index)) {
      // Visits each occurrence in the text and not just the first, so one well-placed sign cannot
      // cover for a misplaced one.
      for (size_t at = row.text.find(c.sign); at != std::string_view::npos; at = row.text.find(c.sign, at + 1)) {
        ++found;
        if (!c.onlyKey.empty()) {
          EXPECT_EQ(row.key, c.onlyKey);
        }
        if (c.after != 0) {
          // at > 0 keeps the index from going below the start when a text begins with the sign.
          // The letter must be a small c: in "c´" the sign is at 1 and text[0] is the c.
          EXPECT_TRUE(at > 0 && row.text[at - 1] == c.after) << row.key << ": " << row.text;
        }
      }
    }
    // A sign that no longer occurs at all would otherwise pass unnoticed, and the row above would
    // check nothing.
    EXPECT_GT(found, 0);
  }
}

// Signs that look alike but differ in code: the ordinal sign, the degree sign and the acute
// accent standing for an apostrophe.
TEST(TranslationTables, LookAlikeSignsAreTheOnesEachLanguageWrites) {
  const struct {
    const char* name;
    int16_t index;
    std::string_view key;
    // Written as bytes because the signs can hardly be told apart on screen: the ordinal sign is
    // C2 BA and the degree sign C2 B0. A hexadecimal escape runs on as long as hexadecimal digits
    // follow, so a part that continued with a letter from a to f would have to be split into two
    // literals.
    std::string_view part;
  } kCases[] = {
      {"Spanish ordinal", 1, "FRMSEARCH_IMAGNUM", "N\xC2\xBA "},
      {"Spanish acute accent", 1, "FRMPACK_PDFCREATOR", "PDF\xC2\xB4s"},
      {"Italian degree", 3, "FRMSEARCH_IMAGNUM", "N\xC2\xB0 immagini:"},
      {"French degree", 4, "FRM3_TITLE", "N\xC2\xB0 de l'image"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    CLanguage catalogue;
    catalogue.Init();
    catalogue.SetLanguageSelected(c.index);
    // Only the part around the sign is fixed; the rest of the text may be reworded without
    // touching this test.
    EXPECT_NE(catalogue.GetString(c.key).find(c.part), std::string::npos) << catalogue.GetString(c.key);
  }
}
}  // namespace
