/*
 * Lays out a form of picture boxes and fills them with generated pictures and text. The
 * constructor sets positions, colours and scale modes; Draw then paints into the boxes' images and
 * takes the stretch targets from their sizes, so the layout has to come first. The stretched
 * boxes, the scrolled page and the image control get their pixels from DemoPicture.
 */
#include "SurfacesDemo.h"

#include <cmath>

#include "platform/gdi/Blit.h"
#include "platform/gdi/Stretch.h"
#include "platform/gdi/Text.h"

namespace surftest {
namespace {

// Places a control at pixel positions (the form measures in twips).
void Place(tk::Control& control, int left, int top, int width, int height) {
  // A twip is 1/1440 inch, so 15 make one pixel at 96 dpi.
  control.SetLeft(left * 15.0);
  control.SetTop(top * 15.0);
  control.SetWidth(width * 15.0);
  control.SetHeight(height * 15.0);
}

}  // namespace

tk::Bitmap32 DemoPicture(int width, int height) {
  tk::Bitmap32 picture;
  picture.Allocate(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      double r = std::hypot(x - width / 2.0, y - height / 2.0);
      // Rings are six pixels wide: r = 5 gives 0, blue, and r = 7 gives 1, white.
      uint32_t ring = static_cast<int>(r / 6) % 2 ? 0xFFFFFF : 0x203080;
      picture.Row(y)[x] = (x % 16 == 0 || y % 16 == 0) ? 0xE04040 : ring;
    }
  }
  return picture;
}

frmSurfacesDemo::frmSurfacesDemo() : Form("frmSurfacesDemo") {
  SetCaption("Surfaces demo - text, stretching, clipping");
  SetWidth(600 * 15.0);
  SetHeight(330 * 15.0);
  SetScaleMode(tk::vbTwips);
  for (tk::PictureBox* box : {&pctText, &pctHalftone, &pctColorOnColor, &pctViewport, &pctUnder, &pctOver}) {
    box->SetScaleMode(tk::vbPixels);
    box->SetAutoRedraw(true);
  }
  Place(pctText, 10, 10, 280, 90);
  pctText.SetBackColor(tk::RGB(255, 255, 255));
  Place(pctHalftone, 10, 110, 140, 100);
  Place(pctColorOnColor, 155, 110, 140, 100);
  Place(pctViewport, 310, 10, 140, 120);
  pctViewport.SetBorderStyle(0);
  pctViewport.SetBackColor(tk::RGB(40, 40, 40));
  ImageVisible.SetBorderStyle(0);
  // Shifted so, the page still covers the 140 x 120 viewport, reaching 180 across and 160 down.
  Place(ImageVisible, -60, -40, 240, 200);  // the page scrolled: its top-left is out of sight
  Place(pctUnder, 310, 150, 90, 60);
  pctUnder.SetBackColor(tk::RGB(0, 160, 0));
  // Overlaps pctUnder, which ends at (400, 210), by 50 x 30 pixels.
  Place(pctOver, 350, 180, 90, 60);
  pctOver.SetBackColor(tk::RGB(0, 0, 200));
  Place(imgStretched, 470, 10, 110, 200);
  imgStretched.SetStretch(true);
}

void frmSurfacesDemo::Draw() {
  tk::Bitmap32 picture = DemoPicture(480, 400);
  for (auto [box, mode] : {std::pair{&pctHalftone, int(gdi::HALFTONE)}, {&pctColorOnColor, int(gdi::COLORONCOLOR)}}) {
    tk::Bitmap32& image = box->Image();
    gdi::StretchBlt(image, 0, 0, image.Width(), image.Height(), picture, 0, 0, picture.Width(), picture.Height(), mode);
    box->SetPicture(box->ImagePicture());
  }
  tk::Bitmap32& text = pctText.Image();
  tk::FontSpec font;
  font.Name = "Arial";
  font.Size = 14;
  gdi::TextOut(text, 8, 6, "TextOut in Arial 14", font, 0x000000);
  font.Name = "Courier New";
  font.Size = 10;
  font.Bold = true;
  gdi::TextOut(text, 8, 40, "Courier New 10 bold, red", font, 0xC00000);
  gdi::FillRect(text, 8, 70, 120, 8, 0x3060C0);
  ImageVisible.SetPicture(tk::MakePicture(DemoPicture(240, 200)));
  // Smaller than the 110 x 200 control, so it is enlarged unevenly: about 1.83 times across, twice
  // down.
  imgStretched.SetPicture(tk::MakePicture(DemoPicture(60, 100)));
}

}  // namespace surftest
