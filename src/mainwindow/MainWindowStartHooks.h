#pragma once

#include <string>

#include "core/HandOffHooks.h"
#include "core/StartHooks.h"

// The main window, the splash window and the desktop behind the start's seams, and the raising
// and focusing of the hand-off. The worker, the repair of command-line paths, the opener and the
// comic manager keep the seams' answers until they exist.
namespace mainwindow {

class MainWindowStartHooks : public core::StartHooks {
 public:
  bool ShowSplashWindow() override;
  void ShowNewVersionItem() override;
  void UnloadMainWindow() override;
  bool IsInternetConnected(bool answerOnError) override;
  void OpenWithShell(const std::string& target) override;
};

class MainWindowHandOffHooks : public core::HandOffHooks {
 public:
  void RaiseMainWindow() override;
  void FocusMainWindow() override;
};

// Installs the two for the rest of the run.
void InstallStartHooks();

}  // namespace mainwindow
