#include "core/modMainStart.h"

#include "containers/ZipMessages.h"
#include "core/modConfig.h"
#include "core/modConfigValidation.h"
#include "core/modMainStartState.h"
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

// Until the whole start sequence exists: the settings, the language, the resource window and
// the main window, which opens nothing yet.
void ShowMainWindow() {
  modConfig::OpenConfigAtStart(AppConfig, modConfig::CurrentConfigFolders());
  AppLanguage.Init();
  AppLanguage.SetLanguageSelected(LanguageAtStart());
  mainwindow::InstallMainWindowHooks();
  modConfigValidation::ValidateConfig(AppConfig, modConfigValidation::CurrentValidationInputs());
  modConfig::WriteWholeConfig(AppConfig);
  tk::Load(tk::FormOf<frmResources>());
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
