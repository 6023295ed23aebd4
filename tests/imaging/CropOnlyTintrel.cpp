// A stand-in libtintrel.so with the margin crop alone: it cuts one pixel off every side and lacks
// every colour routine, so a colour step after a successful crop fails.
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

}  // extern "C"
