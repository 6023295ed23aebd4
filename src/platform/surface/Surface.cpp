#include "platform/surface/Surface.h"

#include <new>

namespace tk {

bool Bitmap32::SizeAllowed(int w, int h) {
  return w > 0 && h > 0 && w <= kMaxSurfaceSide && h <= kMaxSurfaceSide && int64_t{w} * h <= kMaxSurfacePixels;
}

bool Bitmap32::Allocate(int w, int h, uint32_t fill) {
  width = height = 0;
  pixels.clear();
  pixels.shrink_to_fit();
  if (!SizeAllowed(w, h)) return false;
  try {
    pixels.assign(static_cast<size_t>(w) * h, fill & 0x00FFFFFFu);
  } catch (const std::bad_alloc&) {
    return false;
  }
  width = w;
  height = h;
  return true;
}

PictureRef MakePicture(const Bitmap32& surface) {
  if (surface.Empty()) return nullptr;
  try {
    return std::make_shared<const Bitmap32>(surface);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

}  // namespace tk
