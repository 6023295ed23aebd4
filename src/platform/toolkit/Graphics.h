/*
 * Declares controls that show pictures, shapes and lines without a window handle, a font or the
 * keyboard focus. Each keeps its own properties in a private State struct, read through Read and
 * written through Store. The Aspect passed to Store tells a change of look from a change of
 * geometry. CopyPropertiesFrom copies the base properties first and then assigns the whole State,
 * so a field added to the struct is copied without further code.
 */
#pragma once

#include <string>

#include "platform/surface/Surface.h"
#include "platform/toolkit/Control.h"

namespace tk {

// A picture on the form (no window of its own): shown at its size, or stretched.
class Image : public Control {
 public:
  Image(Control* parent, std::string name);
  const char* Kind() const override { return "Image"; }
  bool CanTakeFocus() const override { return false; }
  bool HasFont() const override { return false; }
  intptr_t hWnd() const override { return 0; }

  const PictureRef& Picture() const { return Read(s_.picture); }
  // Resizes the control to the picture unless Stretch is on, so a size set earlier is lost.
  void SetPicture(PictureRef picture);
  bool Stretch() const { return Read(s_.stretch); }
  // Turning Stretch off fits the control to its picture; turning it on keeps the current size.
  void SetStretch(bool on);
  int BorderStyle() const { return Read(s_.borderStyle); }
  void SetBorderStyle(int style) { Store(s_.borderStyle, style, Aspect::Look); }

  void CopyPropertiesFrom(const Control& other) override;

 private:
  void FitToPicture();
  struct State {
    PictureRef picture;
    bool stretch = false;
    int borderStyle = 0;
  } s_;
};

// Shape keeps the kind as a plain int, and SetShapeKind does not check that it is one of these
// values.
enum ShapeKinds {
  vbShapeRectangle = 0,
  vbShapeSquare = 1,
  vbShapeOval = 2,
  vbShapeCircle = 3,
  vbShapeRoundedRectangle = 4,
  vbShapeRoundedSquare = 5
};
// Zero means solid here, whereas a zero BackStyle means transparent. A new Shape starts with
// vbFSTransparent, not with the zero value.
enum FillStyles {
  vbFSSolid = 0,
  vbFSTransparent = 1,
  vbHorizontalLine = 2,
  vbVerticalLine = 3,
  vbUpwardDiagonal = 4,
  vbDownwardDiagonal = 5,
  vbCross = 6,
  vbDiagonalCross = 7
};

// Rectangles, ovals and their kin, drawn on the container (progress bars, histogram bars).
class Shape : public Control {
 public:
  Shape(Control* parent, std::string name);
  const char* Kind() const override { return "Shape"; }
  bool CanTakeFocus() const override { return false; }
  bool HasFont() const override { return false; }
  intptr_t hWnd() const override { return 0; }

  int ShapeKind() const { return Read(s_.shape); }
  void SetShapeKind(int kind) { Store(s_.shape, kind, Aspect::Look); }
  int BackStyle() const { return Read(s_.backStyle); }  // 0 transparent, 1 opaque
  void SetBackStyle(int style) { Store(s_.backStyle, style, Aspect::Look); }
  int BorderStyle() const { return Read(s_.borderStyle); }  // 0 none, 1 solid, ...
  void SetBorderStyle(int style) { Store(s_.borderStyle, style, Aspect::Look); }
  int BorderWidth() const { return Read(s_.borderWidth); }
  void SetBorderWidth(int pixels) { Store(s_.borderWidth, pixels, Aspect::Look); }
  uint32_t BorderColor() const { return Read(s_.borderColor); }
  void SetBorderColor(uint32_t color) { Store(s_.borderColor, color, Aspect::Look); }
  int FillStyle() const { return Read(s_.fillStyle); }
  void SetFillStyle(int style) { Store(s_.fillStyle, style, Aspect::Look); }
  uint32_t FillColor() const { return Read(s_.fillColor); }
  void SetFillColor(uint32_t color) { Store(s_.fillColor, color, Aspect::Look); }

  void CopyPropertiesFrom(const Control& other) override;

 private:
  // A new shape is a rectangle with a solid border one pixel wide and a transparent back and fill.
  struct State {
    int shape = vbShapeRectangle, backStyle = 0, borderStyle = 1, borderWidth = 1;
    uint32_t borderColor = vbWindowText;
    int fillStyle = vbFSTransparent;
    uint32_t fillColor = 0;
  } s_;
};

// A straight line between two points of the container (twips).
class Line : public Control {
 public:
  Line(Control* parent, std::string name);
  const char* Kind() const override { return "Line"; }
  bool CanTakeFocus() const override { return false; }
  bool HasFont() const override { return false; }
  intptr_t hWnd() const override { return 0; }

  double X1() const { return Read(s_.x1); }
  // The ends are stored as given, without sorting, so X1 may be greater than X2. From (200, 0) to
  // (0, 100) the line keeps its slope; swapping only the X values would mirror it.
  void SetX1(double v) { Store(s_.x1, v, Aspect::Geometry); }
  double Y1() const { return Read(s_.y1); }
  void SetY1(double v) { Store(s_.y1, v, Aspect::Geometry); }
  double X2() const { return Read(s_.x2); }
  void SetX2(double v) { Store(s_.x2, v, Aspect::Geometry); }
  double Y2() const { return Read(s_.y2); }
  void SetY2(double v) { Store(s_.y2, v, Aspect::Geometry); }
  int BorderWidth() const { return Read(s_.borderWidth); }
  // The width is in pixels, unlike the end points, which are in twips.
  void SetBorderWidth(int pixels) { Store(s_.borderWidth, pixels, Aspect::Look); }
  uint32_t BorderColor() const { return Read(s_.borderColor); }
  void SetBorderColor(uint32_t color) { Store(s_.borderColor, color, Aspect::Look); }

  void CopyPropertiesFrom(const Control& other) override;

 private:
  // Both ends start at (0, 0), so a new line has no length until an end is moved.
  struct State {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int borderWidth = 1;
    uint32_t borderColor = vbWindowText;
  } s_;
};

}  // namespace tk
