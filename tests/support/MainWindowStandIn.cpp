/*
 * Provides a reduced main window for layout tests and the fixture that keeps it loaded. The form's
 * constructor sets the starting sizes and styles, and Form_Resize then shares the client area
 * among toolbar, list panel and viewport, by the toolbar side held in the settings. The fixture
 * resets that global state around each test and puts a fixed screen in force before a form exists.
 */
#include "support/MainWindowStandIn.h"

#include <algorithm>
#include <string>

#include "core/modMainStartState.h"
#include "platform/surface/TextMetrics.h"

namespace pmtest {

frmMainStandIn::frmMainStandIn() : Form("frmMain") {
  SetCaption("Toolbar layout");
  SetBorderStyle(tk::vbFixedSingle);
  SetWidth(12720);
  SetHeight(8925);
  frmControles.SetBorderStyle(0);
  frmControles.SetVisible(false);
  frmControles.SetWidth(520);
  frmControles.SetHeight(8055);
  for (tk::CommandButton* button : ToolbarButtons()) button->SetStyle(tk::vbButtonGraphical);
  pctImageVisible.SetBorderStyle(0);
  pctImageVisible.SetBackColor(tk::RGB(96, 96, 96));
  ImageVisible.SetBorderStyle(0);
  ImageVisible.SetVisible(false);
  pct_FP.SetVisible(false);
  pct_FP.SetWidth(3855);
  cmdListActions.SetCaption("+");
  cmdListActions.SetAlignment(tk::vbCenter);
  pctWinamp.SetVisible(false);
  VScroll1.SetWidth(180);
  HScroll1.SetHeight(180);
  VScroll1.SetVisible(false);
  HScroll1.SetVisible(false);
  for (tk::Control* target : DropTargets()) target->SetOLEDropMode(1);
}

// The order must match the values of ui::ToolbarButton, since ToolbarButtonOf uses the value as an
// index without a check.
std::array<tk::CommandButton*, 17> frmMainStandIn::ToolbarButtons() {
  return {&cmdSig,
          &cmdAnt,
          &cmdAuto,
          &cmdFullScreen,
          &cmdPreviews,
          &cmdDoublePage,
          &cmdDoublePagePairs,
          &cmdAjustarAmbos,
          &cmdAjustar,
          &cmd100,
          &cmdZoomMas,
          &cmdZoomMenos,
          &cmdModoZoom,
          &cmdFilter,
          &cmdTrans,
          &cmdGirarHorario,
          &CmdReduceMargin};
}

tk::CommandButton& frmMainStandIn::ToolbarButtonOf(ui::ToolbarButton button) {
  return *ToolbarButtons()[static_cast<size_t>(button)];
}

tk::CommandButton& frmMainStandIn::MusicButtonOf(ui::MusicButton button) {
  const std::array<tk::CommandButton*, 6> strip = {&CmdWinampPlay, &CmdWinampPause,      &CmdWinampRev,
                                                   &CmdWinampFw,   &CmdWinampVolumeDown, &CmdWinampVolumeUp};
  return *strip[static_cast<size_t>(button)];
}

ui::ToolbarParts frmMainStandIn::Toolbar() {
  return ui::ToolbarPartsOf(*this);
}

void frmMainStandIn::Form_Resize() {
  ++resizes;
  // The viewport takes what the toolbar and a shown list panel leave; the scroll bars stay hidden.
  const std::string& side = modMainStart::AppConfig.Slot(108);
  const double width = ScaleWidth(), height = ScaleHeight();
  // With a width of 12000 and a shown panel of 3855 the list starts at 8145; a toolbar of 520 on
  // side "0" then leaves the viewport 520 to 8145, 7625 wide. A hidden panel is parked at the
  // right edge.
  const double listLeft = pct_FPVisible ? width - pct_FP.Width() : width;
  double left = 0, top = 0, right = listLeft, bottom = height;
  if (side == "0") left = frmControles.Width();
  // The right-hand toolbar's Left is taken as it stands, so it must have been placed already; the
  // bottom one is positioned here before its Top is read.
  if (side == "1") right = frmControles.Left();
  if (side == "2") top = frmControles.Height();
  if (side == "3") {
    frmControles.SetTop(height - frmControles.Height());
    bottom = frmControles.Top();
  }
  pctImageVisible.SetLeft(left);
  pctImageVisible.SetTop(top);
  // At least 15 twips, one pixel, remain when toolbar and panel leave no room, so the size cannot
  // reach zero or go negative.
  pctImageVisible.SetWidth(std::max(15.0, right - left));
  pctImageVisible.SetHeight(std::max(15.0, bottom - top));
  pct_FP.SetLeft(listLeft);
  pct_FP.SetTop(0);
  pct_FP.SetHeight(height);
  pct_FP.SetVisible(pct_FPVisible);
}

namespace {
// Installs the screen before the windows exist.
tk::FixedScreen& Installed(tk::FixedScreen& screen) {
  modMainStart::ResetCoreState();
  tk::SetScreenService(&screen);
  return screen;
}
}  // namespace

MainWindowTest::MainWindowTest() : MainWindowTest([]() -> frmMainStandIn& { return tk::FormOf<frmMainStandIn>(); }) {}

MainWindowTest::MainWindowTest(frmMainStandIn& (*make)())
    : resources((Installed(screen), tk::FormOf<frmResources>())), main(make()), installed_(main) {
  tk::Load(resources);
  tk::Load(main);
}

MainWindowTest::~MainWindowTest() {
  // The forms go while the screen service is still in force, the reverse of the order of setting
  // up.
  tk::DestroyAllForms();
  tk::SetTextMeasurer({});
  tk::SetScreenService(nullptr);
  modMainStart::ResetCoreState();
}

}  // namespace pmtest
