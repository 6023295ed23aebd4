#include "platform/toolkit/PictureBox.h"

#include <algorithm>

#include "platform/gdi/Blit.h"
#include "platform/surface/TextMetrics.h"
#include "platform/toolkit/Units.h"

namespace tk {

PictureBox::PictureBox(Control* parent, std::string name) : Control(parent, std::move(name)) {}

double PictureBox::UnitsPerPixelX() const {
  return s_.scaleMode == vbPixels ? 1.0 : TwipsPerPixelX();
}
double PictureBox::UnitsPerPixelY() const {
  return s_.scaleMode == vbPixels ? 1.0 : TwipsPerPixelY();
}

int PictureBox::BorderPixels() const {
  if (Read(s_.borderStyle) == 0) return 0;
  return Appearance() == 0 ? 1 : 2;
}

int PictureBox::ClientWidthPixels() const {
  return std::max(0, TwipsToPixelsX(Width()) - 2 * BorderPixels());
}

int PictureBox::ClientHeightPixels() const {
  return std::max(0, TwipsToPixelsY(Height()) - 2 * BorderPixels());
}

double PictureBox::ScaleWidth() const {
  return ClientWidthPixels() * UnitsPerPixelX();
}

double PictureBox::ScaleHeight() const {
  return ClientHeightPixels() * UnitsPerPixelY();
}

double PictureBox::TextWidth(const std::string& text) const {
  return MeasureText(Font(), text, LayoutDpi()).width * UnitsPerPixelX();
}

double PictureBox::TextHeight(const std::string& text) const {
  return MeasureText(Font(), text, LayoutDpi()).height * UnitsPerPixelY();
}

void PictureBox::SetAutoSize(bool on) {
  if (Store(s_.autoSize, on, Aspect::Look) && on) FitToPicture();
}

void PictureBox::SetPicture(PictureRef picture) {
  Touch();
  s_.picture = std::move(picture);
  imageStale_ = true;
  if (s_.autoSize) FitToPicture();
  Changed(Aspect::Look);
}

void PictureBox::SetBackColor(uint32_t color) {
  if (color == BackColor()) return;
  Control::SetBackColor(color);
  imageStale_ = true;
}

// The outer size in twips becomes the picture's pixels (plus the border) times twips per pixel.
void PictureBox::FitToPicture() {
  if (!s_.picture || s_.picture->Empty()) return;
  SetWidth((s_.picture->Width() + 2 * BorderPixels()) * TwipsPerPixelX());
  SetHeight((s_.picture->Height() + 2 * BorderPixels()) * TwipsPerPixelY());
}

Bitmap32& PictureBox::Image() {
  Touch();
  if (imageStale_)
    StartImage();
  else
    KeepImageFitted();
  return image_;
}

PictureRef PictureBox::ImagePicture() {
  return MakePicture(Image());
}

void PictureBox::Cls() {
  Touch();
  imageStale_ = true;
  s_.currentX = s_.currentY = 0;
  Changed(Aspect::Look);
}

// A picture that covers the client area exactly is the drawn image: the two share its pixels until
// the image is drawn on. Otherwise the image's buffer is reused when its size is unchanged.
void PictureBox::StartImage() {
  imageStale_ = false;
  const int width = ClientWidthPixels(), height = ClientHeightPixels();
  const PictureRef& picture = s_.picture;
  if (picture && picture->Width() == width && picture->Height() == height) {
    image_ = *picture;
    return;
  }
  if (!image_.Allocate(width, height, PixelOfColor(BackColor()))) return;
  if (picture) gdi::BitBlt(image_, 0, 0, picture->Width(), picture->Height(), *picture, 0, 0);
}

// A new client size keeps the top-left of what was drawn; new room shows the background: the back
// colour, and the picture where it reaches.
void PictureBox::KeepImageFitted() {
  if (image_.Width() == ClientWidthPixels() && image_.Height() == ClientHeightPixels()) return;
  Bitmap32 drawn = std::move(image_);
  StartImage();
  gdi::BitBlt(image_, 0, 0, drawn.Width(), drawn.Height(), drawn, 0, 0);
}

void PictureBox::GeometryChanged(bool sizeChanged) {
  if (sizeChanged && !imageStale_) KeepImageFitted();
  // An image that will be started again is of no use at another size: its memory goes back now.
  if (sizeChanged && imageStale_ && (image_.Width() != ClientWidthPixels() || image_.Height() != ClientHeightPixels()))
    image_.Release();
  Control::GeometryChanged(sizeChanged);
}

void PictureBox::CopyPropertiesFrom(const Control& other) {
  Control::CopyPropertiesFrom(other);
  s_ = static_cast<const PictureBox&>(other).s_;
  imageStale_ = true;
}

}  // namespace tk
