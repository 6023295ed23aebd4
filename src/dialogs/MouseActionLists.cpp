/*
 * Translates between action codes and positions in the two lists. One table in full-list order
 * serves both; the short list is computed from it by stepping over two positions.
 */
#include "dialogs/MouseActionLists.h"

namespace dialogs {

// The order is the list order, and kMoveImagePosition and kMagnifierOnClickPosition must keep
// pointing at codes 3 and 19.
const std::array<MouseAction, kFullActionCount> kMouseActions = {{
    {1, "FRMMOUSECONFIG_OPTION1"},
    {2, "FRMMOUSECONFIG_OPTION2"},
    {3, "FRMMOUSECONFIG_OPTION3"},
    {4, "FRMMOUSECONFIG_OPTION4"},
    {20, "FRM1_MENUSALTOLINEAINVERSO"},
    {5, "FRMMOUSECONFIG_OPTION5"},
    {14, "FRM1_MENU_FULLSCREEN"},
    {9, "FRMMOUSECONFIG_OPTION9"},
    {6, "FRMMOUSECONFIG_OPTION6"},
    {7, "FRMMOUSECONFIG_OPTION7"},
    {11, "FRM1_MENU_LUPAACTIVATE"},
    {19, "ZOOM_ON_CLICK"},
    {18, "FRM1_MENU_DOUBLEPAGE"},
    {10, "FRM1_MENU_DOUBLEPAGEPAIRS"},
    {12, "FRM1_MENUNEXTCBFILE2"},
    {13, "FRM1_MENUPREVCBFILE2"},
    {17, "FRM1_MENU_SEARCH"},
    {15, "FRM1_MENU_ROTATECLOCKWISE"},
    {16, "FRM1_MENU_ROTATECOUNTERCLOCKWISE"},
    {8, "FRMMOUSECONFIG_OPTION8"},
}};

int ActionToListPosition(bool shortList, int code) {
  for (int full = 0; full < kFullActionCount; ++full) {
    if (kMouseActions[full].code != code) continue;
    if (!shortList) return full;
    if (full == kMoveImagePosition || full == kMagnifierOnClickPosition) return -1;
    // Each omitted entry before this one moves it up by one: code 12 stands at 14 in the full list
    // and at 12 in the short one.
    return full - (full > kMoveImagePosition ? 1 : 0) - (full > kMagnifierOnClickPosition ? 1 : 0);
  }
  return -1;
}

int16_t ListPositionToAction(bool shortList, int position) {
  if (position < 0 || position >= (shortList ? kShortActionCount : kFullActionCount)) return 0;
  int full = position;
  // The second limit is one lower because a short position already lacks the first omitted entry:
  // 9 becomes 10, while 10 becomes 12.
  if (shortList) full += (position >= kMoveImagePosition ? 1 : 0) + (position >= kMagnifierOnClickPosition - 1 ? 1 : 0);
  return kMouseActions[full].code;
}

bool MoveImageForBothSides(int position, int member, bool separated) {
  return position == kMoveImagePosition && (member == 0 || separated);
}

}  // namespace dialogs
