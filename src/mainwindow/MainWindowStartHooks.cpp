/*
 * Passes the start's requests on to the splash and main windows. The splash form is fetched and
 * shown directly, while requests for the main window go through LoadedMainWindow and do nothing
 * when it finds none.
 */
#include "mainwindow/MainWindowStartHooks.h"

#include "mainwindow/MainWindowHooks.h"
#include "mainwindow/frmMain.h"
#include "platform/toolkit/Forms.h"
#include "ui/frmsplash1.h"

namespace mainwindow {

bool MainWindowStartHooks::ShowSplashWindow() {
  tk::FormOf<frmsplash1>().Show();
  return true;
}

void MainWindowStartHooks::menuSearch_Click() {
  if (frmMain* main = LoadedMainWindow()) main->menuSearch_Click();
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

void InstallStartHooks() {
  // Static, since the slot receives its address and needs it after this function returns.
  static MainWindowStartHooks start;
  core::HookSlot<core::StartHooks>::Install(&start);
}

}  // namespace mainwindow
