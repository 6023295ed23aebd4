#pragma once

#include "platform/surface/Surface.h"

namespace imaging {

// An off-screen surface that only grows: a larger width or height rebuilds it (the contents are
// lost), a smaller one changes nothing. Empty (0 x 0) when made.
class CMemDC {
 public:
  tk::Bitmap32& hDC() { return surface_; }
  const tk::Bitmap32& hDC() const { return surface_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetWidth(int width);
  void SetHeight(int height);

  // Grows to the picture's width, then its height, and copies it to the top-left corner.
  void CreateFromHBitmap(const tk::Bitmap32& picture);
  // Copies a block at (srcLeft, srcTop) to the target at (left, top); a negative width or height
  // stands for the whole.
  void PaintPicture(tk::Bitmap32& target, int left, int top, int width = -1, int height = -1, int srcLeft = 0,
                    int srcTop = 0) const;
  // A new picture of the area (a negative width or height stands for the whole); nullptr when it
  // cannot be made.
  tk::PictureRef Picture(int left, int top, int width, int height) const;

 private:
  void Rebuild(int width, int height);

  tk::Bitmap32 surface_;
  int width_ = 0, height_ = 0;
};

}  // namespace imaging
