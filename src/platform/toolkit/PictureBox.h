#pragma once

#include <string>

#include "platform/surface/Surface.h"
#include "platform/toolkit/Control.h"
#include "platform/toolkit/Units.h"

namespace tk {

// A picture box: a container that takes mouse, key and drop events in its own scale (twips, or
// pixels with ScaleMode vbPixels), and a drawing surface that works shown or hidden.
//
// It holds two images. The picture is what was assigned (shared, never changed). The drawn image
// covers the client area in pixels: the back colour with the picture at its top-left, and whatever
// was drawn since. The box shows the drawn image. Assigning a picture, Cls and a new back colour
// start the drawn image again from the picture; resizing the box keeps the drawn image's top-left
// part and fills new room with the background (the back colour, and the picture where it
// reaches). `Set .Picture = .Image` is `SetPicture(ImagePicture())`.
//
// Memory: the two share one buffer while they hold the same pixels (a picture of the box's size,
// or a picture made from the image), until the image is drawn on; an image started again at an
// unchanged size reuses its buffer; an image that will be started again at another size gives its
// memory back at once. A box showing a page so holds one page's pixels, not two.
class PictureBox : public Control {
 public:
  PictureBox(Control* parent, std::string name);
  const char* Kind() const override { return "PictureBox"; }
  bool IsContainer() const override { return true; }

  int ScaleMode() const { return Read(s_.scaleMode); }
  // Twips or pixels; other modes are refused (false, the mode stays).
  bool SetScaleMode(int mode) {
    if (!ScaleModeSupported(mode)) return false;
    Store(s_.scaleMode, mode, Aspect::Geometry);
    return true;
  }
  // The client area in the box's scale (the border taken off).
  double ScaleWidth() const;
  double ScaleHeight() const;
  int BorderStyle() const { return Read(s_.borderStyle); }
  void SetBorderStyle(int style) { Store(s_.borderStyle, style, Aspect::Geometry); }
  bool AutoRedraw() const { return Read(s_.autoRedraw); }
  void SetAutoRedraw(bool on) { Store(s_.autoRedraw, on, Aspect::Look); }
  bool AutoSize() const { return Read(s_.autoSize); }
  void SetAutoSize(bool on);
  const PictureRef& Picture() const { return Read(s_.picture); }
  void SetPicture(PictureRef picture);
  void SetBackColor(uint32_t color) override;

  // The drawn image, made on first use; every drawing operation writes here. It is empty when the
  // client area is empty or larger than a surface may be, so callers can tell a picture that
  // cannot be made.
  // A reference is good until the next call that changes the box.
  Bitmap32& Image();
  // A picture of the drawn image as it is now (nullptr when that is empty). It shares the image's
  // pixels: drawing on the image afterwards leaves the picture as it was.
  PictureRef ImagePicture();
  // Starts the drawn image again from the picture; the drawing position goes to the top-left.
  void Cls();

  // The drawing position, in the box's scale.
  double CurrentX() const { return Read(s_.currentX); }
  void SetCurrentX(double x) {
    Touch();
    s_.currentX = x;
  }
  double CurrentY() const { return Read(s_.currentY); }
  void SetCurrentY(double y) {
    Touch();
    s_.currentY = y;
  }
  // The extent of a text in the box's font, in the box's scale.
  double TextWidth(const std::string& text) const;
  double TextHeight(const std::string& text) const;

  double UnitsPerPixelX() const override;
  double UnitsPerPixelY() const override;
  // The border's width in pixels: none, 1 flat, 2 three-dimensional.
  int BorderPixels() const;
  int ClientWidthPixels() const;
  int ClientHeightPixels() const;

  void CopyPropertiesFrom(const Control& other) override;

 protected:
  void GeometryChanged(bool sizeChanged) override;

 private:
  void FitToPicture();
  void StartImage();
  void KeepImageFitted();
  struct State {
    int scaleMode = vbTwips;
    int borderStyle = 1;
    bool autoRedraw = false;
    bool autoSize = false;
    PictureRef picture;
    double currentX = 0, currentY = 0;
  } s_;
  Bitmap32 image_;
  bool imageStale_ = true;  // to be started again from the picture at next use
};

}  // namespace tk
