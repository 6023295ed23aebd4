// The language the start selects.
#include <array>
#include <cctype>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "app/modMainStartSteps.h"
#include "core/ConfigSlotNames.h"
#include "core/ConfigStore.h"
#include "core/modMainStart.h"
#include "core/modManageFiles.h"
#include "language/CLanguage.h"
#include "platform/Folders.h"

namespace app {
namespace {

// Settles which language index the program starts with and hands it to AppLanguage.
// CurrentLanguageInputs gathers what the program folder, the settings and the environment say,
// ChooseLanguage decides from those values alone, and SelectStartLanguage stores and applies the
// result. This has to run while the start date slot still holds the previous start's time, because
// that time tells a new installation from a used one.
constexpr const char* kInstallerLink = "Pelmorad.url";

// The installer's markers, in the order they are looked for; each one's index is its position.
constexpr std::array<std::string_view, 9> kMarkers = {
    "def_lang_en.txt", "def_lang_sp.txt", "def_lang_po.txt", "def_lang_it.txt", "def_lang_fr.txt",
    "def_lang_de.txt", "def_lang_cz.txt", "def_lang_sb.txt", "def_lang_ne.txt",
};
// The language codes of a locale, by index.
constexpr std::array<std::string_view, 9> kLocaleLanguages = {"en", "es", "pt", "it", "fr", "de", "cs", "sr", "nl"};

std::optional<std::chrono::system_clock::time_point> LocalTimeOf(const std::string& text) {
  const std::optional<platform::DateTimeParts> parts = modMainStart::ParseFileDate(text);
  if (!parts) return std::nullopt;
  std::tm local{};
  local.tm_year = parts->year - 1900;
  local.tm_mon = parts->month - 1;
  local.tm_mday = parts->day;
  local.tm_hour = parts->hour;
  local.tm_min = parts->minute;
  local.tm_sec = parts->second;
  // Negative, so that mktime works out itself whether daylight saving applied at that moment.
  local.tm_isdst = -1;
  const std::time_t seconds = std::mktime(&local);
  if (seconds == static_cast<std::time_t>(-1)) return std::nullopt;
  return std::chrono::system_clock::from_time_t(seconds);
}

// An unset variable reads like an empty one, so the caller tests both with empty().
std::string EnvironmentValue(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

}  // namespace

bool IsNewInstallation(const LanguageInputs& inputs) {
  if (!inputs.urlExists) return false;
  const std::optional<std::chrono::system_clock::time_point> previous = LocalTimeOf(inputs.previousStart);
  // An unreadable date on either side counts as new. Equal times do not: a link written at
  // 10:00:00 and a previous start at 10:00:00 keep the stored language.
  return !previous || !inputs.urlModified || *previous < *inputs.urlModified;
}

// Only the part before the first separator counts, and it must match whole: "pt_BR.UTF-8" becomes
// "pt" and gives 2, while "C" gives none.
std::optional<int16_t> LanguageOfLocale(const std::string& locale) {
  std::string code;
  for (char c : locale) {
    if (c == '_' || c == '.' || c == '@' || c == '-') break;
    code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  for (size_t i = 0; i < kLocaleLanguages.size(); ++i) {
    if (code == kLocaleLanguages[i]) return static_cast<int16_t>(i);
  }
  return std::nullopt;
}

LanguageChoice ChooseLanguage(const LanguageInputs& inputs) {
  const std::string& slot = inputs.slot1;
  // The range follows the nine entries of kMarkers; an empty slot, "9" or "12" falls through to
  // the marker and the locale.
  if (!IsNewInstallation(inputs) && slot.size() == 1 && slot[0] >= '0' && slot[0] <= '8') {
    return {static_cast<int16_t>(slot[0] - '0'), false};
  }
  if (inputs.marker) return {*inputs.marker, true};
  // Where the installer left no choice, the desktop's language stands in for it.
  return {LanguageOfLocale(inputs.desktopLocale).value_or(0), true};
}

LanguageInputs CurrentLanguageInputs(const ConfigStore& store) {
  LanguageInputs inputs;
  const std::string folder = platform::ProgramFolder() + "/";
  inputs.urlExists = modManageFiles::PathExists(folder + kInstallerLink);
  std::error_code error;
  // With the error code a missing link throws nothing and leaves urlModified unset.
  const auto written = std::filesystem::last_write_time(folder + kInstallerLink, error);
  // Whole seconds, as the previous start's time is kept: a start in the second the link was
  // written came after it.
  if (!error) {
    inputs.urlModified = std::chrono::floor<std::chrono::seconds>(std::chrono::file_clock::to_sys(written));
  }
  inputs.previousStart = store.Slot(cfg::kStartDateSlot);
  inputs.slot1 = store.Slot(cfg::kLanguageSlot);
  // The first marker found wins, even when several exist.
  for (size_t i = 0; i < kMarkers.size() && !inputs.marker; ++i) {
    if (modManageFiles::PathExists(folder + std::string(kMarkers[i]))) inputs.marker = static_cast<int16_t>(i);
  }
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    inputs.desktopLocale = EnvironmentValue(name);
    if (!inputs.desktopLocale.empty()) break;
  }
  return inputs;
}

void SelectStartLanguage(ConfigStore& store) {
  const LanguageChoice choice = ChooseLanguage(CurrentLanguageInputs(store));
  // Written as a single digit, the form ChooseLanguage accepts at the next start.
  if (choice.storeInSlot) store.Slot(cfg::kLanguageSlot) = std::to_string(choice.index);
  AppLanguage.SetLanguageSelected(choice.index);
}

}  // namespace app
