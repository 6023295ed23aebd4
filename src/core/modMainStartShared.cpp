// The small shared routines of modMainStart: text shortening, dates, folder paths, the run's work
// folder, and the temporary switching-off of colour normalisation.
#include "core/modMainStart.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <sstream>

#include "core/ConfigSlotNames.h"
#include "core/CoreHooks.h"
#include "core/modMainStartState.h"
#include "core/modManageFiles.h"
#include "platform/Clock.h"
#include "platform/win32/LocaleInfo.h"

namespace modMainStart {
namespace {

bool IsContinuationByte(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The byte length of the first `count` characters of UTF-8 text.
size_t BytesOfCharacters(const std::string& text, size_t count) {
  size_t pos = 0;
  for (size_t seen = 0; pos < text.size(); ++pos) {
    if (!IsContinuationByte(text[pos]) && seen++ == count) break;
  }
  return pos;
}

size_t CharacterCount(const std::string& text) {
  size_t count = 0;
  for (char c : text) count += IsContinuationByte(c) ? 0 : 1;
  return count;
}

// Shows the normalisation state in the menu, the setting and the toolbar button. The setting is
// set without its changed flag, so the file keeps what the user chose.
void ShowNormalColour(core::CoreHooks& hooks, bool on) {
  hooks.SetNormColorChecked(on);
  AppConfig.Slot(cfg::kNormColorSlot) = on ? "1" : "0";
  hooks.ShowFilterButtonActive(on);
}

// The program clock's present local time in a strftime pattern; "" when it cannot be converted.
std::string LocalNow(const char* pattern) {
  std::time_t now = std::chrono::system_clock::to_time_t(platform::CurrentClock().WallTime());
  std::tm local{};
  char text[32] = {};
  if (localtime_r(&now, &local) == nullptr || std::strftime(text, sizeof text, pattern, &local) == 0) return {};
  return text;
}

}  // namespace

bool NormalColourSuspended = false;

std::string ShortenText(const std::string& text, int16_t n) {
  if (CharacterCount(text) <= static_cast<size_t>(n < 0 ? 0 : n)) return text;
  // Below 2 there is no room for the dots; the text is only cut.
  if (n < 2) return text.substr(0, BytesOfCharacters(text, n < 0 ? 0 : n));
  return text.substr(0, BytesOfCharacters(text, n - 2)) + "..";
}

std::string GetShortDateFormat(const std::string& t) {
  std::string pattern = platform::UserShortDatePattern();
  if (pattern.empty()) pattern = "yyyy-MM-dd";
  return t.empty() ? pattern : pattern + " " + t;
}

std::string NowForFile(bool withTime) {
  return LocalNow(withTime ? "%Y-%m-%d %H:%M:%S" : "%Y-%m-%d");
}

std::string TimeNowForFile() {
  return LocalNow("%H:%M:%S");
}

int64_t MinutesOfRun(std::chrono::system_clock::time_point start, std::chrono::system_clock::time_point now) {
  using std::chrono::floor;
  using std::chrono::minutes;
  const int64_t crossed = (floor<minutes>(now) - floor<minutes>(start)).count();
  return std::max<int64_t>(crossed, 0);
}

SessionCounts CurrentSessionCounts() {
  SessionCounts counts;
  counts.minutes = MinutesOfRun(SessionStart, platform::CurrentClock().WallTime());
  counts.comicsOpened = SessionComicsOpened;
  counts.foldersOpened = SessionFoldersOpened;
  counts.pdfsOpened = SessionPdfsOpened;
  counts.comicsCreated = SessionComicsCreated;
  counts.imagesExtracted = SessionImagesExtracted;
  counts.imagesPrinted = SessionImagesPrinted;
  return counts;
}

std::optional<platform::DateTimeParts> ParseFileDate(const std::string& text) {
  platform::DateTimeParts parts;
  char dash1 = 0, dash2 = 0;
  std::istringstream in(text);
  if (!(in >> parts.year >> dash1 >> parts.month >> dash2 >> parts.day) || dash1 != '-' || dash2 != '-')
    return std::nullopt;
  char colon = 0;
  if (in >> parts.hour) {
    if (!(in >> colon >> parts.minute) || colon != ':') return std::nullopt;
    if (in >> colon && (colon != ':' || !(in >> parts.second))) return std::nullopt;
  }
  if (!platform::IsValidDateTime(parts)) return std::nullopt;
  return parts;
}

void MakeFolderPath(const std::string& path) {
  if (path.empty() || modManageFiles::PathExists(path)) return;
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
}

bool TempFolderReady() {
  std::string& temp = TempFolder;
  if (temp.empty() || !modManageFiles::PathExists(temp))
    temp = modManageFiles::CreateTempFolder(modManageFiles::WorkFolder::Run, true);
  return !temp.empty();
}

std::string InTempFolder(const std::string& name) {
  return modManageFiles::AddBackslash(TempFolder) + name;
}

double GetHundredth() {
  return 0.01;
}

void SuspendNormalColour() {
  core::CoreHooks& hooks = core::CurrentCoreHooks();
  if (!hooks.IsNormColorChecked()) {
    NormalColourSuspended = false;
    return;
  }
  ShowNormalColour(hooks, false);
  NormalColourSuspended = true;
}

void RestoreNormalColour() {
  core::CoreHooks& hooks = core::CurrentCoreHooks();
  if (NormalColourSuspended && !hooks.IsNormColorChecked()) ShowNormalColour(hooks, true);
  NormalColourSuspended = false;
}

double MinDouble(double a, double b) {
  return a < b ? a : b;
}

double MaxDouble(double a, double b) {
  return a > b ? a : b;
}

}  // namespace modMainStart
