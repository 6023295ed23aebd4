#pragma once

#include <array>

namespace tk {
class PictureBox;
}

// Stand-ins for composing the shown pages, which comes with its own part of the page engine. The
// layout has already given the composed picture its size; until the composer exists the picture
// shows its back colour and the window keeps its colours.
namespace viewer {

// Gives the window and the picture the border colour of the shown pages (nothing yet).
void SetAutoBackColour();
// Draws one page, or a pair, into the target at a zoom and the pages' own scales; with `setSize`
// the target is sized to the pages first (nothing yet: the target keeps its size and drawing).
void ResizeAndComposePages(bool doublePage, const std::array<tk::PictureBox*, 2>& pages, tk::PictureBox& target,
                           double zx, double zy, double f1, double f2, bool setSize);

}  // namespace viewer
