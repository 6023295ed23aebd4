#pragma once

#include "platform/surface/Surface.h"

namespace gdi {

using tk::Bitmap32;

// The stretch modes, by the values the Windows call takes.
enum StretchModes {
  COLORONCOLOR = 3,  // nearest pixel: fast
  HALFTONE = 4,      // area average when shrinking, bilinear when growing: good quality
};

// Copies the sw x sh block of src at (sx, sy) onto the dw x dh block of dst at (dx, dy), scaled in
// the given mode. The part outside dst is clipped; samples beyond src's edge repeat the edge. Equal
// sizes copy exactly (as BitBlt, clipped to both surfaces). False when a size is not positive, a
// surface is empty or the mode unknown.
bool StretchBlt(Bitmap32& dst, int dx, int dy, int dw, int dh, const Bitmap32& src, int sx, int sy, int sw, int sh,
                int mode);

// A stretch that fails (say, no memory for the filter tables) is tried once more in the other
// mode, so that a picture is still drawn where one filter cannot draw it.
bool StretchBltRetrying(Bitmap32& dst, int dx, int dy, int dw, int dh, const Bitmap32& src, int sx, int sy, int sw,
                        int sh, int mode);

}  // namespace gdi
