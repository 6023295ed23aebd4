/*
 * Sizes the manager from the preview outwards: the preview takes the spare height, its width
 * follows, and the unchanged remainder limits both.
 */
#include "manager/ManagerGeometry.h"

#include <algorithm>

#include "core/modMainStart.h"

namespace manager {

ManagerSize ManagerWindowSize(double mainWidth, double mainHeight, double screenWidth, double screenHeight,
                              double previewWidth, double previewHeight) {
  using modMainStart::RoundHalfToEven;
  ManagerSize size{false, 0, 0, previewWidth, previewHeight};
  const double w = RoundHalfToEven(std::min(0.8 * mainWidth, screenWidth));
  const double h = RoundHalfToEven(std::min(0.85 * mainHeight, screenHeight));
  if (h <= kManagerDesignHeight || previewWidth <= 0 || previewHeight <= 0) return size;
  const double ratio = previewHeight / previewWidth;
  // For a main window 16000 x 12000 on a larger screen, h is 10200, so nh becomes 6805 and nw
  // 5545.
  double nh = RoundHalfToEven(previewHeight + (h - kManagerDesignHeight));
  double nw = RoundHalfToEven(nh / ratio);
  const double others = kManagerDesignWidth - previewWidth;
  // 5545 + 7725 exceeds w = 12800, so the width now decides: nw 5075, nh 6228.
  if (RoundHalfToEven(nw + others) > w) {
    nw = RoundHalfToEven(w - others);
    nh = RoundHalfToEven(nw * ratio);
  }
  if (nw <= previewWidth || nh <= previewHeight) return size;
  return {true, nw - previewWidth, nh - previewHeight, nw, nh};
}

}  // namespace manager
