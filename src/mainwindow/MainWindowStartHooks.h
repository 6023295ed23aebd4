#pragma once

#include "core/StartHooks.h"

// The main window and the splash window behind the start's seams.
namespace mainwindow {

class MainWindowStartHooks : public core::StartHooks {
 public:
  bool ShowSplashWindow() override;
  void ShowNewVersionItem() override;
  void UnloadMainWindow() override;
  void ShowFirstRunSettings() override;
};

// Installs them for the rest of the run.
void InstallStartHooks();

}  // namespace mainwindow
