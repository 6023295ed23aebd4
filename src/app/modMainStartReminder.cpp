// The closing steps of the start and the new-version reminder.
#include "app/modMainStartReminder.h"

#include <chrono>
#include <ctime>

#include "core/ConfigSlotNames.h"
#include "core/ProgramBuild.h"
#include "core/Steps.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "core/modManageFiles.h"
#include "core/modPUC.h"
#include "core/modWeb.h"
#include "dialogs/frmInitialSettings.h"
#include "language/CLanguage.h"
#include "mainwindow/frmMain.h"
#include "platform/Clock.h"
#include "platform/toolkit/Dialogs.h"
#include "platform/toolkit/FirstWindow.h"
#include "platform/toolkit/Forms.h"

namespace app {
namespace {

constexpr int kMostQuestions = 5;
constexpr int kYesNoExclamation = tk::vbYesNo | tk::vbExclamation;  // 0x34

// The program clock's local month; none when it cannot be told.
std::optional<modMainStart::BuildMonth> CurrentMonth() {
  const std::time_t now = std::chrono::system_clock::to_time_t(platform::CurrentClock().WallTime());
  std::tm local{};
  if (localtime_r(&now, &local) == nullptr) return std::nullopt;
  return modMainStart::BuildMonth{local.tm_year + 1900, local.tm_mon + 1};
}

bool IsBefore(modMainStart::BuildMonth month, modMainStart::BuildMonth limit) {
  return month.year < limit.year || (month.year == limit.year && month.month < limit.month);
}

bool ShouldAsk(const ConfigStore& store) {
  const std::string& asked = store.Slot(cfg::kReminderCountSlot);
  if (asked == std::to_string(kMostQuestions) || !store.ConfigWritable) return false;
  // The first question is asked whatever the connection.
  if (asked != "" && asked != "0" && !modWeb::IsInternetConnected(true)) return false;
  return !modManageFiles::IsReadOnlyFile(store.ConfigFile.GetPath());
}

// The count after one more question, at most five; a text that is no count starts again at 1.
std::string NextCount(const std::string& asked) {
  const std::optional<int32_t> count = modMainStart::NumberValue(asked, true);
  if (!count) return "1";
  return std::to_string(*count >= kMostQuestions - 1 ? kMostQuestions : *count + 1);
}

}  // namespace

bool FirstRunSettingsDue(const std::string& startCounter, bool startedWithPath, bool worker, bool quitAfterStart) {
  std::string starts;
  return !startedWithPath && !worker && !quitAfterStart && modPUC::TryDecodeString(startCounter, starts) &&
         starts == "1";
}

void AfterStartStep1() {
  if (FirstRunSettingsDue(modMainStart::AppConfig.Slot(cfg::kStartCounterSlot), !modMainStart::CommandLine.empty(),
                          modMainStart::WorkerMode, platform::QuitAfterStartRequested()))
    ShowFirstRunSettings();
}

void ShowFirstRunSettings() {
  frmMain* main = mainwindow::LoadedMainWindow();
  if (main == nullptr) return;
  tk::FormOf<frmInitialSettings>().ShowOver(*main,
                                            {.chooseLanguage = [main](int entry) { main->mnuIdiomaItem_Click(entry); },
                                             .associateComics = &main->menuAsociarcb,
                                             .associateImages = &main->menuAsociarImagenes});
  if (!modMainStart::WorkerMode) core::RunSkipping([main] { main->SetFocus(); });
}

void AfterStartStep2() {}

void ShowNewVersionReminder() {
  const std::optional<modMainStart::BuildMonth> month = CurrentMonth();
  if (!month || IsBefore(*month, modMainStart::kNewVersionReminderFrom)) return;
  frmMain* main = mainwindow::LoadedMainWindow();
  if (main != nullptr) {
    main->mnuNewVersion.SetEnabled(true);
    main->mnuNewVersion.SetVisible(true);
  }
  if (!ShouldAsk(modMainStart::AppConfig)) return;
  const bool yes = modMainStart::ShowGuardedBox(AppLanguage.GetString("NEW_PELMORAD_VERSION"), kYesNoExclamation,
                                                AppLanguage.GetString("NEW_PELMORAD_VERSION_TITLE")) == tk::vbYes;
  if (yes) {
    modWeb::OpenWithShell(modWeb::DownloadWebAddress());
  }
  modMainStart::AppConfig.ChangeSetting(cfg::kReminderCountSlot,
                                        NextCount(modMainStart::AppConfig.Slot(cfg::kReminderCountSlot)));
  if (!yes) return;
  // A list of images is what the main window's unload forgets instead of storing as the last
  // document, so the next start does not reopen what was open.
  modMainStart::OpenMode = modMainStart::OpenModes::Images;
  if (frmMain* loaded = mainwindow::LoadedMainWindow()) tk::Unload(*loaded);
}

}  // namespace app
