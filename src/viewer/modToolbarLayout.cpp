/*
 * Sizes the toolbar buttons from the first icon and the screen, lines them up along the configured
 * side of the main window and fits the frame and its border around them. ScaleToolbarButtons sets
 * the sizes and hands over to LayoutToolbar, which places buttons and frame and leaves the frame's
 * length to ResizeToolbarFrame. The side is read from the configuration at each call, so no layout
 * state is kept here beyond the controls themselves. Without a main window the entry points do
 * nothing.
 */
#include "viewer/modToolbarLayout.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/ConfigAccess.h"
#include "core/ConfigSlotNames.h"
#include "core/modMainStartState.h"
#include "platform/toolkit/Forms.h"
#include "ui/MainWindowControls.h"
#include "ui/frmResources.h"
#include "ui/modViewerWaits.h"
#include "viewer/LayoutGeometry.h"

namespace viewer {
namespace {

// The docked frame runs along the whole side: at least this long, and at least the window's side.
constexpr double kDockedLength = 32000;
// The border's edge on the window's side is pushed just out of sight.
constexpr double kBorderOverlap = 15;

struct ButtonSize {
  double width, height;
};

const std::string& Side() {
  return modMainStart::AppConfig.Slot(cfg::kToolbarSideSlot);
}
bool Vertical(const std::string& side) {
  return cfg::IsChoice(side, kSideLeft) || cfg::IsChoice(side, kSideRight);
}
// A value naming none of the four sides fails both tests: LayoutToolbar then lays the buttons out
// horizontally, while ResizeToolbarFrame leaves the frame's length as it was.
bool Horizontal(const std::string& side) {
  return cfg::IsChoice(side, kSideTop) || cfg::IsChoice(side, kSideBottom);
}

tk::CommandButton& Button(ui::MainWindowControls& window, ui::ToolbarButton which) {
  return window.ToolbarButtonOf(which);
}

// The first icon's size, grown by up to 1.6 so the buttons take about a 21st of the shorter
// screen side, and never smaller than the icon.
ButtonSize ToolbarButtonSize() {
  frmResources& resources = tk::FormOf<frmResources>();
  // The icon is measured through this control: its width and height are read back once it holds
  // the picture.
  resources.PictureTamañoControles.SetPicture(resources.But01.Picture());
  const double baseWidth = resources.PictureTamañoControles.Width();
  const double baseHeight = resources.PictureTamañoControles.Height();
  double scale = 1;
  // An icon without height keeps scale 1, which avoids a division by zero.
  if (cfg::Flag(cfg::kBigButtonsSlot) && baseHeight > 0) {
    const double shorter = std::min(ui::ScreenWidthTwips(), static_cast<double>(ui::ScreenHeightTwips()));
    // With a shorter side of 16200 and an icon 480 high, 15066 / 21 / 480 gives about 1.49; an
    // icon 360 high would give 1.99 and is held at 1.6.
    scale = std::clamp(std::nearbyint(0.93 * shorter) / 21 / baseHeight, 1.0, 1.6);
  }
  return {std::nearbyint(baseWidth * scale), std::nearbyint(baseHeight * scale)};
}

// The buttons one after another from `first`, a wider step before each new group (the 4th, 8th
// and 14th button); on a horizontal bar previous page comes before next page.
void PlaceButtons(ui::MainWindowControls& window, bool vertical, double first, double across, double step,
                  double groupStep) {
  double at = first;
  for (int i = 0; i < ui::kToolbarButtons; ++i) {
    int index = i;
    if (!vertical && i < 2) index = 1 - i;
    tk::CommandButton& button = Button(window, static_cast<ui::ToolbarButton>(index));
    // Steps run from one button's start to the next, so they include the button itself. With first
    // 48, step 528 and groupStep 672 the buttons start at 48, 576, 1104 and 1776.
    if (i > 0) at += (i == 3 || i == 7 || i == 13) ? groupStep : step;
    if (vertical) {
      button.SetLeft(across);
      button.SetTop(at);
    } else {
      button.SetTop(across);
      button.SetLeft(at);
    }
  }
}

void PlaceBorder(ui::MainWindowControls& window, const std::string& side) {
  tk::Shape& border = window.ToolbarBorder();
  if (cfg::IsChoice(side, kSideLeft) || cfg::IsChoice(side, kSideTop)) {
    border.SetLeft(-kBorderOverlap);
    border.SetTop(-kBorderOverlap);
  } else if (cfg::IsChoice(side, kSideRight)) {
    border.SetLeft(0);
    border.SetTop(-kBorderOverlap);
  } else if (cfg::IsChoice(side, kSideBottom)) {
    border.SetLeft(-kBorderOverlap);
    border.SetTop(0);
  }
  tk::Control& frame = window.ToolbarFrame();
  // A border that starts at -15 ends level with the frame, so that edge stays visible; one that
  // starts at 0 runs 15 past it, which hides the far edge instead.
  border.SetWidth(frame.Width() + kBorderOverlap);
  border.SetHeight(frame.Height() + kBorderOverlap);
}

}  // namespace

void ScaleToolbarButtons() {
  ui::MainWindowControls* window = ui::MainWindow();
  if (window == nullptr) return;
  const ButtonSize size = ToolbarButtonSize();
  for (int i = 0; i < ui::kToolbarButtons; ++i) {
    tk::CommandButton& button = Button(*window, static_cast<ui::ToolbarButton>(i));
    button.SetWidth(size.width);
    button.SetHeight(size.height);
  }
  LayoutToolbar();
  // The resize inside LayoutToolbar runs while the frame is hidden; this one sees its visibility
  // restored.
  window->Form_Resize();
}

void LayoutToolbar() {
  ui::MainWindowControls* window = ui::MainWindow();
  if (window == nullptr) return;
  const ButtonSize size = ToolbarButtonSize();
  const double bw = size.width, bh = size.height;
  tk::Control& frame = window->ToolbarFrame();
  const bool wasVisible = frame.Visible();
  frame.SetVisible(false);
  const std::string& side = Side();
  if (Vertical(side)) {
    PlaceButtons(*window, true, bh * 0.1, std::nearbyint(bw * 0.15), std::nearbyint(bh * 1.1),
                 std::nearbyint(bh * 1.4));
    frame.SetTop(0);
    // 1.3 widths leave 0.15 on either side of the buttons; on the right the frame is wider by the
    // scroll bar.
    frame.SetWidth(bw * 1.3 + (cfg::IsChoice(side, kSideRight) ? window->VerticalScrollBar().Width() : 0));
    if (cfg::IsChoice(side, kSideLeft)) {
      frame.SetLeft(0);
    } else {
      // On the right the frame ends where the list panel begins, or at the window's edge when the
      // panel is hidden.
      const double end = window->ListPanelShown() ? window->ListPanel().Left() : window->MainForm().ScaleWidth();
      frame.SetLeft(end - frame.Width());
    }
  } else {
    PlaceButtons(*window, false, bh * 0.1, std::nearbyint(bh * 0.15), std::nearbyint(bw * 1.15),
                 std::nearbyint(bw * 1.8));
    frame.SetLeft(0);
    frame.SetTop(0);
    frame.SetHeight(bh * 1.3 + (cfg::IsChoice(side, kSideBottom) ? window->HorizontalScrollBar().Height() : 0));
  }
  // Needs the buttons in place, since an undocked frame is measured from the last two.
  ResizeToolbarFrame(true, true);
  PlaceBorder(*window, side);
  frame.SetVisible(wasVisible);
}

// With `resize` false only the border is fitted again, and `relayout` has no effect.
void ResizeToolbarFrame(bool resize, bool relayout) {
  ui::MainWindowControls* window = ui::MainWindow();
  if (window == nullptr) return;
  const std::string& side = Side();
  tk::Control& frame = window->ToolbarFrame();
  if (resize) {
    tk::Form& main = window->MainForm();
    const tk::CommandButton& last = Button(*window, ui::ToolbarButton::CmdReduceMargin);
    const tk::CommandButton& beforeLast = Button(*window, ui::ToolbarButton::cmdGirarHorario);
    if (Vertical(side)) {
      // Undocked, the frame ends one step beyond the last button's start: tops of 7472 and 8000
      // give 8528.
      frame.SetHeight(modMainStart::ToolbarFixed ? std::max(kDockedLength, main.ScaleHeight())
                                                 : 2 * last.Top() - beforeLast.Top());
    } else if (Horizontal(side)) {
      frame.SetWidth(modMainStart::ToolbarFixed ? std::max(kDockedLength, main.ScaleWidth())
                                                : 2 * last.Left() - beforeLast.Left());
    }
    if (relayout) window->Form_Resize();
  }
  // Comes last because the border takes its size from the frame.
  PlaceBorder(*window, side);
}

}  // namespace viewer
