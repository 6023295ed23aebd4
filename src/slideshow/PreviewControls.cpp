/*
 * Sets fonts, arrow pictures and stretched pictures on controls the caller owns. The arrows come
 * from the shared frmResources form, which also serves to measure them.
 */
#include "slideshow/PreviewControls.h"

#include "platform/gdi/Stretch.h"
#include "ui/frmResources.h"

namespace slideshow {
namespace {

constexpr int kNextIcon = 1, kPreviousIcon = 2;

}  // namespace

void SetBold(tk::Control& control, bool bold) {
  tk::FontSpec font = control.Font();
  font.Bold = bold;
  control.SetFont(font);
}

void SizeArrowButtons(tk::CommandButton& previous, tk::CommandButton& next) {
  frmResources& resources = tk::FormOf<frmResources>();
  const tk::PictureRef& arrow = resources.ToolbarIcon(kNextIcon, false).Picture();
  next.SetPicture(arrow);
  previous.SetPicture(resources.ToolbarIcon(kPreviousIcon, false).Picture());
  // The buttons copy this control's size, so it must hold the arrow before the loop reads it.
  resources.PictureTamañoControles.SetPicture(arrow);
  for (tk::CommandButton* button : {&next, &previous}) {
    button->SetWidth(resources.PictureTamañoControles.Width());
    button->SetHeight(resources.PictureTamañoControles.Height());
  }
}

void DrawStretched(tk::PictureBox& box, const tk::PictureRef& picture) {
  // Emptied first, so a null picture leaves a blank box, not the previous picture.
  box.SetPicture(nullptr);
  box.Cls();
  tk::Bitmap32& image = box.Image();
  if (picture && !image.Empty())
    gdi::StretchBltRetrying(image, 0, 0, image.Width(), image.Height(), *picture, 0, 0, picture->Width(),
                            picture->Height(), gdi::HALFTONE);
}

}  // namespace slideshow
