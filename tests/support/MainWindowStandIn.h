#pragma once

#include <gtest/gtest.h>

#include <array>

#include "platform/toolkit/Toolkit.h"
#include "ui/MainWindowControls.h"
#include "ui/ToolbarLayout.h"
#include "ui/frmResources.h"

namespace pmtest {

// A window holding the main window's controls under their names, as the shared look and the
// toolbar layout reach them; Form_Resize counts its calls and lays out the toolbar's side, a
// viewport and the scroll bars roughly as the main window does.
class frmMainStandIn : public tk::Form, public ui::MainWindowControls {
 public:
  frmMainStandIn();

  tk::Frame frmControles{this, "frmControles"};
  tk::Shape Shape1{&frmControles, "Shape1"};
  tk::CommandButton cmdSig{&frmControles, "cmdSig"}, cmdAnt{&frmControles, "cmdAnt"}, cmdAuto{&frmControles, "cmdAuto"},
      cmdFullScreen{&frmControles, "cmdFullScreen"}, cmdPreviews{&frmControles, "cmdPreviews"},
      cmdDoublePage{&frmControles, "cmdDoublePage"}, cmdDoublePagePairs{&frmControles, "cmdDoublePagePairs"},
      cmdAjustarAmbos{&frmControles, "cmdAjustarAmbos"}, cmdAjustar{&frmControles, "cmdAjustar"},
      cmd100{&frmControles, "cmd100"}, cmdZoomMas{&frmControles, "cmdZoomMas"},
      cmdZoomMenos{&frmControles, "cmdZoomMenos"}, cmdModoZoom{&frmControles, "cmdModoZoom"},
      cmdFilter{&frmControles, "cmdFilter"}, cmdTrans{&frmControles, "cmdTrans"},
      cmdGirarHorario{&frmControles, "cmdGirarHorario"}, CmdReduceMargin{&frmControles, "CmdReduceMargin"};
  tk::PictureBox pctImageVisible{this, "pctImageVisible"};
  tk::PictureBox ImageVisible{&pctImageVisible, "ImageVisible"};
  tk::PictureBox pct_FP{this, "pct_FP"};
  tk::ListBox List_FP{&pct_FP, "List_FP"};
  tk::Label cmdListActions{&pct_FP, "cmdListActions"};
  tk::PictureBox pctWinamp{this, "pctWinamp"};
  tk::CommandButton CmdWinampPlay{&pctWinamp, "CmdWinampPlay"}, CmdWinampPause{&pctWinamp, "CmdWinampPause"},
      CmdWinampRev{&pctWinamp, "CmdWinampRev"}, CmdWinampFw{&pctWinamp, "CmdWinampFw"},
      CmdWinampVolumeDown{&pctWinamp, "CmdWinampVolumeDown"}, CmdWinampVolumeUp{&pctWinamp, "CmdWinampVolumeUp"};
  tk::VScrollBar VScroll1{this, "VScroll1"};
  tk::HScrollBar HScroll1{this, "HScroll1"};

  bool pct_FPVisible = false;
  int resizes = 0;

  // ui::MainWindowControls
  tk::Form& MainForm() override { return *this; }
  tk::Control& ToolbarFrame() override { return frmControles; }
  tk::CommandButton& ToolbarButtonOf(ui::ToolbarButton button) override;
  tk::CommandButton& MusicButtonOf(ui::MusicButton button) override;
  tk::PictureBox& ListPanel() override { return pct_FP; }
  tk::Label& ListActionsLabel() override { return cmdListActions; }
  std::array<tk::Control*, 4> DropTargets() override { return {this, &pctImageVisible, &ImageVisible, &List_FP}; }

  void Form_Resize();
  // The parts the toolbar layout works on, laid out again by Form_Resize.
  ui::ToolbarParts Toolbar();

  // The toolbar's 17 buttons in their order.
  std::array<tk::CommandButton*, 17> ToolbarButtons();
};

// Each test starts with the core's state reset, a fixed 1920 x 1080 screen at 96 dpi, the
// resource window loaded and the stand-in installed as the main window; it ends with no window.
class MainWindowTest : public testing::Test {
 protected:
  MainWindowTest();
  // With a stand-in of a class derived from frmMainStandIn, made by `make` once the screen is set.
  explicit MainWindowTest(frmMainStandIn& (*make)());
  ~MainWindowTest() override;

  tk::FixedScreen screen;
  frmResources& resources;
  frmMainStandIn& main;

 private:
  ui::ScopedMainWindow installed_;
};

}  // namespace pmtest
