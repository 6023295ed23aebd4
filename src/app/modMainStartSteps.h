#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Clock.h"

class ConfigStore;

// The steps of the viewer's start that are plain work: each takes what it needs and leaves its
// result in the store or the shared state, so a test can run it alone.
namespace app {

// --- Old work folders ---

// The local calendar days between two moments: 0 the same day, 1 the next day, and so on
// (negative when `later` is earlier).
int32_t DayBoundariesBetween(std::chrono::system_clock::time_point earlier,
                             std::chrono::system_clock::time_point later);
// Deletes the entries directly in the system temporary folder whose names begin with "PMTEMP",
// that belong to the user and that last changed more than 2 day boundaries before `now` (or
// whose time cannot be read): a folder with all its contents, a link as a link, never what it
// points to. The listing is complete before anything is deleted.
void DeleteOldTempEntries(std::chrono::system_clock::time_point now);
// The start's clean-up: the above at the program clock's present, only when no other copy runs.
void CleanUpOldTempFolders();

// --- The language ---

struct LanguageInputs {
  // "Pelmorad.url" in the program folder: whether it exists, and its last change (none when
  // it cannot be read).
  bool urlExists = false;
  std::optional<std::chrono::system_clock::time_point> urlModified;
  std::string previousStart;  // cfg::kStartDateSlot as the previous start left it
  std::string slot1;          // the language index as the settings hold it
  // The first language marker "def_lang_*.txt" in the program folder, as its index; none without.
  std::optional<int16_t> marker;
  std::string desktopLocale;  // LC_ALL, else LC_MESSAGES, else LANG
};
// Whether the installation counts as new (so the markers decide again).
bool IsNewInstallation(const LanguageInputs& inputs);
// The language index of a desktop locale ("es_ES.UTF-8" is 1); none for a language without texts.
std::optional<int16_t> LanguageOfLocale(const std::string& locale);
// The language to select, and whether cfg::kLanguageSlot must take it.
struct LanguageChoice {
  int16_t index = 0;
  bool storeInSlot = false;
};
LanguageChoice ChooseLanguage(const LanguageInputs& inputs);
// The inputs as the program folder, the settings and the environment give them.
LanguageInputs CurrentLanguageInputs(const ConfigStore& store);
// Selects the language in AppLanguage and, when it was chosen anew, puts it in cfg::kLanguageSlot.
void SelectStartLanguage(ConfigStore& store);

// --- The millisecond clock's step ---
inline constexpr int32_t kUnmeasuredTimerStep = 775;
// The step between two different readings of the clock; 775 when it reads 0.
int32_t MeasureTimerStep(platform::Clock& clock);

// --- Outside programs ---
// cfg::kRarSlot (rar) and cfg::kSevenZipSlot (7z): a path that exists stays; otherwise the first executable of
// the program folder's "rar" ("7zz", "7z"), then the PATH's "rar" ("7zz", "7z", "7za"); nothing
// found leaves the text.
void FindOutsidePrograms(ConfigStore& store, const std::string& programFolder,
                         const std::function<std::string(const std::string&)>& findInPath);

// --- The path to open and its page ---
struct StartDocument {
  std::string path;
  int16_t page = 1;
};
struct DocumentServices {
  std::function<bool(const std::string&)> exists;
  std::function<std::string(const std::string&)> repair;
  std::function<int16_t(const std::string&)> savedPage;
};
// The command line's path (repaired when it does not exist) at its remembered page, or, with
// the setting to reopen the last document on (cfg::kResumeLastSlot), that document (cfg::kLastDocumentSlot) at its page
// (cfg::kLastPageSlot) when there is no path or the path is that document.
StartDocument ChooseStartDocument(const std::string& commandPath, const ConfigStore& store,
                                  const DocumentServices& services);

}  // namespace app
