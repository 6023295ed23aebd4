#pragma once

#include "containers/ArchiveHooks.h"
#include "core/CoreHooks.h"
#include "core/OpenerHooks.h"
#include "core/ToolkitCoreHooks.h"
#include "viewer/ViewerHooks.h"

class frmMain;

// The main window behind the seams the lower parts of the program reach it through. Every answer
// asks the loaded main window; while none is loaded the seam's default answer stands.
namespace mainwindow {

// The loaded main window, or nullptr.
frmMain* LoadedMainWindow();

class MainWindowCoreHooks : public core::ToolkitCoreHooks {
 public:
  bool IsAlwaysOnTopChecked() override;
  core::WindowHandle MainWindow() override;
  bool IsNormColorChecked() override;
  void SetNormColorChecked(bool checked) override;
  void ShowFilterButtonActive(bool active) override;
  void SetNormColorSettingQuietly(bool on) override;
  bool IsShowFileInfoChecked() override;
};

class MainWindowOpenerHooks : public core::OpenerHooks {
 public:
  int MainPointer() override;
  void SetMainPointer(int pointer) override;
  bool IsFullScreen() override;
  void SetMainCaption(const std::string& caption) override;
  void ShowFullNumberLoading() override;
};

class MainWindowArchiveHooks : public containers::ArchiveHooks {
 public:
  tk::Form* MainWindow() override;
};

class MainWindowViewerHooks : public viewer::ViewerHooks {
 public:
  bool IsTurnAllClockwiseChecked() override;
  bool IsTurnAllAnticlockwiseChecked() override;
};

// Installs the four for the rest of the run.
void InstallMainWindowHooks();

}  // namespace mainwindow
