/*
 * Holds the fixed texts and positions of the shortcut dialog: what each row is called, what its
 * two lists offer, and where its controls stand. A row number is the index into kActions, the
 * value listed in the columns, and the number that layout and caption are asked for. A list text's
 * position is the index that gets stored as the shortcut. Reordering rows or texts would therefore
 * change the meaning of settings already saved.
 */
#include "dialogs/ShortcutTables.h"

#include <iterator>

#include "language/CLanguage.h"
#include "language/LanguageTables.h"

namespace dialogs {
namespace {

// How a row's caption is made from the catalogue.
enum class Rule {
  None,
  Text,         // T(key)
  Alternative,  // T(key) + " (" + T("ALTERNATIVE") + ")"
  Audio,        // the music player's prefix + T(key)
  MangaOrder,   // row 40: T(key) + " (" + T(line jump) + "/" + T(double page) + ")"
  PairsChange,  // row 45: T(double page) + " " + T(key)
};

struct Action {
  Rule rule;
  const char* key;
};

// The position in this table is the row number, so entries must not be moved or removed. An entry
// left out at the end would compile and become Rule::None, giving an empty caption.
constexpr Action kActions[kShortcutRows] = {
    {Rule::Text, "FRM1_MENU_OPENIMAGE"},
    {Rule::Text, "FRM1_MENU_OPENFILES"},
    {Rule::Text, "FRM1_MENU_OPENDIRECTORY"},
    {Rule::None, ""},
    {Rule::Text, "FRM1_MENU_OPENCOMPRESSEDFILE"},
    {Rule::Text, "FRM1_MENU_SEARCH"},
    {Rule::Text, "FRM1_MENU_CREATECOMPRESSEDFILE"},
    {Rule::Text, "FRM1_MENU_EXTRACTTOFOLDER"},
    {Rule::Text, "FRM1_MENU_COPYTOCLIPBOARD"},
    {Rule::Text, "FRM1_MENU_PREVIOUSPAGE"},
    {Rule::Alternative, "FRM1_MENU_PREVIOUSPAGE"},
    {Rule::Text, "FRM1_MENU_NEXTPAGE"},
    {Rule::Alternative, "FRM1_MENU_NEXTPAGE"},
    {Rule::Text, "FRM1_MENU_FIRSTPAGE"},
    {Rule::Text, "FRM1_MENU_LASTPAGE"},
    {Rule::Text, "FRM1_MENU_AUTOTURNPAGES"},
    {Rule::Text, "FRM1_MENUPREVCBFILE"},
    {Rule::Text, "FRM1_MENUNEXTCBFILE"},
    {Rule::Text, "FRM1_MENU_FULLSCREEN"},
    {Rule::Alternative, "FRM1_MENU_FULLSCREEN"},
    {Rule::Text, "FRM1_MENUPREVIEWS"},
    {Rule::Text, "FRM1_MENU_ZOOMOUT"},
    {Rule::Text, "FRM1_MENU_ZOOMIN"},
    {Rule::Text, "FRM1_MENU_ZOOM100"},
    {Rule::Text, "FRM1_MENU_FITWIDTH"},
    {Rule::Text, "FRM1_MENU_FITWIDTHANDHEIGHT"},
    {Rule::Text, "FRM1_MENUSALTOLINEA"},
    {Rule::Alternative, "FRM1_MENUSALTOLINEA"},
    {Rule::Text, "FRM1_MENU_NORMCOLORCONF"},
    {Rule::Text, "FRM1_MENU_NORMCOLOR"},
    {Rule::Text, "FRM1_MENU_LISTFILES"},
    {Rule::Text, "FRM1_MENULISTFPRENAME"},
    {Rule::Text, "FRMMAIN_REDUCEMARGINS"},
    {Rule::Text, "FRM1_MENULISTDELETEFILE"},
    {Rule::Text, "FRM1POPUP_REMOVEITEM"},
    {Rule::Audio, "FRM1_WINAMPPREVIOUS"},
    {Rule::Audio, "FRM1_WINAMPNEXT"},
    {Rule::Audio, "FRM1_WINAMPPLAY"},
    {Rule::Text, "FRM_BOSSKEY"},
    {Rule::Text, "FRM1_MENU_EXIT"},
    {Rule::MangaOrder, "FRM1_MENU_MANGADOUBLEPAGE"},
    {Rule::Text, "FRM1_MENU_ROTATECLOCKWISE"},
    {Rule::Text, "FRM1_MENU_ROTATECOUNTERCLOCKWISE"},
    {Rule::Text, "FRM1_MENU_DOUBLEPAGE"},
    {Rule::Text, "FRM1_MENU_ROTATEALLHOTKEY"},
    {Rule::PairsChange, "FRM1_MENU_DOUBLEPAGEPAIRS"},
    {Rule::Text, "FRM1_MENUSALTOLINEASETTINGS"},
    {Rule::Text, "FRM1_MENU_EXTRACTTOFOLDER2"},
    {Rule::Text, "FRM1_MENUSALTOLINEAINVERSO"},
};

// The keys after the digits (index 49 on): the same name in every language, else English and
// Spanish.
struct KeyName {
  const char* english;
  const char* spanish;
};
constexpr KeyName kNamedKeys[] = {
    {"Del", "Del"},     {"Home", "Home"},   {"End", "End"},    {"PagDw", "AvPág"}, {"PagUp", "RePág"},
    {"Enter", "Enter"}, {"Space", "Space"}, {",", ","},        {".", "."},         {"Left", "Izq."},
    {"Right", "Dcha"},  {"Up", "Arriba"},   {"Down", "Abajo"},
};
// The 49 indexes before these names are the empty entry, 12 function keys, 26 letters and 10
// digits. The 13 names take indexes 49 to 61, so adding or dropping one here without changing
// kKeyIndexes stops the build.
static_assert(std::size(kNamedKeys) == modShortcutKeys::kKeyIndexes - 49);

// A step of 365 leaves 50 between lists that are 315 high.
constexpr double kPlaceStep = 365;
constexpr double kListTop = 15, kPlusTop = 45, kCaptionTop = 60;
constexpr double kListWidth = 980, kListHeight = 315;
constexpr double kPlusWidth = 135, kPlusHeight = 255;
constexpr double kCaptionHeight = 225;
// Left edges of the modifier list, the "+", the key list and the caption in each column.
struct ColumnLefts {
  double modifier, plus, key, caption;
};
constexpr ColumnLefts kColumnLefts[] = {{90, 1065, 1200, 2200}, {6030, 7005, 7140, 8145}};

// Captions longer than the others get more room.
double CaptionWidth(int row) {
  // Row 40 stands last in the first column, at place 23, while the second column ends at place 22.
  // Its caption can therefore run from 2200 to 8860, across the second column, without meeting a
  // control there.
  if (row == 40) return 6660;
  if (row == 19 || (row >= 41 && row <= 45)) return 3900;
  return 3660;
}

std::string T(const char* key) {
  return AppLanguage.GetString(key);
}

}  // namespace

std::string ShortcutRowCaption(int row) {
  // A row outside the table gives an empty caption instead of reading past the array.
  if (row < 0 || row >= kShortcutRows) return "";
  const Action& action = kActions[row];
  switch (action.rule) {
    case Rule::None:
      return "";
    case Rule::Text:
      return T(action.key);
    case Rule::Alternative:
      return T(action.key) + " (" + T("ALTERNATIVE") + ")";
    case Rule::Audio:
      // The prefix is fixed text, not a catalogue entry: every language except Spanish gets the
      // English one.
      return (AppLanguage.GetLanguageSelected() == language::kSpanish ? "Control de audio: " : "Audio Control: ") +
             T(action.key);
    case Rule::MangaOrder:
      return T(action.key) + " (" + T("FRM1_MENUSALTOLINEA") + "/" + T("FRM1_MENU_DOUBLEPAGE") + ")";
    case Rule::PairsChange:
      return T("FRM1_MENU_DOUBLEPAGE") + " " + T(action.key);
  }
  return "";
}

std::vector<std::string> ModifierListTexts() {
  return {"", "Ctrl", "Shift", "Alt"};
}

std::vector<std::string> KeyListTexts(bool spanish) {
  // The order of these loops fixes the indexes: 0 is empty, 1 to 12 are F1 to F12, 13 to 38 are A
  // to Z, 39 to 48 are the digits and the named keys follow. The language changes only the names,
  // never a position.
  std::vector<std::string> texts{""};
  for (int f = 1; f <= 12; ++f) texts.push_back("F" + std::to_string(f));
  for (char letter = 'A'; letter <= 'Z'; ++letter) texts.emplace_back(1, letter);
  for (char digit = '0'; digit <= '9'; ++digit) texts.emplace_back(1, digit);
  for (const KeyName& name : kNamedKeys) texts.emplace_back(spanish ? name.spanish : name.english);
  return texts;
}

const std::vector<int>& ShortcutColumnRows(int column) {
  // The order here is the order on screen, top to bottom, and differs from the row numbers: row 47
  // stands between 7 and 8. Rows 3 and 39 are in neither column. The lists are built once and live
  // on, so the returned reference stays valid.
  static const std::vector<int> columns[] = {
      {0, 1, 2, 4, 5, 6, 7, 47, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 43, 45, 40},
      {32, 41, 42, 44, 21, 22, 23, 24, 25, 46, 26, 27, 48, 28, 29, 30, 31, 33, 34, 35, 36, 37, 38},
  };
  return columns[column == 0 ? 0 : 1];
}

std::optional<ShortcutRowBoxes> ShortcutRowLayout(int row) {
  for (int column = 0; column < 2; ++column) {
    const std::vector<int>& rows = ShortcutColumnRows(column);
    // The place in the column, not the row number, sets the height. Row 47 is at place 7 of the
    // first column: 7 * 365 = 2555, so its lists start at 2570 and its caption at 2615.
    for (size_t place = 0; place < rows.size(); ++place) {
      if (rows[place] != row) continue;
      const double down = static_cast<double>(place) * kPlaceStep;
      const ColumnLefts& left = kColumnLefts[column];
      return ShortcutRowBoxes{{left.modifier, kListTop + down, kListWidth, kListHeight},
                              {left.plus, kPlusTop + down, kPlusWidth, kPlusHeight},
                              {left.key, kListTop + down, kListWidth, kListHeight},
                              {left.caption, kCaptionTop + down, CaptionWidth(row), kCaptionHeight}};
    }
  }
  // Rows that stand in neither column end here, as do numbers outside the table, so callers must
  // expect a row without boxes.
  return std::nullopt;
}

}  // namespace dialogs
