#pragma once

#include <array>
#include <optional>

// The scroll bars after a view change, as arithmetic: their ranges, how far the picture moves per
// unit, where each bar starts and where a picture that fits is centred. Lengths are twips; pairs
// of a direction are (vertical, horizontal).
namespace viewer {

// The longest a bar's range gets.
inline constexpr int kMaxScrollUnits = 30000;

// The bars' maxima for a picture: one unit is a hundredth of the longer screen side in both
// directions, at most 30000 units and at least 1.
struct ScrollMaxima {
  int vertical = 1, horizontal = 1;
};
ScrollMaxima ScrollMaximaOf(double screenWidth, double screenHeight, double pictureWidth, double pictureHeight);

// Where a bar goes after a view change, given its value once its new maximum is set: the middle
// (with the centre-after-zoom item) or the start when the picture fitted before, else the same
// fraction of the new range; nothing (the value stays) when that fraction falls outside it.
std::optional<int> ScrollValueAfterChange(int max, int oldMax, int value, double oldScale, bool centre);

// Where a bar starts for pages just shown: at the saved fraction of its range (`restore`), in its
// middle (the centre item), or at its start; `fromEnd` starts at the far end instead (pages read
// right to left).
int ShownPagesScrollValue(int max, bool restore, double savedFraction, bool centre, bool fromEnd);

struct ScrollBarsInput {
  std::array<int, 2> max{1, 1};          // the bars' maxima, just set
  std::array<int, 2> oldMax{1, 1};       // before
  std::array<int, 2> value{0, 0};        // the bars' values once the new maxima were set
  std::array<double, 2> oldScale{0, 0};  // ScrollScale before the change
  double pictureWidth = 0, pictureHeight = 0;
  double viewportWidth = 0, viewportHeight = 0;
  std::array<bool, 2> centreItem{false, false};  // menuVCentrarZoom, menuHCentrarZoom
  std::array<bool, 2> viewFlags{false, false};
  int toolbarSide = 0;  // entry 108
  bool toolbarDocked = true;
  double vscrollWidth = 0, hscrollHeight = 0;
  bool fullScreen = false;
  bool hiddenCursor = false;     // the page shows the hidden cursor
  bool leftButtonDrags = false;  // the left button's click on the first side drags the page
};

// One bar: it scrolls (enabled, at `value` when one is given, shown unless in full screen), or
// it is hidden and disabled with the picture centred at `centredAt` (Top or Left).
struct BarPlan {
  bool scrolls = false;
  std::optional<int> value;
  bool show = false;
  double centredAt = 0;
};

struct ScrollPlan {
  std::array<double, 2> scale{0, 0};  // the new ScrollScale
  BarPlan vertical, horizontal;
  bool defaultPointer = false;  // the picture fits vertically and does not hide the cursor
  bool dragCursor = false;      // the picture can be dragged with the left button
};
ScrollPlan PlanScrollBars(const ScrollBarsInput& in);

}  // namespace viewer
