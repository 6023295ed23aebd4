#include "mainwindow/input/KeyRules.h"

#include "core/modMainStart.h"

namespace mainwindow {

EdgePress PressAtScrollLimit(bool pageScrolls, bool turnAtLimit, std::string_view pressesToTurn,
                             bool turnWhenNotScrollable, int16_t presses) {
  if (turnWhenNotScrollable && !pageScrolls) return {true, 0};
  if (!turnAtLimit) return {false, presses};
  // The N-th press at the limit turns: N - 1 presses have been counted before it.
  const int needed = modMainStart::Integer16Of(pressesToTurn).value_or(1);
  if (presses >= needed - 1) return {true, 0};
  return {false, static_cast<int16_t>(presses + 1)};
}

int ArrowKeyScrollValue(int value, int min, int max, double screenTwips, double twipsPerUnit, bool towardsMin) {
  const double step = modMainStart::RoundHalfToEven(screenTwips / 20 / twipsPerUnit);
  if (towardsMin) return value > min + step + 1 ? static_cast<int>(value - step - 1) : min;
  return value < max - step - 1 ? static_cast<int>(value + step + 1) : max;
}

MenuBarHover MenuBarHoverAction(const ToolbarHover& hover) {
  if (hover.toolbarSide == "3") return MenuBarHover::Nothing;
  // Left of the margin button's right edge (plus one button) a top toolbar leaves only the very
  // first twip to the menu bar, so its buttons stay reachable.
  const bool besideTopButtons =
      hover.toolbarSide == "2" && hover.x < hover.marginButtonLeft + 2 * hover.marginButtonWidth;
  const double threshold = besideTopButtons ? 1 : hover.menuBarHeight;
  if (hover.y <= threshold) return hover.menuBarShown ? MenuBarHover::Nothing : MenuBarHover::Show;
  if (hover.y >= hover.screenHeightTwips / 100 && hover.menuBarShown) return MenuBarHover::Hide;
  return MenuBarHover::Nothing;
}

}  // namespace mainwindow
