/*
 * Holds the number work behind dragging in the page-list panel: drop rows, pairing after a
 * release, and widths. It keeps no state, and a drop that cannot be carried out gives back the
 * starting row.
 */
#include "mainwindow/commands/PageListRules.h"

#include <algorithm>

#include "core/ConfigAccess.h"
#include "core/modMainStart.h"

namespace mainwindow {

int PageDragTarget(int first, int target, int count) {
  return target >= 0 && target < count ? target : first;
}

int PairDragTarget(int first, int target, int count) {
  if (target >= first - 1 && target <= first + 1) return first;
  // From row 4, a drop on 7 is 1.5 pairs, rounded to 2, giving 8; a drop on 9 is 2.5, also rounded
  // to 2.
  const int steps = static_cast<int>(modMainStart::RoundHalfToEven((target - first) / 2.0));
  const int moved = first + 2 * steps;
  return moved >= 0 && moved < count - 1 ? moved : first;
}

bool ReleaseShowsPair(int current, int count, const std::string& slot81) {
  const bool plain = cfg::IsChoice(slot81, 0);
  const bool secondOfPair =
      current > 1 && ((plain && current % 2 == 0) || (cfg::IsChoice(slot81, 1) && current % 2 == 1));
  const int first = secondOfPair ? current - 1 : current;
  // With choice 1 the pairs are 2-3 and 4-5, so page 5 has first page 4 and needs a count of at
  // least 5.
  return first < count && (plain || first != 1);
}

PanelResize ResizePanel(double width, double delta, double clientWidth, double leastWidth) {
  const double most = clientWidth / 2;
  if (width == most && delta < 0) return {};
  const double wanted = width - delta;
  if (wanted < leastWidth) return {PanelResize::Close, 0};
  // Capping at half also narrows a panel that was wider than that, whichever way the strip moved.
  return {PanelResize::Resize, std::min(wanted, most)};
}

double PanelListWidth(double panelWidth, double listLeft) {
  return std::max(1.0, panelWidth - 1.5 * listLeft);
}

}  // namespace mainwindow
