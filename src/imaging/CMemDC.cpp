/*
 * Keeps one off-screen surface that grows on demand, and copies pictures into it and blocks out of
 * it. Growing discards the pixels, so the size has to be settled before anything is drawn.
 */
#include "imaging/CMemDC.h"

#include <memory>

#include "platform/gdi/Blit.h"

namespace imaging {

void CMemDC::Rebuild(int width, int height) {
  // The old surface goes first, so a failed allocation leaves the size at 0 x 0 with nothing to
  // draw.
  surface_.Release();
  width_ = width;
  height_ = height;
  // A side of 0 is a size without pixels; it waits for the other side.
  if (width > 0 && height > 0 && !surface_.Allocate(width, height)) width_ = height_ = 0;
}

void CMemDC::SetWidth(int width) {
  if (width > width_) Rebuild(width, height_);
}

void CMemDC::SetHeight(int height) {
  if (height > height_) Rebuild(width_, height);
}

void CMemDC::CreateFromHBitmap(const tk::Bitmap32& picture) {
  SetWidth(picture.Width());
  SetHeight(picture.Height());
  // Copied only after both setters, since either may rebuild; if an allocation failed, the surface
  // is empty and the copy is skipped.
  if (!surface_.Empty()) gdi::BitBlt(surface_, 0, 0, picture.Width(), picture.Height(), picture, 0, 0);
}

void CMemDC::PaintPicture(tk::Bitmap32& target, int left, int top, int width, int height, int srcLeft,
                          int srcTop) const {
  if (surface_.Empty()) return;
  gdi::BitBlt(target, left, top, width < 0 ? width_ : width, height < 0 ? height_ : height, surface_, srcLeft, srcTop);
}

tk::PictureRef CMemDC::Picture(int left, int top, int width, int height) const {
  tk::Bitmap32 area;
  if (!area.Allocate(width < 0 ? width_ : width, height < 0 ? height_ : height)) return nullptr;
  if (!surface_.Empty()) gdi::BitBlt(area, 0, 0, area.Width(), area.Height(), surface_, left, top);
  return std::make_shared<const tk::Bitmap32>(std::move(area));
}

}  // namespace imaging
