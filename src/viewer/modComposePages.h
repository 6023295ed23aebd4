#pragma once

#include <array>
#include <cstdint>

#include "viewer/ViewSettings.h"

namespace tk {
class PictureBox;
}

// Composing pages: one page stretched over a target, or a pair in reading order, side by side or
// stacked, with the gap and the spine shadow; the border colour behind them; and a picture of one
// or two pages at their own size for printing, videos and the wallpaper. Pages are picture boxes
// of pixel scale, page 1 the lower page number. The pair's options (reading order, stacking, gap,
// shadow, the margin crop's extent) come from the view settings given.
namespace viewer {

class PageWindow;

// The mean colour of the picture's border ring as 0x00RRGGBB, or 0 (black) when none can be taken
// (a picture too small, the filter library missing).
uint32_t GetAverageBackColour(tk::PictureBox& picture);

// With the automatic background on and something open: the window, the viewport, the page and the
// magnifier take the border colour of the shown page(s).
void SetAutoBackColour(PageWindow& main, const ViewSettings& settings);

// ComposePages, with the pages first enlarged by the high-quality resize when entry 102 asks for
// it and a page would be enlarged.
void ResizeAndComposePages(bool doublePage, const std::array<tk::PictureBox*, 2>& pages, tk::PictureBox& target,
                           double zx, double zy, double f1, double f2, bool setSize, const ViewSettings& settings);

// Draws page 1 over the whole target, or (doublePage) both pages at the zoom (zx, zy) times their
// own factors f1, f2. With setSize the target is first sized to the pair; otherwise it keeps its
// size and the gap is taken from it. A target beyond 16,383 pixels a side or 2^26 in all gets
// nothing drawn.
void ComposePages(bool doublePage, const std::array<tk::PictureBox*, 2>& pages, tk::PictureBox& target, double zx,
                  double zy, double f1, double f2, bool setSize, const ViewSettings& settings);

// Where a part lies in a whole composed picture, in pixels: the whole's size and the part's
// top-left within it.
struct ComposeRegion {
  int wholeWidth = 0, wholeHeight = 0;
  int left = 0, top = 0;
};

// The part at the region's left and top of what ResizeAndComposePages(doublePage, pages, whole, zx,
// zy, f1, f2, false) draws on a whole target of the region's size, drawn into `target` at its own
// size over its back colour: the same pixels, made without the whole. Only the target is bounded
// by the cap, so the whole may be larger than any surface.
void ComposePagesRegion(bool doublePage, const std::array<tk::PictureBox*, 2>& pages, tk::PictureBox& target, double zx,
                        double zy, double f1, double f2, const ComposeRegion& region, const ViewSettings& settings);

// The target's picture becomes page 1's, or a pair at its own size (entry 300: the smaller page
// enlarged to the larger), arranged by the settings' turn-all instead of the view's turn.
void ComposePageImage(bool doublePage, const std::array<tk::PictureBox*, 2>& pages, tk::PictureBox& target,
                      const ViewSettings& settings);

}  // namespace viewer
