/*
 * Gives the program's start its windows through core::StartHooks: the splash, the new-version menu
 * item, the first-run settings and the unloading of the main window. Everything but the splash
 * does nothing while no main window is loaded.
 */
#include "mainwindow/MainWindowStartHooks.h"

#include "core/modMainStart.h"
#include "dialogs/frmInitialSettings.h"
#include "mainwindow/MainWindowHooks.h"
#include "ui/WindowSteps.h"
#include "mainwindow/frmMain.h"
#include "platform/toolkit/Forms.h"
#include "ui/frmsplash1.h"

namespace mainwindow {

bool MainWindowStartHooks::ShowSplashWindow() {
  tk::FormOf<frmsplash1>().Show();
  return true;
}

void MainWindowStartHooks::ShowNewVersionItem() {
  if (frmMain* main = LoadedMainWindow()) {
    main->mnuNewVersion.SetEnabled(true);
    main->mnuNewVersion.SetVisible(true);
  }
}

void MainWindowStartHooks::UnloadMainWindow() {
  if (frmMain* main = LoadedMainWindow()) tk::Unload(*main);
}

// The settings dialog is modal and owned by the main window, so the focus step runs only after it
// closes, and not at all in worker mode.
void MainWindowStartHooks::ShowFirstRunSettings() {
  frmMain* main = LoadedMainWindow();
  if (main == nullptr) return;
  tk::FormOf<frmInitialSettings>().Show(tk::vbModal, main);
  if (!modMainStart::WorkerMode) RunSkipping([main] { main->SetFocus(); });
}

void InstallStartHooks() {
  static MainWindowStartHooks start;
  core::HookSlot<core::StartHooks>::Install(&start);
}

}  // namespace mainwindow
