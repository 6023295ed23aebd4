#pragma once

#include <array>

#include "platform/toolkit/Buttons.h"
#include "platform/toolkit/Form.h"
#include "platform/toolkit/Label.h"
#include "platform/toolkit/PictureBox.h"

// The main window's controls that the shared look (toolbar colours and icons, the modal guard's
// drop targets) work on, and the window the other windows open over. The main window implements
// this with its own controls and the program installs it when it makes it; until then (and in
// tests without a stand-in) there is none, and the routines that need it do nothing.
namespace ui {

// The toolbar's buttons in the order of their icons and of the layout.
enum class ToolbarButton {
  cmdSig,
  cmdAnt,
  cmdAuto,
  cmdFullScreen,
  cmdPreviews,
  cmdDoublePage,
  cmdDoublePagePairs,
  cmdAjustarAmbos,
  cmdAjustar,
  cmd100,
  cmdZoomMas,
  cmdZoomMenos,
  cmdModoZoom,
  cmdFilter,
  cmdTrans,
  cmdGirarHorario,
  CmdReduceMargin,
};
inline constexpr int kToolbarButtons = 17;

// The music strip's buttons.
enum class MusicButton {
  CmdWinampPlay,
  CmdWinampPause,
  CmdWinampRev,
  CmdWinampFw,
  CmdWinampVolumeDown,
  CmdWinampVolumeUp,
};

class MainWindowControls {
 public:
  virtual ~MainWindowControls() = default;

  // frmMain itself: its handle, client size and drop mode.
  virtual tk::Form& MainForm() = 0;
  // frmControles, the toolbar frame, and its buttons.
  virtual tk::Control& ToolbarFrame() = 0;
  virtual tk::CommandButton& ToolbarButtonOf(ToolbarButton button) = 0;
  virtual tk::CommandButton& MusicButtonOf(MusicButton button) = 0;
  // The page-list panel pct_FP and its "+" label cmdListActions.
  virtual tk::PictureBox& ListPanel() = 0;
  virtual tk::Label& ListActionsLabel() = 0;
  // The four drop targets in the order they are switched: frmMain, pctImageVisible, ImageVisible, List_FP.
  virtual std::array<tk::Control*, 4> DropTargets() = 0;
};

// The installed main window, or nullptr.
MainWindowControls* MainWindow();
// The program installs the main window it makes; nullptr when it goes.
void SetMainWindow(MainWindowControls* window);

// Installs a stand-in for the lifetime of the object (tests, demonstrations).
class ScopedMainWindow {
 public:
  explicit ScopedMainWindow(MainWindowControls& window) { SetMainWindow(&window); }
  ~ScopedMainWindow() { SetMainWindow(nullptr); }
  ScopedMainWindow(const ScopedMainWindow&) = delete;
  ScopedMainWindow& operator=(const ScopedMainWindow&) = delete;
};

}  // namespace ui
