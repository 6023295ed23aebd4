/*
 * Turns stored settings text and screen measurements into the main window's starting size,
 * position, full-screen choice and strip mode, without touching a window itself.
 * StartWindowPlacement settles the size first, because the desktop check handed in as keepInside
 * needs the final width and height. The other public functions stand alone, and no state is kept
 * between calls.
 */
#include "mainwindow/shell/StartPlacement.h"

#include <algorithm>

#include "core/ConfigAccess.h"
#include "core/modMainStart.h"

namespace mainwindow {
namespace {

constexpr double kMinimumShare = 0.15;

int32_t WholeOrZero(const std::string& text) {
  return modMainStart::WholeNumberOf(text).value_or(0);
}

// The lower bound comes first, so a screen narrower than the bound still wins.
double StartWidth(const std::string& slot, double screenWidth) {
  if (slot == "0") return kDesignWidth;
  double width = WholeOrZero(slot);
  // On a screen 20000 twips wide the bound is 3000, so a stored 1000, a negative number or
  // unreadable text (counted as 0) becomes 3000.
  if (kMinimumShare * screenWidth > width) width = modMainStart::RoundHalfToEven(kMinimumShare * screenWidth);
  if (screenWidth < width) width = modMainStart::RoundHalfToEven(screenWidth);
  return width;
}

double StartHeight(const std::string& slot, int32_t screenHeight) {
  if (slot == "0") return kDesignHeight;
  double height = WholeOrZero(slot);
  if (kMinimumShare * screenHeight > height) height = modMainStart::RoundHalfToEven(kMinimumShare * screenHeight);
  if (height > screenHeight) height = screenHeight;
  return height;
}

}  // namespace

StartPlacement StartWindowPlacement(bool maximised, const std::array<std::string, 4>& slots, double screenWidth,
                                    int32_t screenHeight, const KeepInsideDesktopFn& keepInside) {
  StartPlacement placement;
  placement.width = StartWidth(slots[2], screenWidth);
  placement.height = StartHeight(slots[3], screenHeight);
  const auto left = modMainStart::WholeNumberOf(slots[0]);
  const auto top = modMainStart::WholeNumberOf(slots[1]);
  // Both must convert: one good coordinate alone is dropped, and left and top keep their default
  // 0.
  if (left && top) {
    keepInside(*left, *top, static_cast<int32_t>(placement.width), static_cast<int32_t>(placement.height),
               placement.left, placement.top);
  }
  placement.maximized = maximised;
  return placement;
}

bool StartsInFullScreen(bool fullScreenAsked, const std::string& commandLine, bool resumeLast,
                        const std::string& lastDocument, const std::function<bool(const std::string&)>& pathExists) {
  std::string path = commandLine;
  if (path.empty() && resumeLast) path = lastDocument;
  return fullScreenAsked && !path.empty() && pathExists(path);
}

MusicStripMode MusicStripModeOf(const std::string& slot62) {
  if (cfg::IsChoice(slot62, 1) || cfg::IsChoice(slot62, 2)) return MusicStripMode::AutoHide;
  if (cfg::IsChoice(slot62, 3)) return MusicStripMode::Visible;
  return MusicStripMode::None;
}

int32_t HalfFrameHeight(double height, double scaleHeight) {
  const double half = modMainStart::RoundHalfToEven((height - scaleHeight) * 0.5);
  // Equal heights give 0, raised to 1; a difference of 5 gives 2.5, which rounds to the even 2.
  return static_cast<int32_t>(std::max(1.0, half));
}

}  // namespace mainwindow
