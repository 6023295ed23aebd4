#pragma once

#include "platform/surface/Surface.h"

namespace gdi {

using tk::Bitmap32;

// A high-quality scaled copy of the whole of src as a dw x dh surface: separable bicubic (the Keys
// kernel with a = -0.5), widened when shrinking so every source pixel counts, edges repeated.
// Integer weights, so every machine and every thread split gives the same pixels. False, with dst
// left as it was, when src is empty, a size is refused or the memory is not there.
bool ResizeBicubic(const Bitmap32& src, Bitmap32& dst, int dw, int dh);

// The w x h block at (x, y) of that dw x dh copy, with the same pixels, made without the rest: the
// copy itself may be larger than a surface can be. False, with dst left as it was, when the block
// does not lie within the copy or the memory is not there.
bool ResizeBicubicPart(const Bitmap32& src, int dw, int dh, int x, int y, int w, int h, Bitmap32& dst);

}  // namespace gdi
