#pragma once

#include <cstdint>

#include "viewer/ViewSettings.h"
#include "viewer/modComposePages.h"

namespace tk {
class PictureBox;
}

// The page engine's layout on the main window: a view command (ViewCommand: zoom out, fit width,
// zoom in, 100 %, relayout, fit height, fit page, line-jump fit) sizes the composed picture
// ImageVisible, tells the window what it did (which keeps the view-mode items and buttons in step),
// sets the scroll bars up (not for a relayout) and has the pages composed at the new zoom, as the
// view settings say. The calls without a window work on the attached one and ask it for its
// settings; nothing happens without one.
namespace viewer {

class PageWindow;

// On return ImageVisible is hidden and the resource window's ImageMousePointerAux stands in its
// place; ZoomBusy stays set, and the caller clears it on every way out, shows ImageVisible, hides
// the placeholder and repaints. While ZoomBusy is set a call only brings PageScaleFactors up to
// date.
void ApplyViewMode(int32_t command);
void ApplyViewMode(PageWindow& main, const ViewSettings& settings, int32_t command);

// The automatic back colour, then the shown pages composed into ImageVisible at ZoomFactor.
void RecomposeVisibleImage();
// The shown page(s) composed into a target that keeps its size, at a zoom.
void ComposeVisibleImage(tk::PictureBox& target, double zx, double zy, const ViewSettings& settings);
// The part of that composition on a whole target of the region's size that starts at the region's
// left and top, drawn into a target of the part's size.
void ComposeVisibleRegion(tk::PictureBox& target, double zx, double zy, const ComposeRegion& region,
                          const ViewSettings& settings);

}  // namespace viewer
