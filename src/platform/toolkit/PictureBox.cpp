#include "platform/toolkit/PictureBox.h"

#include <algorithm>

#include "platform/toolkit/Units.h"

namespace tk {

PictureBox::PictureBox(Control* parent, std::string name) : Control(parent, std::move(name)) {}

double PictureBox::UnitsPerPixelX() const {
  return s_.scaleMode == vbPixels ? 1.0 : TwipsPerPixelX();
}
double PictureBox::UnitsPerPixelY() const {
  return s_.scaleMode == vbPixels ? 1.0 : TwipsPerPixelY();
}

double PictureBox::ScaleWidth() const {
  int pixels = std::max(0, TwipsToPixelsX(Width()) - 2 * BorderPixels());
  return pixels * UnitsPerPixelX();
}

double PictureBox::ScaleHeight() const {
  int pixels = std::max(0, TwipsToPixelsY(Height()) - 2 * BorderPixels());
  return pixels * UnitsPerPixelY();
}

void PictureBox::SetAutoSize(bool on) {
  if (Store(s_.autoSize, on, Aspect::Look) && on) FitToPicture();
}

void PictureBox::SetPicture(PictureRef picture) {
  if (Store(s_.picture, std::move(picture), Aspect::Look) && s_.autoSize) FitToPicture();
}

// The outer size in twips becomes the picture's pixels (plus the border) times twips per pixel.
void PictureBox::FitToPicture() {
  if (!s_.picture || s_.picture->Empty()) return;
  SetWidth((s_.picture->width + 2 * BorderPixels()) * TwipsPerPixelX());
  SetHeight((s_.picture->height + 2 * BorderPixels()) * TwipsPerPixelY());
}

void PictureBox::CopyPropertiesFrom(const Control& other) {
  Control::CopyPropertiesFrom(other);
  s_ = static_cast<const PictureBox&>(other).s_;
}

}  // namespace tk
