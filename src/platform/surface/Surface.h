#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace tk {

// The largest surface made: a side of 32767 pixels and 2^27 pixels in all (512 MiB). Larger
// requests are refused before any memory is taken, so an absurd size fails at once instead of
// exhausting the memory.
constexpr int kMaxSurfaceSide = 32767;
constexpr int64_t kMaxSurfacePixels = int64_t{1} << 27;

// A rectangle in pixels: left and top inside, right and bottom just outside.
struct PixelRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
};

// A picture or drawing surface: 0x00RRGGBB pixels, rows top to bottom, always 32 bits per pixel.
//
// Copies share one pixel buffer until one of them is written: writing through a non-const surface
// (Row, Data) first gives that surface a buffer of its own when another still shares it, while
// reading through a const surface never copies. A picture made from a drawn image, or a drawn image
// started from a picture of its size, so costs no page of memory until one side is drawn on.
// Code that writes from several threads calls Data (or MakeWritable) once before it starts them.
// A pointer from Row or Data is good until the surface is copied, allocated again or released.
// Buffers of 16 MiB and more that no surface holds any longer (two at most) go to the next
// surface they can hold instead of back to the system, so a page's buffer is not cleared again on
// first touch; the system may take their memory while they wait.
class Bitmap32 {
 public:
  Bitmap32() = default;
  // A surface holding these pixels (a page written out in a test); empty when the count does not
  // match the size or the size is refused.
  Bitmap32(int width, int height, std::vector<uint32_t> pixels);

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return width_ <= 0 || height_ <= 0; }
  size_t PixelCount() const { return static_cast<size_t>(width_) * static_cast<size_t>(height_); }

  // Whether a surface of this size may be made (positive sides within the limits).
  static bool SizeAllowed(int width, int height);
  // Makes this a width x height surface filled with a colour. The buffer is kept when the size is
  // unchanged and no other surface shares it; otherwise it is let go before a new one is taken.
  // False (and an empty surface) when the size is refused or the memory is not there.
  bool Allocate(int width, int height, uint32_t fill = 0);
  // As Allocate, for a caller that writes every pixel next: the pixels are left undefined.
  bool AllocateForOverwrite(int width, int height);
  // Empties the surface; its memory goes back once no other surface shares it.
  void Release();
  // Gives the surface a buffer of its own, copying a shared one. False when there is no memory for
  // the copy (the surface is left as it was).
  bool MakeWritable();
  bool SharesPixelsWith(const Bitmap32& other) const;
  // How many surfaces hold this one's buffer (0 when empty).
  long BufferUsers() const { return buffer_.use_count(); }

  // Writing access copies a shared buffer first (std::bad_alloc when that copy cannot be made).
  uint32_t* Data();
  const uint32_t* Data() const { return buffer_.get(); }
  uint32_t* Row(int y) { return Data() + static_cast<size_t>(y) * width_; }
  const uint32_t* Row(int y) const { return Data() + static_cast<size_t>(y) * width_; }
  uint32_t At(int x, int y) const { return Row(y)[x]; }
  // A copy of every pixel, rows top to bottom.
  std::vector<uint32_t> Pixels() const;

 private:
  bool TakeBuffer(int width, int height);

  int width_ = 0;
  int height_ = 0;
  std::shared_ptr<uint32_t[]> buffer_;
};

// Pictures are shared and never changed once made; an empty pointer is "no picture".
using PictureRef = std::shared_ptr<const Bitmap32>;

// A picture of a surface (nullptr for an empty one). It shares the surface's pixels: no page is
// copied unless the surface is written afterwards.
PictureRef MakePicture(const Bitmap32& surface);

}  // namespace tk
