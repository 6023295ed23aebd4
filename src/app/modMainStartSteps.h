#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/WorkPool.h"

class ConfigStore;

// The steps of the viewer's start that are plain work: each takes what it needs and leaves its
// result in the store or the shared state, so a test can run it alone.
namespace app {

// --- Work folders left by earlier runs ---

// The local calendar days between two moments: 0 the same day, 1 the next day, and so on
// (negative when `later` is earlier).
int32_t DayBoundariesBetween(std::chrono::system_clock::time_point earlier,
                             std::chrono::system_clock::time_point later);
// The sweep of the system temporary folder. It takes only the user's own folders and files of a
// name and kind a run of the program makes (a folder modManageFiles::WorkFolderProcessId reads a
// process id from, a file WorkFileProcessId does; never a link, nor any other name, whatever it
// begins with): those of runs that have ended (endedRuns: the id names no process) and those last
// changed more than 2 day boundaries before `now`, or whose time cannot be read (oldEntries). A
// folder goes with all it holds, a link inside as a link, never what it points to; before a run's
// own folder, what the records of creations in it name (core::RemoveRecordedCreations): an archive
// a killed run was making beside the name the user chose.
struct TempSweep {
  std::string folder;  // with its "/"
  std::chrono::system_clock::time_point now;
  bool endedRuns = false;
  bool oldEntries = false;
};
// Runs the sweep: the listing is complete before anything is deleted; once `stop` asks, nothing
// more is listed or deleted.
void SweepTempFolder(const TempSweep& sweep, const std::stop_token& stop = {});
// The start's sweep, made on the UI thread: the work folders' place, the program clock's present,
// ended runs only where no other machine may write, and old entries only when no other copy runs
// (a running copy's folders carry a live process id).
TempSweep CurrentTempSweep();
// The start's clean-up: CurrentTempSweep run on TempCleanupLane, a thread of its own below the UI
// thread's priority, which touches no toolkit object.
void StartTempCleanup();
platform::BackgroundLane& TempCleanupLane();
// Waits until the clean-up has run (tests).
void WaitForTempCleanup();
// The program's end: a sweep still running leaves off at its next entry, and its thread has ended
// when this returns. Also done when the program's statics go.
void StopTempCleanup();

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
