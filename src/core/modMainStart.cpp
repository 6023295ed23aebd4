#include "core/modMainStart.h"

#include "containers/ZipProgramMessages.h"
#include "core/modConfig.h"
#include "core/modConfigValidation.h"
#include "core/modMainStartState.h"
#include "core/modShortcutKeys.h"
#include "imaging/PageLoaderHooks.h"
#include "language/CLanguage.h"
#include "mainwindow/MainWindowHooks.h"
#include "mainwindow/frmMain.h"
#include "platform/toolkit/FirstWindow.h"
#include "platform/toolkit/Forms.h"
#include "ui/frmResources.h"
#include "viewer/modViewerWaits.h"

namespace modMainStart {
namespace {

constexpr int kLanguageSlot = 1;

// The language the settings name, English when they name none.
int16_t LanguageAtStart() {
  const auto index = Integer16Of(AppConfig.Slot(kLanguageSlot));
  return index && *index >= 0 && *index <= 8 ? *index : 0;
}

// Until the whole start sequence exists: the resource window (before the settings are read, so
// it picks the common font from the desktop), the shortcut keys' tables, the settings, the
// language and the main window, which opens nothing yet. The validation names lblFont's font
// where the settings name none.
void ShowMainWindow() {
  tk::Load(tk::FormOf<frmResources>());
  modShortcutKeys::BuildShortcutTables();
  modConfig::OpenConfigAtStart(AppConfig, modConfig::CurrentConfigFolders());
  AppLanguage.Init();
  AppLanguage.SetLanguageSelected(LanguageAtStart());
  mainwindow::InstallMainWindowHooks();
  modConfigValidation::ValidateConfig(AppConfig, modConfigValidation::CurrentValidationInputs());
  modConfig::WriteWholeConfig(AppConfig);
  tk::FormOf<frmMain>().Show();
}

}  // namespace

int Main(int argc, char** argv) {
  ZipMessages::UseProgramServices();
  if (argc > 1) CommandLine = argv[1];
  imaging::InstallPageLoader();
  viewer::StartGdiPlus();
  const int exitCode = platform::RunFirstWindow(argc, argv, "Pelmorad", ShowMainWindow);
  viewer::StopGdiPlus();
  return exitCode;
}

}  // namespace modMainStart
