/*
 * Holds the tables behind the hidden command box and searches them. FindPlainWord takes the text
 * as typed, while FindHiddenCode expects it already scrambled by the caller. Both return only what
 * the entry means; carrying it out is left to the caller. The searches go from top to bottom and
 * stop at the first match.
 */
#include "mainwindow/shell/HiddenCommands.h"

#include <algorithm>
#include <string>

namespace mainwindow {
namespace {

struct WordRow {
  std::string_view word;
  PlainWord meaning;
};

// The words here must be in lower case: only the typed text is folded, so a row with a capital
// letter could not match.
constexpr WordRow kPlainWords[] = {
    {"quembravisht", PlainWord::ProgramFonts},       {"plaxturbeck", PlainWord::SystemFonts},
    {"demqoltiviar", PlainWord::RarVersion},         {"glumex", PlainWord::ClockStep},
    {"frobwanketil", PlainWord::SplashOff},          {"spodgerwilu", PlainWord::SplashOn},
    {"talcumjorvishbek", PlainWord::HandleFilePath}, {"gorblintavuk", PlainWord::Handles},
};

// The four picture ids, scrambled: "vusk", "tepa", "bolmi", "windlantern".
constexpr std::string_view kFigure = "258417148302";
constexpr std::string_view kTurtle = "254369145282";
constexpr std::string_view kCat = "218399141306480";
constexpr std::string_view kCostumes = "260381143288489163220381123294462";

// Several codes may share one action and value, but a code listed twice would only be found at its
// first row. The value is handed out still scrambled.
constexpr HiddenCode kCodes[] = {
    {"194417148302", CodeAction::Picture, kFigure},
    {"190378134228480169234375123", CodeAction::Picture, kFigure},
    {"190369145282", CodeAction::Picture, kTurtle},
    {"154399141306480", CodeAction::Picture, kCat},
    {"156357149244456178", CodeAction::Picture, kCat},
    {"196381143288393163220381123294462", CodeAction::Picture, kCostumes},
    {"166369147310423181144336136288", CodeAction::Picture, kCostumes},
    {"156399148320516175202378", CodeAction::Picture, kCostumes},
    {"156357145290360176200264119296453", CodeAction::Picture, kCostumes},
    {"190423144232468180222336137", CodeAction::Picture, kCostumes},
    {"196378144242456166202252138", CodeAction::Author,
     "190378134152405167216360133294423155196300112280402152332534101250411"},
    {"196378130320423167228378127288462", CodeAction::Version, ""},
    {"156399143292480169160324138274", CodeAction::ConfigPath, ""},
    {"190369142312405163232345", CodeAction::TempFolder, ""},
    {"178399113316468184160324138274477", CodeAction::PreviousPathsOff, ""},
    {"182408134324405163232345137", CodeAction::PreviousPathsOn, ""},
    {"178399117298495182228336130", CodeAction::NoFilterRotation, ""},
    {"180396141330417171220381136268456", CodeAction::FilterOnlyRotation, ""},
    {"152402145248456182208", CodeAction::AppPath, ""},
};

}  // namespace

std::optional<PlainWord> FindPlainWord(std::string_view typed) {
  std::string lower(typed);
  // Folding by hand keeps the result independent of the locale and leaves bytes outside A to Z,
  // such as those of accented letters, as they are. "GluMex" becomes "glumex" and gives ClockStep.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  for (const WordRow& row : kPlainWords) {
    if (row.word == lower) return row.meaning;
  }
  return std::nullopt;
}

std::span<const HiddenCode> HiddenCodes() {
  // The table is a constant with static lifetime, so the span stays valid for the whole run.
  return kCodes;
}

const HiddenCode* FindHiddenCode(std::string_view scrambled) {
  // Settles the empty box before the search, whatever the rows hold.
  if (scrambled.empty()) return nullptr;
  for (const HiddenCode& code : kCodes) {
    // The pointer leads into the static table: the caller must not delete it and may keep it.
    if (code.code == scrambled) return &code;
  }
  return nullptr;
}

}  // namespace mainwindow
