#pragma once

#include <string_view>

// The line jumps' arithmetic: how many scroll units one jump moves, and where a jump takes the
// vertical bar.
namespace mainwindow {

struct LineJumpInput {
  std::string_view size;     // entry 248: 100 + the jump in per cent
  std::string_view partOf;   // entry 249: "0" a part of the window's height, else of the picture's
  double pictureHeight = 0;  // twips
  double windowHeight = 0;   // the main window's outer height, twips
  double twipsPerUnit = 0;   // the vertical scroll scale, above 0
  bool fullScreen = false;
};

// The jump in scroll units, to the nearest (halves to even) and at least 1, so that forward jumps
// always reach the bottom. A size below 101 counts as 101; one that is no number as 150.
int LineJumpUnits(const LineJumpInput& in);

// The bar's value after a jump down from `value`: the bottom when less than a quarter of a jump
// would be left below, else one jump further.
int JumpDownValue(int value, int jump, int max);

// The bar's value after a jump up: one jump higher, stopping at the top.
int JumpUpValue(int value, int jump);

}  // namespace mainwindow
