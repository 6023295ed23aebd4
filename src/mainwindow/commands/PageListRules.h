#pragma once

#include <string>

// The page-list panel's arithmetic: where a drag moves the pressed page or pair, and how wide
// the panel becomes while its strip is dragged. Rows count from 0; lengths are twips.
namespace mainwindow {

// The row a dragged single page goes to: the row under the pointer, or `first` when that is no row.
int PageDragTarget(int first, int target, int count);

// The first row a dragged pair goes to: it moves by whole pairs, (target - first) / 2 rounded half
// to even, once the pointer has left the pair's rows and the row above them; `first` when it stays,
// so also when the pair would not fit whole among the `count` rows.
int PairDragTarget(int first, int target, int count);

// Whether a release in double page shows page `current` of `count` again, so that it stands with
// its partner: when the pair holding it (by cfg::kPairingSlot's parity) exists; with cfg::kPairingSlot "1" page 1
// stands alone.
bool ReleaseShowsPair(int current, int count, const std::string& slot81);

// The strip moved by `delta` (negative: the panel widens). Nothing happens at half the client
// width going wider; below `leastWidth` the panel closes instead of narrowing.
struct PanelResize {
  enum Kind { Nothing, Close, Resize } kind = Nothing;
  double width = 0;
};
PanelResize ResizePanel(double width, double delta, double clientWidth, double leastWidth);

// The list's width in a panel of `panelWidth` when it stands `listLeft` from the panel's edge (a
// right margin of half that); 1 twip in a panel too narrow for the margins.
double PanelListWidth(double panelWidth, double listLeft);

}  // namespace mainwindow
