#pragma once

#include "platform/toolkit/Toolkit.h"

// What the thumbnails window and the presentation player do alike with their controls.
namespace slideshow {

void SetBold(tk::Control& control, bool bold = true);
// The arrow pictures on the screen buttons, both sized to the next arrow's picture.
void SizeArrowButtons(tk::CommandButton& previous, tk::CommandButton& next);
// The picture stretched over the box's whole client area, on the box's background.
void DrawStretched(tk::PictureBox& box, const tk::PictureRef& picture);

}  // namespace slideshow
