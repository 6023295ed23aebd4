/*
 * Works out the toolbar's geometry from the stored side and the size of the first icon, and writes
 * it into the controls handed over in ToolbarParts. The buttons are placed first, because the
 * length of a floating frame is read back from the positions of the last two. The frame follows,
 * then the window's own layout, and then the border, which takes its size from the frame. Nothing
 * is remembered between calls: side and button size are worked out anew each time.
 */
#include "ui/ToolbarLayout.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/ConfigAccess.h"
#include "core/ConfigSlotNames.h"
#include "core/modMainStartState.h"
#include "platform/toolkit/Forms.h"
#include "ui/frmResources.h"
#include "ui/modViewerWaits.h"

namespace ui {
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
bool Horizontal(const std::string& side) {
  return cfg::IsChoice(side, kSideTop) || cfg::IsChoice(side, kSideBottom);
}

tk::CommandButton& Button(const ToolbarParts& parts, ToolbarButton which) {
  return *parts.buttons[static_cast<size_t>(which)];
}

// The first icon's size, grown by up to 1.6 so the buttons take about a 21st of the shorter
// screen side, and never smaller than the icon.
ButtonSize ToolbarButtonSize() {
  // The icon is measured through a picture box of the resource window, so its size comes in the
  // same units as the controls.
  frmResources& resources = tk::FormOf<frmResources>();
  resources.PictureTamañoControles.SetPicture(resources.But01.Picture());
  const double baseWidth = resources.PictureTamañoControles.Width();
  const double baseHeight = resources.PictureTamañoControles.Height();
  double scale = 1;
  if (cfg::Flag(cfg::kBigButtonsSlot) && baseHeight > 0) {
    const double shorter = std::min(ScreenWidthTwips(), static_cast<double>(ScreenHeightTwips()));
    // With a shorter side of 11520 twips and a 390 twip icon: 10714 / 21 / 390 is about 1.31, so
    // the button becomes 510 twips high. The clamp keeps small screens at the icon's size.
    scale = std::clamp(std::nearbyint(0.93 * shorter) / 21 / baseHeight, 1.0, 1.6);
  }
  return {std::nearbyint(baseWidth * scale), std::nearbyint(baseHeight * scale)};
}

// The buttons one after another from `first`, a wider step before each new group (the 4th, 8th
// and 14th button); on a horizontal bar previous page comes before next page.
void PlaceButtons(const ToolbarParts& parts, bool vertical, double first, double across, double step,
                  double groupStep) {
  double at = first;
  for (int i = 0; i < kToolbarButtons; ++i) {
    int index = i;
    // Swaps the first two places only; the steps go by place, so the groups stay where they are.
    if (!vertical && i < 2) index = 1 - i;
    tk::CommandButton& button = Button(parts, static_cast<ToolbarButton>(index));
    // The wider step comes before the 4th, 8th and 14th place, counted from 0 here.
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

// Moves the border so that its outer edges fall outside the frame and the edge towards the page
// stays visible. On the left side it runs from -15 to the frame's width, on the right side from 0
// to 15 past it. An unknown side keeps the position and only gets the size.
void PlaceBorder(const ToolbarParts& parts, const std::string& side) {
  tk::Shape& border = parts.border;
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
  const tk::Control& frame = parts.frame;
  border.SetWidth(frame.Width() + kBorderOverlap);
  border.SetHeight(frame.Height() + kBorderOverlap);
}

}  // namespace

void ScaleToolbarButtons(const ToolbarParts& parts) {
  const ButtonSize size = ToolbarButtonSize();
  for (tk::CommandButton* button : parts.buttons) {
    button->SetWidth(size.width);
    button->SetHeight(size.height);
  }
  LayoutToolbar(parts);
  parts.layOutWindow();
}

void LayoutToolbar(const ToolbarParts& parts) {
  const ButtonSize size = ToolbarButtonSize();
  const double bw = size.width, bh = size.height;
  tk::Control& frame = parts.frame;
  const bool wasVisible = frame.Visible();
  // Hidden while the buttons move, so that the steps in between do not show; the earlier state is
  // put back at the end.
  frame.SetVisible(false);
  const std::string& side = Side();
  if (Vertical(side)) {
    PlaceButtons(parts, true, bh * 0.1, std::nearbyint(bw * 0.15), std::nearbyint(bh * 1.1), std::nearbyint(bh * 1.4));
    frame.SetTop(0);
    // 1.3 button widths: the button and 0.15 of its width free on either side.
    frame.SetWidth(bw * 1.3 + (cfg::IsChoice(side, kSideRight) ? parts.verticalBar.Width() : 0));
    if (cfg::IsChoice(side, kSideLeft)) {
      frame.SetLeft(0);
    } else {
      // A right toolbar ends where the list panel begins, or at the window's edge without one.
      const double end = parts.shownListPanel != nullptr ? parts.shownListPanel->Left() : parts.window.ScaleWidth();
      frame.SetLeft(end - frame.Width());
    }
  } else {
    // Any side other than left or right is laid out as a horizontal bar.
    PlaceButtons(parts, false, bh * 0.1, std::nearbyint(bh * 0.15), std::nearbyint(bw * 1.15),
                 std::nearbyint(bw * 1.8));
    frame.SetLeft(0);
    frame.SetTop(0);
    frame.SetHeight(bh * 1.3 + (cfg::IsChoice(side, kSideBottom) ? parts.horizontalBar.Height() : 0));
  }
  ResizeToolbarFrame(parts, true, true);
  PlaceBorder(parts, side);
  frame.SetVisible(wasVisible);
}

void ResizeToolbarFrame(const ToolbarParts& parts, bool resize, bool relayout) {
  const std::string& side = Side();
  if (resize) {
    tk::Control& frame = parts.frame;
    const tk::Form& main = parts.window;
    // The last two in ToolbarButton's order, which are also the last two places on the bar, with a
    // plain step between them.
    const tk::CommandButton& last = Button(parts, ToolbarButton::CmdReduceMargin);
    const tk::CommandButton& beforeLast = Button(parts, ToolbarButton::cmdGirarHorario);
    if (Vertical(side)) {
      // A floating frame ends one step after the start of the last button: last + (last -
      // beforeLast). The buttons must therefore have been placed already.
      frame.SetHeight(modMainStart::ToolbarFixed ? std::max(kDockedLength, main.ScaleHeight())
                                                 : 2 * last.Top() - beforeLast.Top());
    } else if (Horizontal(side)) {
      frame.SetWidth(modMainStart::ToolbarFixed ? std::max(kDockedLength, main.ScaleWidth())
                                                : 2 * last.Left() - beforeLast.Left());
    }
    if (relayout) parts.layOutWindow();
  }
  PlaceBorder(parts, side);
}

}  // namespace ui
