#pragma once

#include "platform/toolkit/Toolkit.h"

namespace surftest {

// A window that shows what surfaces do: text drawn into a picture box, a picture stretched in
// both modes, a page scrolled inside a viewport (clipped at negative offsets), overlapping boxes
// in design order, and a stretched image control.
class frmSurfacesDemo : public tk::Form {
 public:
  frmSurfacesDemo();
  // Draws the pictures (the boxes must have their sizes).
  void Draw();

  tk::PictureBox pctText{this, "pctText"};
  tk::PictureBox pctHalftone{this, "pctHalftone"};
  tk::PictureBox pctColorOnColor{this, "pctColorOnColor"};
  tk::PictureBox pctViewport{this, "pctViewport"};
  tk::PictureBox ImageVisible{&pctViewport, "ImageVisible"};
  tk::PictureBox pctUnder{this, "pctUnder"};
  tk::PictureBox pctOver{this, "pctOver"};
  tk::Image imgStretched{this, "imgStretched"};
};

// A picture of rings and a grid, fine enough that the two stretch modes look different.
tk::Bitmap32 DemoPicture(int width, int height);

}  // namespace surftest
