// A stand-in libtintrel.so whose margin crop cuts one pixel off every side, whose grey scale does
// nothing (as when it has no memory) and which lacks every other colour routine, so a colour step
// after a successful crop fails.
#include "libs/tintrel/tintrel.h"

extern "C" {

TINTREL_EXPORT int32_t tintrel_CropMarg(int32_t /*guard*/, int32_t width, int32_t height, const int32_t* source, double,
                                        double, int32_t, int32_t, int32_t, double, double, double, int32_t,
                                        int32_t* out_width, int32_t* out_height, int32_t* destination) {
  *out_width = width - 2;
  *out_height = height - 2;
  for (int32_t y = 1; y < height - 1; ++y)
    for (int32_t x = 1; x < width - 1; ++x) *destination++ = source[y * width + x];
  return 1;
}

TINTREL_EXPORT int32_t tintrel_GreyScale(int32_t, int32_t, const int32_t*, int32_t*) {
  return 0;
}

}  // extern "C"
