#pragma once

#include "containers/ArchiveHooks.h"
#include "core/CoreHooks.h"
#include "core/HandOffHooks.h"
#include "core/OpenerHooks.h"
#include "viewer/ViewerHooks.h"

class frmMain;

// The main window behind the seams the lower parts of the program reach it through. Every answer
// asks the loaded main window; while none is loaded the seam's default answer stands.
namespace mainwindow {

// The loaded main window, or nullptr.
frmMain* LoadedMainWindow();

class MainWindowCoreHooks : public core::CoreHooks {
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
  int PagePointer() override;
  void SetPagePointer(int pointer) override;
  bool IsFullScreen() override;
  std::string MainCaption() override;
  void SetMainCaption(const std::string& caption) override;
  void ShowFullNumberLoading() override;
  void RestoreMinimizedMainWindow() override;
  void menuFullScreen_Click() override;
  bool IsDoublePageChecked() override;
  void EnableDoublePageItems(bool enabled) override;
  void EnableAutoShowInterval(bool enabled) override;
  bool IsAutoShowChecked() override;
};

class MainWindowArchiveHooks : public containers::ArchiveHooks {
 public:
  tk::Form* MainWindow() override;
  tk::TimerControl* SlideshowTimer() override;
};

// A path handed over by a later copy is opened by the path opener; the main window is raised
// and focused.
class MainWindowHandOffHooks : public core::HandOffHooks {
 public:
  void OpenPath(const std::string& path, bool recursive, bool fromOutside, int32_t source, int16_t startPage,
                bool append) override;
  void RaiseMainWindow() override;
  void FocusMainWindow() override;
};

class MainWindowViewerHooks : public viewer::ViewerHooks {
 public:
  bool IsTurnAllClockwiseChecked() override;
  bool IsTurnAllAnticlockwiseChecked() override;
};

// Installs the five for the rest of the run.
void InstallMainWindowHooks();

}  // namespace mainwindow
