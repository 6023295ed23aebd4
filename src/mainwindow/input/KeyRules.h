#pragma once

#include <cstdint>
#include <string_view>

// The plain rules of the main window's keys and of the menu bar in full screen: which stored
// shortcut a key press matches, how Up and Down count presses at a scroll limit, how far an arrow
// key scrolls, and what the pointer over the toolbar does to the menu bar.
namespace mainwindow {

// One press of Up or Down where the page does not scroll that way, or at the scroll limit:
// whether the page turns, and the count of presses at the limit afterwards.
struct EdgePress {
  bool turn;
  int16_t presses;
};
// `pageScrolls`: the page is taller (or wider) than the view that way. The settings are the
// turn-at-the-limit switch, the presses it takes (a number's text), and the turn-at-once switch
// for a page that does not scroll.
EdgePress PressAtScrollLimit(bool pageScrolls, bool turnAtLimit, std::string_view pressesToTurn,
                             bool turnWhenNotScrollable, int16_t presses);

// An arrow key's scroll: a twentieth of the screen (in scroll units, rounded half to even) and one
// unit more, stopping at the bar's end.
int ArrowKeyScrollValue(int value, int min, int max, double screenTwips, double twipsPerUnit, bool towardsMin);

// The pointer over the toolbar in full screen: the menu bar shows near the top and hides lower down.
enum class MenuBarHover { Nothing, Show, Hide };
struct ToolbarHover {
  std::string_view toolbarSide;  // "0" left, "1" right, "2" top, "3" bottom
  double x, y;                   // the pointer in the toolbar's twips
  double marginButtonLeft, marginButtonWidth;
  int32_t menuBarHeight;
  double screenHeightTwips;
  bool menuBarShown;
};
MenuBarHover MenuBarHoverAction(const ToolbarHover& hover);

}  // namespace mainwindow
