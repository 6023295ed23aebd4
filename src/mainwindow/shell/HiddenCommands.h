#pragma once

#include <optional>
#include <span>
#include <string_view>

// The words and codes of the main window's hidden command box. Plain words are compared in lower
// case; codes are kept scrambled (modPUC::EncodeString) and compared with the typed text scrambled
// the same way, so their letter case counts.
namespace mainwindow {

enum class PlainWord { ProgramFonts, SystemFonts, RarVersion, ClockStep, SplashOff, SplashOn, HandleFilePath, Handles };

enum class CodeAction {
  Picture,  // value: the picture's id, scrambled
  Author,   // value: the text, scrambled
  Version,
  ConfigPath,          // to the clipboard
  TempFolder,          // to the clipboard
  PreviousPathsOff,    // entry 78 "1"
  PreviousPathsOn,     // entry 78 "0"
  NoFilterRotation,    // FilterLibraryState(0) for the rest of the run
  FilterOnlyRotation,  // FilterLibraryState(1) for the rest of the run
  AppPath,             // to the clipboard
};

struct HiddenCode {
  std::string_view code;  // scrambled
  CodeAction action;
  std::string_view value;  // scrambled; "" where the action needs none
};

// The first plain word equal to `typed` in lower case (ASCII letters only are folded).
std::optional<PlainWord> FindPlainWord(std::string_view typed);

// Every code, in the order they are looked through.
std::span<const HiddenCode> HiddenCodes();
// The code whose scrambled form is `scrambled`; nullptr for none (and for "").
const HiddenCode* FindHiddenCode(std::string_view scrambled);

}  // namespace mainwindow
