/*
 * Gives the graphic controls their construction, copying and picture sizing. Each constructor
 * takes the control out of the tab order, and both Image setters store first, so FitToPicture
 * reads the new values.
 */
#include "platform/toolkit/Graphics.h"

#include "platform/toolkit/Units.h"

namespace tk {

Image::Image(Control* parent, std::string name) : Control(parent, std::move(name)) {
  SetTabStop(false);
}

void Image::SetPicture(PictureRef picture) {
  if (Store(s_.picture, std::move(picture), Aspect::Look) && !s_.stretch) FitToPicture();
}

void Image::SetStretch(bool on) {
  if (Store(s_.stretch, on, Aspect::Look) && !on) FitToPicture();
}

// Without Stretch an image control takes its picture's size.
void Image::FitToPicture() {
  // A missing or empty picture leaves the size as it was. Otherwise pixels become twips: at 15
  // twips per pixel, a 32-pixel-wide picture gives a width of 480.
  if (!s_.picture || s_.picture->Empty()) return;
  SetWidth(s_.picture->Width() * TwipsPerPixelX());
  SetHeight(s_.picture->Height() * TwipsPerPixelY());
}

void Image::CopyPropertiesFrom(const Control& other) {
  Control::CopyPropertiesFrom(other);
  // The cast is unchecked, so other must be an Image.
  s_ = static_cast<const Image&>(other).s_;
}

Shape::Shape(Control* parent, std::string name) : Control(parent, std::move(name)) {
  SetTabStop(false);
}

void Shape::CopyPropertiesFrom(const Control& other) {
  Control::CopyPropertiesFrom(other);
  s_ = static_cast<const Shape&>(other).s_;
}

Line::Line(Control* parent, std::string name) : Control(parent, std::move(name)) {
  SetTabStop(false);
}

void Line::CopyPropertiesFrom(const Control& other) {
  Control::CopyPropertiesFrom(other);
  s_ = static_cast<const Line&>(other).s_;
}

}  // namespace tk
