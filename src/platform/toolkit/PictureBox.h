#pragma once

#include <string>

#include "platform/toolkit/Bitmap.h"
#include "platform/toolkit/Control.h"

namespace tk {

// A picture box: a container that takes mouse, key and drop events in its own scale (twips, or
// pixels with ScaleMode vbPixels). Its drawing surface is added on top of this class.
class PictureBox : public Control {
 public:
  PictureBox(Control* parent, std::string name);
  const char* Kind() const override { return "PictureBox"; }
  bool IsContainer() const override { return true; }

  int ScaleMode() const { return Read(s_.scaleMode); }
  void SetScaleMode(int mode) { Store(s_.scaleMode, mode, Aspect::Geometry); }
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

  double UnitsPerPixelX() const override;
  double UnitsPerPixelY() const override;
  int BorderPixels() const { return s_.borderStyle != 0 ? 2 : 0; }

  void CopyPropertiesFrom(const Control& other) override;

 private:
  void FitToPicture();
  struct State {
    int scaleMode = 1;  // twips
    int borderStyle = 1;
    bool autoRedraw = false;
    bool autoSize = false;
    PictureRef picture;
  } s_;
};

}  // namespace tk
