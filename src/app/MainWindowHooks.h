#pragma once

#include <string>

#include "containers/ArchiveHooks.h"
#include "containers/jobs/modCreateCompressedFile.h"
#include "core/CoreHooks.h"
#include "core/HandOffHooks.h"
#include "core/OpenerHooks.h"
#include "manager/ManagerHooks.h"
#include "slideshow/SlideshowHooks.h"
#include "ui/ScreenStyleHooks.h"
#include "ui/SplashHooks.h"
#include "viewer/ViewerHooks.h"

// The main window behind the seams the lower parts of the program reach it through. Every answer
// asks the loaded main window; while none is loaded the seam's default answer stands.
namespace app {

class MainWindowCoreHooks : public core::CoreHooks {
 public:
  bool IsAlwaysOnTopChecked() override;
  core::WindowHandle MainWindow() override;
  bool IsNormColorChecked() override;
  void SetNormColorChecked(bool checked) override;
  void ShowFilterButtonActive(bool active) override;
  bool IsShowFileInfoChecked() override;
  // The information window frmFileInfoOutput over the main window.
  void ShowFileInfoWindow() override;
  void MainWindowUploadlanguage() override;
  // The resource window's lblFont, once that window is loaded.
  std::string CommonFontName() override;
};

class MainWindowOpenerHooks : public core::OpenerHooks {
 public:
  int MainPointer() override;
  void SetMainPointer(int pointer) override;
  bool IsFullScreen() override;
  void SetMainCaption(const std::string& caption) override;
  void ShowFullNumberLoading() override;
  // The main window's AñadirReciente.
  void AñadirReciente(const std::string& path) override;
  bool IsDoublePageChecked() override;
  bool IsAutoShowChecked() override;
  void menuAutoShow_Click() override;
  // The page engine starts viewing the new list.
  void StartViewingList(int16_t startPage, bool skipReadAhead) override;
  // The comic manager's reading position and rating step.
  void SavePagePosition() override;
  void CheckAskRating() override;
};

class MainWindowArchiveHooks : public containers::ArchiveHooks {
 public:
  tk::Form* MainWindow() override;
  void StopAutoShow() override;
  // The comic manager's own test.
  bool PreviewListingAbandoned(int32_t searchIndex) override;
  bool ShowsLastFolder() override;
  void SetQuickExtractCaption(const std::string& caption) override;
};

// The main window raised and focused after a hand-off.
class MainWindowHandOffHooks : public core::HandOffHooks {
 public:
  void RaiseMainWindow() override;
  void FocusMainWindow() override;
  bool TakesPaths() override;
};

// The rating dialog's owner, and what the rating step switches on the main window around it:
// drops, the page's pointer, the pointer hider and the focus; the comic manager's chosen comic
// and the bookmark items it copies, the bookmark menus, and the page-list panel and caption after a
// rename. The shown pages stay the core's.
class MainWindowManagerHooks : public manager::ManagerHooks {
 public:
  tk::Form* MainWindow() override;
  void SetDropsAccepted(bool accepted) override;
  void ShowArrowPointer() override;
  void FocusMainWindow() override;
  void SetOpenFileSearched(const std::string& path) override;
  std::array<BookmarkItem, 9> BookmarkItems() override;
  void ActualizarBookmarks() override;
  void RefreshPageList() override;
  void RefreshCaption() override;
  std::string BookmarkMenuCaption() override;
  std::string DeleteBookmarksCaption() override;
};

class MainWindowViewerHooks : public viewer::ViewerHooks {
 public:
  // The print dialog's choices kept for the run, put back for a new document.
  bool PrintSettingsSaved() override;
  void ResetPrintRange() override;
};

// The main window the splash brings up and hands over to, its comic manager, and the start's
// closing steps.
class MainWindowSplashHooks : public ui::SplashHooks {
 public:
  void ShowMainWindow() override;
  void SetMainWindowEnabled(bool enabled) override;
  void FocusMainWindow() override;
  void menuSearch_Click() override;
  void AfterStartStep1() override;
  void ShowNewVersionReminder() override;
  void AfterStartStep2() override;
};

// The slideshow's state and the commands its tick runs.
class MainWindowSlideshowHooks : public slideshow::SlideshowHooks {
 public:
  bool IsAutoShowChecked() override;
  void MenuSiguiente_Click() override;
  void SaltoDeLinea() override;
};

// The screen-style dialog restyles the main window and ticks its two automatic-background items.
class MainWindowScreenStyleHooks : public ui::ScreenStyleHooks {
 public:
  void UpdateCustomizedConf(int16_t NewType, bool ChangeBackColour) override;
  void SetAutomaticBackColourChecked(bool checked) override;
};

// Installs them all for the rest of the run.
void InstallMainWindowHooks();

}  // namespace app
